/*
 * Builds the fixed table that maps each process key to its outputs. Each entry pairs the record
 * extraction with the protocol, report, document and chart builders through captureless lambdas
 * stored as function pointers. Only the backward entry carries summary outputs. outputsOf searches
 * the table by key.
 */
#include "ProcessOutputs.h"

#include "ChartWorkbook.h"
#include "DocumentFiles.h"
#include "Protocol.h"
#include "domain/BackwardUnit.h"
#include "domain/ForwardUnit.h"

namespace prolis::out {

namespace {

fwd::Souhrn forwardRecord(const proc::Calculation& c) {
    return fwd::ForwardUnit::typed(c).record;
}

bwd::Souhrn backwardRecord(const proc::Calculation& c) {
    return bwd::BackwardUnit::typed(c).record;
}

// One summary row per calculation, in the order of `all`; each calculation must be a backward one,
// since its typed row is read.
QList<bwd::SouhrnVysl> summaryRows(const QList<proc::Calculation>& all) {
    QList<bwd::SouhrnVysl> rows;
    rows.reserve(all.size());
    for (const proc::Calculation& c : all)
        rows << bwd::BackwardUnit::typed(c).row;
    return rows;
}

// Forward has no summary, so `summary` is nullopt and callers must check it before use.
ProcessOutputs forward() {
    return {QStringLiteral("forward"),
            {QStringLiteral("Dopredne"),
             [](const proc::Calculation& c) {
                 return textFileBytes(forwardProtocol(forwardRecord(c), Flavour::Text));
             },
             [](const proc::Calculation& c) { return forwardReport(forwardRecord(c)); },
             [](const proc::Calculation& c) { return forwardDocument(forwardRecord(c)); }},
            std::nullopt};
}

ProcessOutputs backward() {
    return {
        QStringLiteral("backward"),
        {QStringLiteral("Zpetne"),
         [](const proc::Calculation& c) {
             return textFileBytes(backwardProtocol(backwardRecord(c), Flavour::Text));
         },
         [](const proc::Calculation& c) { return backwardReport(backwardRecord(c)); },
         [](const proc::Calculation& c) { return backwardDocument(backwardRecord(c)); }},
        SummaryOutputs{
            QStringLiteral("Zpetne-souhrn"),
            [](const QList<proc::Calculation>& all) { return textFileBytes(summaryTable(summaryRows(all))); },
            [](const QList<proc::Calculation>& all) { return summaryReport(summaryRows(all)); },
            [](const QList<proc::Calculation>& all) { return summaryDocument(summaryRows(all)); },
            [](const QList<proc::Calculation>& all) { return chartWorkbook(summaryRows(all)); },
            [](const QList<proc::Calculation>& all) {
                // Only the first calculation's row is read. An empty list gives "Graf-" followed
                // by safeFileName of an empty material.
                const QList<bwd::SouhrnVysl> rows = summaryRows(all.mid(0, 1));
                return QStringLiteral("Graf-") +
                       safeFileName(rows.isEmpty() ? QString() : rows.constFirst()[bwd::SummaryField::Ocel]);
            }}};
}

} // namespace

const QList<ProcessOutputs>& processOutputs() {
    // A function-local static is built once on the first call, so pointers returned by outputsOf
    // stay valid for the rest of the program.
    static const QList<ProcessOutputs> all{forward(), backward()};
    return all;
}

// A linear search in which the first entry with an equal key wins; nullptr means no process has
// that key.
const ProcessOutputs* outputsOf(QStringView key) {
    for (const ProcessOutputs& p : processOutputs())
        if (p.key == key) return &p;
    return nullptr;
}

} // namespace prolis::out
