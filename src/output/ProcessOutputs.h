#pragma once
// The outputs of every process, by its key: the one place that knows which
// protocol, report, document and chart a calculation of a process gives. The
// windows and the command line (for a calculation made now and for one read
// from a project file alike) take them from here, so they give the same bytes.
#include "ReportPages.h"
#include "WordDocument.h"
#include "domain/Process.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace prolis::out {

// The outputs of one calculation.
struct CalculationOutputs {
    QString documentStem;                                 // "Dopredne": the Word document handed over
    QByteArray (*text)(const proc::Calculation& c);       // the text protocol as a file (Windows-1250)
    QList<Page> (*report)(const proc::Calculation& c);    // the printed report
    WordDocument (*document)(const proc::Calculation& c); // the Word document
};

// The outputs of the summary of a process's calculations (a table of a row
// each, in history order; a summary of none is still a table).
struct SummaryOutputs {
    QString documentStem; // "Zpetne-souhrn"
    QByteArray (*text)(const QList<proc::Calculation>& all);
    QList<Page> (*report)(const QList<proc::Calculation>& all);
    WordDocument (*document)(const QList<proc::Calculation>& all);
    // The force–temperature workbook (of one row at least) and its stem
    // ("Graf-<material of the first row>").
    QByteArray (*chart)(const QList<proc::Calculation>& all);
    QString (*chartStem)(const QList<proc::Calculation>& all);
};

struct ProcessOutputs {
    QString key;
    CalculationOutputs one;
    std::optional<SummaryOutputs> summary; // none: the process has no summary
};

// Every process's outputs, in the order of the workspace's units.
const QList<ProcessOutputs>& processOutputs();
// The outputs of the process `key`; none for a key no process has.
const ProcessOutputs* outputsOf(QStringView key);

} // namespace prolis::out
