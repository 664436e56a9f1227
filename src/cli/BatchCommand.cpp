// prolis-calc batch: the answers go to standard output or, with -o, into a
// file that appears whole when the input has been read; with --project the
// successful calculations go to a project file as well.
#include "Batch.h"
#include "Commands.h"
#include "core/ExitCode.h"
#include "core/FileIo.h"
#include "domain/Workspace.h"

#include <QFile>

namespace prolis::cli {

namespace {
// The successful calculations as a project file, once the input is read.
Checked writeProject(const Options& o, const BatchRunner& runner) {
    // Without --project there is nothing more to write, and the batch ends as its answers did.
    if (!o.has(QStringLiteral("--project"))) return Done{};
    const QString file = o.value(QStringLiteral("--project"));
    const Workspace workspace;
    const QList<proc::Unit*>& units = workspace.units();
    // The limit is checked twice: keeping() refuses once more calculations came than a file holds,
    // and only if that passes is the project built, turned into JSON and checked again against its
    // byte size. Either failure leads to the same refusal below.
    Checked fits = runner.keeping(units);
    QByteArray bytes;
    if (fits) {
        const project::Project p = runner.project(units);
        bytes = project::projectJson(p, units);
        fits = project::fits(p, bytes.size(), units);
    }
    // The message says the line answers were written, because this runs only after runBatch has
    // sent them all.
    if (!fits)
        return refusal(
            Refusal::Unwritable,
            QStringLiteral("Soubor výpočtů %1 nebyl zapsán (odpovědi na řádky ano): %2 Rozdělte dávku "
                           "na menší.")
                .arg(file, fits.text()));
    if (const Checked written = writeWholeFile(file, bytes); !written)
        return refusal(Refusal::Unwritable,
                       QStringLiteral("Soubor %1 nelze zapsat: %2").arg(file, written.text()));
    return Done{};
}
} // namespace

CommandEnd batchCommand(Run& r) {
    const Options& o = r.options;
    ReadSome read = r.env.readInput;
    QFile input;
    // Captures `input` by reference, so the message depends on whether --input opened a file: a
    // file names itself and its reason, standard input gets a plain message.
    const auto inputFailed = [&] {
        return refusal(Refusal::Unreadable, input.isOpen()
                                                ? QStringLiteral("Soubor %1 nelze číst: %2")
                                                      .arg(input.fileName(), czechReason(input.errorString()))
                                                : QStringLiteral("Standardní vstup nelze číst."));
    };
    if (o.has(QStringLiteral("--input"))) {
        input.setFileName(o.value(QStringLiteral("--input")));
        if (!input.open(QIODevice::ReadOnly))
            return refusal(Refusal::Unreadable, QStringLiteral("Soubor %1 nelze číst: %2")
                                                    .arg(input.fileName(), czechReason(input.errorString())));
        // Replaces the environment's reader with one over the local QFile; capturing it by
        // reference holds because runBatch returns before this function does.
        read = [&input](char* data, qint64 size) { return input.read(data, size); };
    }
    // Refuses when there is neither an --input file nor a standard-input reader from the
    // environment.
    if (!read) return refusal(Refusal::Unsupported, QStringLiteral("Standardní vstup zde není k dispozici."));
    // Calculations are kept only with --project, so a batch without one holds nothing per line.
    BatchRunner runner(r.db, o.has(QStringLiteral("--project")));
    // No -o, or "-", sends answers to r.out, line by line when it is a pipe, socket or terminal.
    if (!o.has(QStringLiteral("-o")) || o.value(QStringLiteral("-o")) == QLatin1String("-")) {
        switch (runBatch(read, r.out, isInteractive(r.out), runner)) {
        case BatchEnd::Done:
            break;
        case BatchEnd::InputFailed:
            return inputFailed();
        case BatchEnd::OutputFailed:
            return refusal(
                Refusal::Unwritable,
                QStringLiteral("Standardní výstup nelze zapsat: %1").arg(czechReason(r.out.errorString())));
        }
    } else {
        const QString path = o.value(QStringLiteral("-o"));
        BatchEnd end = BatchEnd::Done;
        // The callback's false tells writeWholeFile the batch did not finish; `end` records why,
        // so an unreadable input is reported as such before a write failure is considered.
        const Checked written = writeWholeFile(path, [&](QIODevice& file) {
            end = runBatch(read, file, false, runner);
            return end == BatchEnd::Done;
        });
        if (end == BatchEnd::InputFailed) return inputFailed();
        if (!written)
            return refusal(Refusal::Unwritable,
                           QStringLiteral("Soubor %1 nelze zapsat: %2").arg(path, written.text()));
    }
    // The project file is written only after every answer is out.
    if (const Checked kept = writeProject(o, runner); !kept) return kept.refusal();
    return ExitOk;
}

} // namespace prolis::cli
