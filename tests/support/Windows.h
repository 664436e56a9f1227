#pragma once
// What the tests of the calculation windows share: the lines of a window's
// history list, and outputs that record what they were asked for.
#include "domain/Workspace.h"
#include "output/Outputs.h"

#include <QListWidget>
#include <QStringList>
#include <QWidget>

namespace prolis::test {

// The lines the history list (ListBox1) of a window shows.
inline QStringList historyLines(QWidget* window) {
    const auto* list = window->findChild<QListWidget*>(QStringLiteral("ListBox1"));
    QStringList l;
    for (int i = 0; list && i < list->count(); ++i)
        l << list->item(i)->text();
    return l;
}

// The temperature text of a calculation's record.
inline QString temperatureOf(const proc::Calculation& c) {
    static const Workspace processes;
    const proc::Unit* unit = processes.unit(c.process);
    return unit ? c.text(0, "Teplota", unit->parts()) : QString();
}

// Records each output with the temperature of its calculation ("txt 20"),
// or with the number of rows of a summary ("txt summary of 3"); answers
// `result`.
struct RecordingOutputs final : Outputs {
    QStringList calls;
    OutputResult result = OutputResult::Done;

    OutputResult WriteTextProtocol(const proc::Calculation& c) override {
        return log("txt", temperatureOf(c));
    }
    OutputResult WriteWordDocument(const proc::Calculation& c) override {
        return log("doc", temperatureOf(c));
    }
    OutputResult PrintReport(const proc::Calculation& c) override { return log("print", temperatureOf(c)); }
    OutputResult WriteSummaryText(const QString&, const QList<proc::Calculation>& all) override {
        return summary("txt", all);
    }
    OutputResult WriteSummaryWord(const QString&, const QList<proc::Calculation>& all) override {
        return summary("doc", all);
    }
    OutputResult PrintSummaryReport(const QString&, const QList<proc::Calculation>& all) override {
        return summary("print", all);
    }
    OutputResult DrawChart(const QString&, const QList<proc::Calculation>& all) override {
        return summary("chart", all);
    }

private:
    OutputResult log(const char* what, const QString& which) {
        calls << QLatin1String(what) + QLatin1Char(' ') + which;
        return result;
    }
    OutputResult summary(const char* what, const QList<proc::Calculation>& all) {
        return log(what, QStringLiteral("summary of %1").arg(all.size()));
    }
};

} // namespace prolis::test
