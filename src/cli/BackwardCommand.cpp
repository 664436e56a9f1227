// prolis-calc backward: one backward calculation, or several of one
// geometry run through a unit as the window runs them (history, summary
// rows, sorting), with the outputs of the latest and of the summary.
#include "Commands.h"
#include "PressOptions.h"
#include "ResultJson.h"
#include "ToolOptions.h"
#include "core/ExitCode.h"
#include "domain/BackwardUnit.h"
#include "output/ChartWorkbook.h"
#include "output/ProcessOutputs.h"

#include <vector>

namespace prolis::cli {

namespace {
QByteArray backwardJson(const std::vector<BackwardOutcome>& calculations, const bwd::BackwardUnit& unit,
                        bool single, const PressRequest& press, const std::vector<PressAnswer>& answers,
                        const std::vector<ToolAnswer>& tools) {
    const auto more = [&](size_t i) {
        return [&, i](JsonWriter& m) {
            if (i < answers.size()) writePressMembers(m, press, answers[i]);
            if (i < tools.size()) writeToolMembers(m, tools[i]);
        };
    };
    return indentedJson([&](JsonWriter& w) {
        if (single) {
            if (!calculations.empty()) writeBackward(w, calculations.front(), more(0));
            return;
        }
        w.beginObject();
        w.key(QLatin1StringView("calculations"));
        w.beginArray(false);
        for (size_t i = 0; i < calculations.size(); ++i)
            writeBackward(w, calculations[i], more(i));
        w.endArray();
        w.key(QLatin1StringView("history"));
        w.beginArray(false);
        for (int i = 0; i < unit.history.size(); ++i)
            writeTexts(w, bwd::fieldNames(), unit.history.at(i).record.f);
        w.endArray();
        w.key(QLatin1StringView("summaryRows"));
        w.beginArray(false);
        for (int i = 0; i < unit.history.size(); ++i)
            writeTexts(w, bwd::summaryFieldNames(), unit.history.at(i).row.f);
        w.endArray();
        w.endObject();
    });
}
} // namespace

// A calculation that is refused or fails reports on standard error and adds
// nothing; the others go on, and the exit code is the highest of them.
CommandEnd backwardCommand(Run& r) {
    const Options& o = r.options;
    const Outcome<EquationKind> eq = equationOption(o);
    if (!eq) return eq.refusal();
    const Outcome<QList<MaterialSource>> sources = materialSources(o, r.db, false);
    if (!sources) return sources.refusal();
    const Outcome<PressRequest> press = pressRequest(o, r.db);
    if (!press) return press.refusal();
    const Outcome<ToolRequest> tooling = toolRequest(o, r.db);
    if (!tooling) return tooling.refusal();
    const bwd::Inputs in{o.value("--D0"), o.value("--h0"), o.value("--d"),
                         o.value("--H"),  o.value("--f1"), o.value("--f2")};
    const bool yes = o.flags.contains(QStringLiteral("--yes"));
    const bool single = sources->size() == 1;
    int code = ExitOk;
    bwd::BackwardUnit unit;
    std::vector<BackwardOutcome> calculations;
    std::optional<quint64> latest;
    for (const MaterialSource& source : *sources) {
        Outcome<BackwardOutcome> c = refusal(Refusal::Failed, QString());
        const Outcome<Data> material = source();
        if (!material) {
            // No calculation can go on without the database.
            if (single || r.db.unreachable()) return material.refusal();
            c = material.refusal();
        } else {
            try {
                c = backwardCalculation(*material, *eq, in, yes);
            } catch (const std::exception& e) {
                if (single) throw;
                c = refusalOf(e);
            }
        }
        if (!c) {
            if (single) return c.refusal();
            r.err << c.text() << "\n";
            code = std::max(code, int(exitCodeOf(c.kind())));
            continue;
        }
        calculations.push_back(std::move(c).value());
        calculations.back().entry.material = std::make_shared<const Data>(*material);
        latest = unit.addCalculation(calculations.back().entry);
    }
    // The curves and checks before anything is written: a calculation
    // without a curve writes nothing.
    std::vector<PressAnswer> answers;
    std::optional<proc::Calculation> latestCalculation;
    if (const auto i = latest ? unit.history.indexOf(*latest) : std::nullopt) latestCalculation = unit.at(*i);
    if (press->any()) {
        for (const BackwardOutcome& c : calculations) {
            Outcome<PressAnswer> a = pressAnswer(*press, bwd::BackwardUnit::erased(c.entry));
            if (!a) return a.refusal();
            answers.push_back(std::move(a).value());
        }
    }
    std::vector<ToolAnswer> kits;
    for (const BackwardOutcome& c : calculations) {
        Outcome<ToolAnswer> a = toolAnswer(*tooling, bwd::BackwardUnit::erased(c.entry));
        if (!a) return a.refusal();
        kits.push_back(std::move(a).value());
    }
    Checked written;
    if (latestCalculation) written = writeCalculationOutputs(o, r.files, *latestCalculation);
    if (written && latestCalculation && press->any()) {
        // The files of the latest calculation, as --text writes its protocol.
        const Outcome<PressAnswer> a = pressAnswer(*press, *latestCalculation);
        const Outcome<ToolAnswer> kit = toolAnswer(*tooling, *latestCalculation);
        written = !a     ? Checked(a.refusal())
                  : !kit ? Checked(kit.refusal())
                         : writePressFiles(*press, *a, *latestCalculation, r.files,
                                           toolPages(*kit, *latestCalculation));
    }
    if (written) written = writeSummaryOutputs(o, r.files, unit.key(), unit.all());
    if (written && o.has(QStringLiteral("--chart"))) {
        // The chart needs a row; without one it says so, as the window does.
        if (unit.history.isEmpty()) {
            r.err << out::MsgNoSummaryRows << "\n";
            code = std::max(code, int(ExitRefused));
        } else {
            written = r.files.write(o.value(QStringLiteral("--chart")),
                                    out::outputsOf(unit.key())->summary->chart(unit.all()));
        }
    }
    if (written)
        written = r.files.writeResult(backwardJson(calculations, unit, single, *press, answers, kits), o);
    if (!written) return written.refusal();
    return code;
}

} // namespace prolis::cli
