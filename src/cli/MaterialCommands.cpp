// prolis-calc materials, material and flow: the database's materials, one
// record, and the flow stress of a record at a strain.
#include "Commands.h"
#include "ResultJson.h"
#include "core/Errors.h"
#include "core/ExitCode.h"
#include "core/NumberText.h"
#include "domain/DataJson.h"
#include "domain/FlowModel.h"

namespace prolis::cli {

// Uses the run's database connection, made on first use. A DatabaseError while listing becomes
// Unavailable with the server's words, and no JSON is written.
CommandEnd materialsCommand(Run& r) {
    const Outcome<MaterialConnection*> c = r.db.connection();
    if (!c) return c.refusal();
    QList<MaterialRow> rows;
    try {
        rows = listMaterials(**c);
    } catch (const DatabaseError& e) {
        return refusal(Refusal::Unavailable, errorDisplayText(e.message()));
    }
    if (const Checked written = r.files.writeResult(materialsJson(rows), r.options); !written)
        return written.refusal();
    return ExitOk;
}

CommandEnd materialCommand(Run& r) {
    const Options& o = r.options;
    // Both options are required before any database work is done, so a missing one is a misuse
    // refusal and not a database error.
    if (!o.values.contains(QStringLiteral("--material")) ||
        !o.values.contains(QStringLiteral("--temperature")))
        return misused(QStringLiteral("chybí --material a --temperature"));
    // The temperature must read as a whole number; a text that does not is refused as misuse
    // before the database is asked.
    const Outcome<int> t = temperatureOption(o.value(QStringLiteral("--temperature")));
    if (!t) return t.refusal();
    // `load` looks the material up by id digits or by name, and refuses with NotFound when there
    // is no record at that temperature.
    const Outcome<Data> d = r.db.load(o.value(QStringLiteral("--material")), *t);
    if (!d) return d.refusal();
    const Checked written = r.files.writeResult(indentedJson([&](JsonWriter& w) { writeData(w, *d); }), o);
    if (!written) return written.refusal();
    return ExitOk;
}

CommandEnd flowCommand(Run& r) {
    const Options& o = r.options;
    const Outcome<EquationKind> eq = requiredEquation(o);
    if (!eq) return eq.refusal();
    if (!o.values.contains(QStringLiteral("--phi"))) return misused(QStringLiteral("chybí --phi"));
    // Passing true makes a material source mandatory, so flow without --material-file or
    // --material is refused rather than given an empty record.
    const Outcome<QList<MaterialSource>> sources = materialSources(o, r.db, true);
    if (!sources) return sources.refusal();
    const Outcome<Data> d = sources->constFirst()();
    if (!d) return d.refusal();
    // phi is read with `textToFloat`, as the field texts of the window are, with a decimal comma
    // as the help says.
    const double phi = textToFloat(o.value(QStringLiteral("--phi")));
    FlowValues v;
    // Reports whether each of the four equations, EquationKind 0 to 3, is available for the
    // material, whichever one --equation picked.
    for (int k = 0; k < 4; ++k)
        v.available[size_t(k)] = EquationAvailable(*d, static_cast<EquationKind>(k));
    // Only the flow stress depends on the chosen equation; the specific work and the mean flow
    // stress take only the record and phi.
    v.flowStress = FlowStress(*d, *eq, phi);
    v.specificWork = SpecificWork(*d, phi);
    v.meanFlowStress = MeanFlowStress(*d, phi);
    if (const Checked written = r.files.writeResult(flowJson(v), o); !written) return written.refusal();
    return ExitOk;
}

} // namespace prolis::cli
