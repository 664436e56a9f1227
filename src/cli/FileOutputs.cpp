/*
 * Writes a command's bytes either to a named file or, for the path "-", to the run's standard
 * output. Each failure becomes an Unwritable refusal with a Czech message.
 * `writeCalculationOutputs` and `writeSummaryOutputs` first look up the process's outputs. They
 * then write text, PDF and DOCX in that order, each only when its option is given and every
 * earlier write succeeded, so the first failure skips the rest and is returned.
 */
#include "FileOutputs.h"

#include "core/FileIo.h"
#include "output/ProcessOutputs.h"
#include "output/WordDocument.h"

namespace prolis::cli {

Checked writeStandardOutput(QIODevice& out, const QByteArray& bytes) {
    // `writeAll` has to take every byte; a partial write is refused like a write that failed
    // outright.
    if (writeAll(out, bytes)) return Done{};
    return refusal(
        Refusal::Unwritable,
        QStringLiteral("Standardní výstup nelze zapsat: %1")
            .arg(czechReason(out.errorString().isEmpty() ? QStringLiteral("Disk full") : out.errorString())));
}

Checked FileOutputs::write(const QString& path, const QByteArray& bytes) {
    // "-" goes to the run's standard output rather than a file named "-", so any output option can
    // print its result.
    if (path == QLatin1String("-")) return writeStandardOutput(m_out, bytes);
    if (const Checked written = writeWholeFile(path, bytes); !written)
        return refusal(Refusal::Unwritable,
                       QStringLiteral("Soubor %1 nelze zapsat: %2").arg(path, written.text()));
    return Done{};
}

Checked FileOutputs::writePdf(const QString& path, const QList<out::Page>& pages) {
    // `m_env.pdf` renders the pages to bytes. Without it only PDF requests are refused, while text
    // and DOCX outputs still write.
    if (!m_env.pdf) return refusal(Refusal::Unsupported, QStringLiteral("PDF zde není k dispozici."));
    return write(path, m_env.pdf(pages));
}

Checked FileOutputs::writeResult(const QByteArray& json, const Options& o) {
    // Without -o the result goes to standard output; the appended '\n' ends the JSON with a line
    // break.
    return write(o.has(QStringLiteral("-o")) ? o.value(QStringLiteral("-o")) : QStringLiteral("-"),
                 json + '\n');
}

Checked writeCalculationOutputs(const Options& o, FileOutputs& files, const proc::Calculation& c) {
    const out::ProcessOutputs* p = out::outputsOf(c.process);
    // A process with no registered outputs is a Failed refusal, since its calculation cannot be
    // written at all.
    if (!p)
        return refusal(Refusal::Failed, QStringLiteral("Výpočet procesu „%1“ nemá výstupy.").arg(c.process));
    Checked done;
    // Each later write runs only while `done` still holds success, so at most one failure is ever
    // reported.
    if (o.has(QStringLiteral("--text")))
        done = files.write(o.value(QStringLiteral("--text")), p->one.text(c));
    if (done && o.has(QStringLiteral("--pdf")))
        done = files.writePdf(o.value(QStringLiteral("--pdf")), p->one.report(c));
    if (done && o.has(QStringLiteral("--docx")))
        done = files.write(o.value(QStringLiteral("--docx")), out::docxBytes(p->one.document(c)));
    return done;
}

Checked writeSummaryOutputs(const Options& o, FileOutputs& files, const QString& process,
                            const QList<proc::Calculation>& all) {
    const out::ProcessOutputs* p = out::outputsOf(process);
    // A process without outputs, or without a summary, writes nothing and succeeds, so summary
    // options on such a process are silently ignored.
    if (!p || !p->summary) return Done{};
    const out::SummaryOutputs& s = *p->summary;
    Checked done;
    if (o.has(QStringLiteral("--summary-text")))
        done = files.write(o.value(QStringLiteral("--summary-text")), s.text(all));
    if (done && o.has(QStringLiteral("--summary-pdf")))
        done = files.writePdf(o.value(QStringLiteral("--summary-pdf")), s.report(all));
    if (done && o.has(QStringLiteral("--summary-docx")))
        done = files.write(o.value(QStringLiteral("--summary-docx")), out::docxBytes(s.document(all)));
    return done;
}

} // namespace prolis::cli
