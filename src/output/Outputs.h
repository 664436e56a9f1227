#pragma once
// The outputs of the calculation windows: each takes a calculation (or the
// summary of a process's calculations), does its work through the UI
// services and says what happened; the window applies the consequences (the
// backward stop flag).
#include "domain/Process.h"

#include <QList>
#include <QString>

namespace prolis {

enum class OutputResult {
    Done,        // written, handed over or previewed
    Cancelled,   // the user cancelled the save dialog
    Unavailable, // no application for the document, or the output does not exist
    Failed,      // the file could not be written (the user was told)
};

class Outputs {
public:
    virtual ~Outputs() = default;
    // One calculation: its text protocol, Word document and printed report.
    virtual OutputResult WriteTextProtocol(const proc::Calculation& c) = 0;
    virtual OutputResult WriteWordDocument(const proc::Calculation& c) = 0;
    virtual OutputResult PrintReport(const proc::Calculation& c) = 0;
    // The summary of every calculation `all` of the process `process` (one
    // that has a summary): its table, document, report and chart.
    virtual OutputResult WriteSummaryText(const QString& process, const QList<proc::Calculation>& all) = 0;
    virtual OutputResult WriteSummaryWord(const QString& process, const QList<proc::Calculation>& all) = 0;
    virtual OutputResult PrintSummaryReport(const QString& process, const QList<proc::Calculation>& all) = 0;
    virtual OutputResult DrawChart(const QString& process, const QList<proc::Calculation>& all) = 0;
};

} // namespace prolis
