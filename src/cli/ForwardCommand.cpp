// prolis-calc forward: one forward calculation, its record and outputs.
#include "Commands.h"
#include "ResultJson.h"
#include "core/ExitCode.h"
#include "domain/ForwardUnit.h"

namespace prolis::cli {

CommandEnd forwardCommand(Run& r) {
    const Options& o = r.options;
    const Outcome<EquationKind> eq = equationOption(o);
    if (!eq) return eq.refusal();
    const Outcome<int> die = dieOption(o);
    if (!die) return die.refusal();
    const Outcome<QList<MaterialSource>> sources = materialSources(o, r.db, false);
    if (!sources) return sources.refusal();
    const Outcome<Data> material = sources->constFirst()();
    if (!material) return material.refusal();
    const fwd::Inputs in{o.value("--D0"), o.value("--h0"), o.value("--D1"), o.value("--D2"),
                         o.value("--D3"), o.value("--L1"), o.value("--L3"), o.value("--alpha2"),
                         o.value("--f1"), o.value("--f2"), o.value("--f3")};
    const Outcome<ForwardOutcome> c = forwardCalculation(*material, *eq, static_cast<fwd::DieType>(*die), in,
                                                         o.flags.contains(QStringLiteral("--yes")));
    if (!c) return c.refusal();
    if (const Checked written = writeCalculationOutputs(o, r.files, fwd::ForwardUnit::erased(c->calculation));
        !written)
        return written.refusal();
    const Checked written = r.files.writeResult(indentedJson([&](JsonWriter& w) { writeForward(w, *c); }), o);
    if (!written) return written.refusal();
    return ExitOk;
}

} // namespace prolis::cli
