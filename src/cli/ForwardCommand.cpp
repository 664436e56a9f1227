// prolis-calc forward: one forward calculation, its record and outputs.
#include "Commands.h"
#include "PressOptions.h"
#include "ResultJson.h"
#include "ToolOptions.h"
#include "core/ExitCode.h"
#include "domain/ForwardUnit.h"

namespace prolis::cli {

// Checks the equation, the die, the material options and the press and tool requests before the
// material is loaded or anything is calculated. A misused command line is therefore refused before
// any material is read.
CommandEnd forwardCommand(Run& r) {
    const Options& o = r.options;
    const Outcome<EquationKind> eq = equationOption(o);
    if (!eq) return eq.refusal();
    const Outcome<int> die = dieOption(o);
    if (!die) return die.refusal();
    const Outcome<QList<MaterialSource>> sources = materialSources(o, r.db, false);
    if (!sources) return sources.refusal();
    const Outcome<PressRequest> press = pressRequest(o, r.db);
    if (!press) return press.refusal();
    const Outcome<ToolRequest> tooling = toolRequest(o, r.db);
    if (!tooling) return tooling.refusal();
    // Forward calculates one material, so only the first source is called; with no material
    // option, `materialSources` gives a single empty record, which the first check refuses.
    const Outcome<Data> material = sources->constFirst()();
    if (!material) return material.refusal();
    // An option not given reads as an empty QString from `Options::value`, just as an empty field
    // of the window.
    const fwd::Inputs in{o.value("--D0"), o.value("--h0"), o.value("--D1"), o.value("--D2"),
                         o.value("--D3"), o.value("--L1"), o.value("--L3"), o.value("--alpha2"),
                         o.value("--f1"), o.value("--f2"), o.value("--f3")};
    // Without --yes, the first question is refused as Invalid instead of being answered.
    const Outcome<ForwardOutcome> c = forwardCalculation(*material, *eq, static_cast<fwd::DieType>(*die), in,
                                                         o.flags.contains(QStringLiteral("--yes")));
    if (!c) return c.refusal();
    proc::Calculation erased = fwd::ForwardUnit::erased(c->calculation);
    // The erased calculation gets its own shared copy of the material, so the outputs written from
    // it and the press check can use the material's data.
    erased.material = std::make_shared<const Data>(*material);
    // The curve and the check before anything is written: a calculation
    // without a curve writes nothing.
    std::optional<PressAnswer> answer;
    if (press->any()) {
        Outcome<PressAnswer> a = pressAnswer(*press, erased);
        if (!a) return a.refusal();
        answer = std::move(a).value();
    }
    // The tool answer is always made, even with no tool options, because its members and pages are
    // used below without any test.
    const Outcome<ToolAnswer> kit = toolAnswer(*tooling, erased);
    if (!kit) return kit.refusal();
    // The calculation's own text, PDF and DOCX are written before the press files; a failure in
    // either stops before the JSON result.
    if (const Checked written = writeCalculationOutputs(o, r.files, erased); !written)
        return written.refusal();
    if (answer)
        if (const Checked written =
                writePressFiles(*press, *answer, erased, r.files, toolPages(*kit, erased));
            !written)
            return written.refusal();
    const Checked written = r.files.writeResult(indentedJson([&](JsonWriter& w) {
                                                    writeForward(w, *c, [&](JsonWriter& m) {
                                                        // Press members are added only when a press answer
                                                        // was made; tool members are always added.
                                                        if (answer) writePressMembers(m, *press, *answer);
                                                        writeToolMembers(m, *kit);
                                                    });
                                                }),
                                                o);
    if (!written) return written.refusal();
    return ExitOk;
}

} // namespace prolis::cli
