#pragma once
// The sample records of tests/data/protocols: a forward cone-die record, a
// forward record without cone, a backward record and four summary rows; and
// calculations of files made of them.
#include "domain/BackwardUnit.h"
#include "domain/ForwardUnit.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cmath>

namespace prolis::test {

inline QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline QString protocolData(const QString& name) {
    return QStringLiteral(PROLIS_TEST_DATA "/protocols/") + name;
}

// A record from a JSON object of field names and texts.
template <class Record, size_t N>
Record recordFrom(const QJsonObject& o, const std::array<const char*, N>& names) {
    Record r;
    for (size_t i = 0; i < N; ++i)
        r.f[i] = o.value(QLatin1String(names[i])).toString();
    return r;
}

// "forward-cone" or "forward-without-cone".
inline fwd::Souhrn forwardRecord(const QString& name) {
    return recordFrom<fwd::Souhrn>(QJsonDocument::fromJson(readFile(protocolData(name + ".json"))).object(),
                                   fwd::fieldNames());
}

inline bwd::Souhrn backwardRecord() {
    return recordFrom<bwd::Souhrn>(QJsonDocument::fromJson(readFile(protocolData("backward.json"))).object(),
                                   bwd::fieldNames());
}

// Rows at 20, 98, 99 and 200 °C.
inline QList<bwd::SouhrnVysl> summaryRows() {
    QList<bwd::SouhrnVysl> rows;
    for (const QJsonValue& v : QJsonDocument::fromJson(readFile(protocolData("summary.json"))).array())
        rows.append(recordFrom<bwd::SouhrnVysl>(v.toObject(), bwd::summaryFieldNames()));
    return rows;
}

// Why the numbers a calculation keeps are not the values its texts round
// (empty when they are): a number of a field's name is there exactly when
// the field has a number, and rounds to the digits the text shows.
template <size_t N, size_t M>
QString numbersAgainstTexts(const std::array<const char*, N>& fieldNames, const std::array<QString, N>& texts,
                            const std::array<const char*, M>& numberNames,
                            const std::array<std::optional<double>, M>& numbers) {
    QStringList problems;
    for (size_t n = 0; n < M; ++n) {
        const auto field = std::find_if(fieldNames.begin(), fieldNames.end(),
                                        [&](const char* f) { return qstrcmp(f, numberNames[n]) == 0; });
        if (field == fieldNames.end()) continue;
        const QString text = texts[size_t(field - fieldNames.begin())].section(QLatin1Char(' '), 0, 0);
        const QString name = QLatin1String(numberNames[n]);
        if (text.isEmpty()) {
            if (numbers[n]) problems << name + QStringLiteral(": a number without a text");
            continue;
        }
        if (!numbers[n]) {
            problems << name + QStringLiteral(": a text without its number");
            continue;
        }
        const qsizetype comma = text.indexOf(QLatin1Char(','));
        const int decimals = comma < 0 ? 0 : int(text.size() - comma - 1);
        const double shown = QString(text).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
        if (std::abs(*numbers[n] - shown) > 0.5000001 * std::pow(10.0, -decimals))
            problems << QStringLiteral("%1: %2 is not %3").arg(name).arg(*numbers[n], 0, 'g', 17).arg(text);
    }
    return problems.join(QStringLiteral("; "));
}

// A forward calculation of `record` as files keep it, with some numbers and
// the material when given.
inline proc::Calculation forwardCalculation(const fwd::Souhrn& record, SharedData material = {}) {
    fwd::Calculation c{record, {}, std::move(material)};
    c.numbers[fwd::Number::D0] = 30;
    c.numbers[fwd::Number::F] = 2207.6123456789;
    c.numbers[fwd::Number::SigmaZ1] = -0.1 + 1e-17; // every digit comes back
    return fwd::ForwardUnit::erased(c);
}

inline proc::Calculation backwardCalculation(const bwd::Souhrn& record, const bwd::SouhrnVysl& row,
                                             SharedData material = {}) {
    bwd::Entry e{record, row, {}, std::move(material)};
    e.numbers[bwd::Number::F] = 1094.66;
    e.numbers[bwd::Number::Epsilon] = 0.2592592592592593;
    return bwd::BackwardUnit::erased(e);
}

} // namespace prolis::test
