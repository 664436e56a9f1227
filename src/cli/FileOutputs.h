#pragma once
// The files a command writes: its JSON result and the outputs its options
// ask for, each written whole or not at all, "-" meaning standard output.
#include "CalcCli.h"
#include "Options.h"
#include "core/Outcome.h"
#include "domain/Process.h"
#include "output/ReportPages.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

namespace prolis::cli {

// Standard output that cannot take the bytes (a full disk, /dev/full, a
// closed pipe) fails the command like a file that cannot be written.
Checked writeStandardOutput(QIODevice& out, const QByteArray& bytes);

class FileOutputs {
public:
    FileOutputs(QIODevice& out, const Environment& env) : m_out(out), m_env(env) {}
    Checked write(const QString& path, const QByteArray& bytes);
    // Report pages as a PDF; Unsupported where no painter was given.
    Checked writePdf(const QString& path, const QList<out::Page>& pages);
    // The command's JSON and a line break, to -o or standard output.
    Checked writeResult(const QByteArray& json, const Options& o);

private:
    QIODevice& m_out;
    const Environment& m_env;
};

// The outputs of one calculation the options ask for (--text, --pdf,
// --docx), the same for a calculation made now and one read from a project.
Checked writeCalculationOutputs(const Options& o, FileOutputs& files, const proc::Calculation& c);
// The summary outputs but the chart (--summary-text, --summary-pdf,
// --summary-docx) of every calculation `all` of a process with a summary.
Checked writeSummaryOutputs(const Options& o, FileOutputs& files, const QString& process,
                            const QList<proc::Calculation>& all);

} // namespace prolis::cli
