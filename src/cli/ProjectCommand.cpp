// prolis-calc project: the calculations of a project file listed, and the
// outputs of one of them (and of a process's summary) written. Every
// process of the workspace alike: --<process> N chooses a calculation.
#include "Commands.h"
#include "PressOptions.h"
#include "ResultJson.h"
#include "ToolOptions.h"
#include "core/ExitCode.h"
#include "core/NumberText.h"
#include "domain/Workspace.h"
#include "output/ChartWorkbook.h"
#include "output/ProcessOutputs.h"

namespace prolis::cli {

namespace {
// "--forward N nebo --backward N" (the processes' options, in order).
QString eachOption(const QList<proc::Unit*>& units, const QString& format, const QString& last) {
    QStringList options;
    for (const proc::Unit* u : units)
        options << format.arg(u->key());
    // With no units this gives an empty text, and with one unit just its option.
    if (options.size() < 2) return options.join(QString());
    const QString end = options.takeLast();
    // For keys x, y and z with format "--%1" and last " a ", this gives "--x, --y a --z".
    return options.join(QStringLiteral(", ")) + last + end;
}
} // namespace

// Every refusal for the command line, the file, the chosen calculation and the press or tool
// options comes before any output is written. After that come the calculation's own files, the
// press files, each process summary, and finally the printed listing.
CommandEnd projectCommand(Run& r) {
    const Options& o = r.options;
    // Exactly one file argument is accepted; none or several are refused as Misused.
    if (o.positional.size() != 1) return misused(QStringLiteral("chybí SOUBOR výpočtů"));
    const QString path = o.positional.first();
    const Workspace workspace;
    const QList<proc::Unit*>& units = workspace.units();
    const Outcome<project::Project> read = project::readProjectFile(path, units);
    // A file that cannot be read fails as a file; one refused for what it
    // holds (too large included) is refused.
    if (!read)
        return refusal(read.kind() == Refusal::Invalid || read.kind() == Refusal::TooLarge
                           ? Refusal::Invalid
                           : Refusal::Unreadable,
                       read.text());
    const project::Project& p = *read;
    QList<proc::Unit*> chosen;
    // A process counts as chosen when its --<key> option is present, whatever its value.
    for (proc::Unit* u : units)
        if (o.has(QStringLiteral("--") + u->key())) chosen << u;
    if (chosen.size() > 1)
        return misused(QStringLiteral("%1 nelze zadat spolu")
                           .arg(eachOption(chosen, QStringLiteral("--%1"), QStringLiteral(" a "))));
    // The calculation the option names: its number from 1 in history order.
    std::optional<proc::Calculation> one;
    if (!chosen.isEmpty()) {
        const proc::Unit& unit = *chosen.first();
        const QString option = QStringLiteral("--") + unit.key();
        const QList<proc::Calculation> list = p.of(unit.key());
        const Outcome<int> n = integerFromText(o.value(option));
        // The number runs from 1. With three calculations, "--x 4" or "--x abc" is refused, and
        // the message gives the text as typed along with the count 3.
        if (!n || *n < 1 || *n > list.size())
            return refusal(Refusal::Invalid, QStringLiteral("Soubor %1 nemá %2 výpočet č. %3 (má jich %4).")
                                                 .arg(path, unit.singular(), o.value(option))
                                                 .arg(list.size()));
        one = list[*n - 1];
    }
    const bool single =
        o.has(QStringLiteral("--text")) || o.has(QStringLiteral("--pdf")) || o.has(QStringLiteral("--docx"));
    // --text, --pdf and --docx describe a single calculation, so they need one chosen.
    if (single && !one)
        return misused(QStringLiteral("--text, --pdf a --docx potřebují %1")
                           .arg(eachOption(units, QStringLiteral("--%1 N"), QStringLiteral(" nebo "))));
    // Both requests are read even without a chosen calculation, so a bad press or tool option is
    // refused first.
    const Outcome<PressRequest> press = pressRequest(o, r.db);
    if (!press) return press.refusal();
    const Outcome<ToolRequest> tooling = toolRequest(o, r.db);
    if (!tooling) return tooling.refusal();
    if ((press->any() || tooling->any()) && !one)
        return misused(QStringLiteral("průběh síly, lis a nástroje potřebují %1")
                           .arg(eachOption(units, QStringLiteral("--%1 N"), QStringLiteral(" nebo "))));
    std::optional<PressAnswer> answer;
    if (press->any()) {
        Outcome<PressAnswer> a = pressAnswer(*press, *one);
        if (!a) return a.refusal();
        answer = std::move(a).value();
    }
    ToolAnswer kit;
    // The tool answer is computed whenever a calculation is chosen, even when no tool option was
    // given; otherwise kit keeps its default.
    if (one) {
        Outcome<ToolAnswer> a = toolAnswer(*tooling, *one);
        if (!a) return a.refusal();
        kit = std::move(a).value();
    }
    Checked written;
    if (one) written = writeCalculationOutputs(o, r.files, *one);
    // The tool pages go into the press PDF after the press report page.
    if (written && answer) written = writePressFiles(*press, *answer, *one, r.files, toolPages(kit, *one));
    // The summary of the process that has one.
    for (const proc::Unit* unit : units) {
        const out::ProcessOutputs* outputs = out::outputsOf(unit->key());
        // Once a write has failed, the remaining summaries are skipped and the failure reaches the
        // end.
        if (!written || !outputs || !outputs->summary) continue;
        const QList<proc::Calculation> all = p.of(unit->key());
        written = writeSummaryOutputs(o, r.files, unit->key(), all);
        if (written && o.has(QStringLiteral("--chart"))) {
            // An empty history with --chart is refused here, after earlier outputs may already
            // have been written.
            if (all.isEmpty()) return refusal(Refusal::Invalid, out::MsgNoSummaryRows);
            written = r.files.write(o.value(QStringLiteral("--chart")), outputs->summary->chart(all));
        }
    }
    // The listing is printed last and only when every file was written; the callback adds the
    // press and tool members to it.
    if (written)
        written = r.files.writeResult(projectListing(p, units,
                                                     [&](JsonWriter& w) {
                                                         if (answer) writePressMembers(w, *press, *answer);
                                                         writeToolMembers(w, kit);
                                                     }),
                                      o);
    if (!written) return written.refusal();
    return ExitOk;
}

} // namespace prolis::cli
