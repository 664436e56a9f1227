/*
 * Turns the punch and die options into a ToolRequest, checks the tools against a calculation's
 * loads, and writes the verdicts as JSON and report pages. It also runs the stand-alone die and
 * tool-materials commands. toolRequest first validates every option, taking steels by name from
 * the database (read lazily through Steels) or from JSON files. toolAnswer then adds the bore and
 * the pressures from tools::toolLoads, and writeToolMembers and toolPages present the result. Bad
 * option values become misused refusals and unreadable material files become Failed. An Invalid
 * refusal from the tool analysis becomes a usage error, since its values came from the command
 * line.
 */
#include "ToolOptions.h"

#include "Commands.h"
#include "core/Errors.h"
#include "core/ExitCode.h"
#include "core/FileIo.h"
#include "core/NumberText.h"
#include "db/PressCatalog.h"
#include "output/ToolsReport.h"

#include <cmath>

namespace prolis::cli {

// These are only the tool options of the calculating commands. The die command's --bore,
// --pressure and --layer-material options are not in this set.
const QSet<QString>& toolValuedOptions() {
    static const QSet<QString> options{
        QStringLiteral("--punch-length"),      QStringLiteral("--punch-beta"),
        QStringLiteral("--punch-material"),    QStringLiteral("--punch-material-file"),
        QStringLiteral("--punch-safety"),      QStringLiteral("--die-rings"),
        QStringLiteral("--die-outer"),         QStringLiteral("--die-material"),
        QStringLiteral("--die-material-file"), QStringLiteral("--die-diameters"),
        QStringLiteral("--die-interference"),  QStringLiteral("--die-pressure")};
    return options;
}

// The die material options are both valued and repeatable, since the die takes one material per
// layer, read in order by layerMaterials.
const QSet<QString>& toolRepeatableOptions() {
    static const QSet<QString> options{
        QStringLiteral("--die-material"), QStringLiteral("--die-material-file"),
        QStringLiteral("--layer-material"), QStringLiteral("--layer-material-file")};
    return options;
}

const char* const ToolHelp =
    "Průtlačník a matrice:\n"
    "--punch-length L [--punch-beta β] (--punch-material NÁZEV | --punch-material-file SOUBOR)\n"
    "    [--punch-safety ν]   přidá \"punch\": tlak na čele, využití, vzpěr (β 0,5; 0,7; 1; 2)\n"
    "--die-rings 0|1|2 [--die-outer D] [--die-diameters d1;d2] [--die-interference δ1;δ2]\n"
    "    [--die-pressure P] (--die-material NÁZEV | --die-material-file SOUBOR)...\n"
    "    přidá \"die\": matrice s tlakem a průměrem výpočtu; materiály od vložky ven;\n"
    "    bez --die-interference s přesahy návrhu\n";

namespace {
// A 1 MiB cap for tool material files, handed to readFile.
constexpr qint64 MaxToolFile = 1024 * 1024;

// A number of an option with the decimal comma; a value that is none, or
// not above 0 (`positive`), is a wrong command line.
Outcome<double> optionNumber(const QString& option, const QString& text, bool positive) {
    // The text is trimmed before parsing, and NaN or infinity is refused. With positive, 0 is
    // refused; without it, 0 passes and negatives fail. For example, "0" is accepted for
    // --die-pressure but refused for --punch-length.
    const Outcome<double> v = numberFromText(text.trimmed());
    if (!v || !std::isfinite(*v) || (positive ? *v <= 0 : *v < 0))
        return misused(QStringLiteral("%1 potřebuje číslo %2, je zde „%3“%4")
                           .arg(option,
                                positive ? QStringLiteral("větší než 0") : QStringLiteral("nejméně 0"), text,
                                decimalCommaHint(text)));
    return *v;
}

// "d1;d2": numbers separated by semicolons.
Outcome<QList<double>> optionList(const QString& option, const QString& text, bool positive) {
    QList<double> out;
    // QString::split keeps empty parts, so "3;" yields the items "3" and "" and the empty one
    // still goes to optionNumber. The first bad item refuses the whole list.
    for (const QString& item : text.split(QLatin1Char(';'))) {
        const Outcome<double> v = optionNumber(option, item, positive);
        if (!v) return v.refusal();
        out << *v;
    }
    return out;
}

Outcome<tools::ToolMaterial> materialFile(const QString& path) {
    // Any failure of readFile (missing, too large, unreadable) becomes one Failed refusal naming
    // the path. readFile's own reason is dropped.
    const Outcome<QByteArray> file = readFile(path, MaxToolFile);
    if (!file)
        return refusal(Refusal::Failed,
                       QStringLiteral("Soubor nástrojového materiálu '%1' nelze číst.").arg(path));
    const Outcome<tools::ToolMaterial> m = tools::toolMaterialFromJson(*file, path);
    // A parse refusal keeps its text but changes its kind to Failed.
    if (!m) return refusal(Refusal::Failed, m.text());
    return m;
}

// The tool steels of the database, read once a run when a name needs them.
class Steels {
public:
    // Holds a reference to the database, so a Steels object must not outlive it. toolRequest
    // shares one Steels between the punch and the die, so the list is read at most once.
    explicit Steels(MaterialDatabase& db) : m_db(db) {}
    Outcome<tools::ToolMaterial> named(const QString& name) {
        // The first lookup reads every tool material. A failed read is not cached, so a later call
        // tries again.
        if (!m_list) {
            const Outcome<QList<tools::ToolMaterial>> read =
                fromDatabase<QList<tools::ToolMaterial>>(m_db, listToolMaterials);
            if (!read) return read.refusal();
            m_list = *read;
        }
        // An empty database is reported apart from an unknown name.
        if (m_list->isEmpty())
            return refusal(Refusal::NotFound,
                           QStringLiteral("V databázi nejsou žádné nástrojové materiály."));
        // Names match exactly, case included, and the first match wins. A material is checked with
        // checkToolMaterial only when it is picked.
        for (const tools::ToolMaterial& m : *m_list)
            if (m.nazev == name) {
                if (const Checked ok = tools::checkToolMaterial(m); !ok)
                    return refusal(Refusal::Invalid, ok.text());
                return m;
            }
        return refusal(Refusal::NotFound,
                       QStringLiteral("Nástrojový materiál „%1“ v databázi není.").arg(name));
    }

private:
    MaterialDatabase& m_db;
    std::optional<QList<tools::ToolMaterial>> m_list;
};

// The layers' steels in the order given, by name or file.
Outcome<QList<tools::ToolMaterial>> layerMaterials(const Options& o, const QString& byName,
                                                   const QString& byFile, Steels& steels) {
    QList<tools::ToolMaterial> out;
    // Walks inOrder so the materials come in command-line order, with name and file options mixed.
    // The first failure ends the walk.
    for (const auto& [option, value] : o.inOrder) {
        if (option != byName && option != byFile) continue;
        const Outcome<tools::ToolMaterial> m = option == byName ? steels.named(value) : materialFile(value);
        if (!m) return m.refusal();
        out << *m;
    }
    return out;
}

// The die's own options (the rings, the outer diameter, the interfaces).
Outcome<tools::DieInput> dieShape(const Options& o, const QString& prefix) {
    tools::DieInput d;
    // dieShape reads the rings option whether or not it is present, so callers check presence
    // first. Only 0, 1 or 2 pass.
    const Outcome<int> rings = integerFromText(o.value(prefix + QStringLiteral("rings")));
    if (!rings || *rings < 0 || *rings > 2)
        return misused(QStringLiteral("%1rings potřebuje 0, 1 nebo 2, je zde „%2“")
                           .arg(prefix, o.value(prefix + QStringLiteral("rings"))));
    d.rings = *rings;
    // outer, diameters and interference are optional and keep DieInput's defaults when absent.
    // Diameters must be above 0, while interferences may be 0.
    if (o.has(prefix + QStringLiteral("outer"))) {
        const Outcome<double> v =
            optionNumber(prefix + QStringLiteral("outer"), o.value(prefix + QStringLiteral("outer")), true);
        if (!v) return v.refusal();
        d.outer = *v;
    }
    if (o.has(prefix + QStringLiteral("diameters"))) {
        const Outcome<QList<double>> v = optionList(prefix + QStringLiteral("diameters"),
                                                    o.value(prefix + QStringLiteral("diameters")), true);
        if (!v) return v.refusal();
        d.diameters = *v;
    }
    if (o.has(prefix + QStringLiteral("interference"))) {
        const Outcome<QList<double>> v = optionList(prefix + QStringLiteral("interference"),
                                                    o.value(prefix + QStringLiteral("interference")), false);
        if (!v) return v.refusal();
        d.interference = *v;
    }
    return d;
}

// A refusal of the die's geometry: its values came from the command line.
Refusal asUsage(const Refusal& r) {
    // Only Invalid refusals become usage errors (64). Other kinds, such as Failed, pass through
    // unchanged.
    return r.kind == Refusal::Invalid ? misused(r.text) : r;
}
} // namespace

Outcome<ToolRequest> toolRequest(const Options& o, MaterialDatabase& db) {
    ToolRequest r;
    Steels steels(db);
    // Any punch option turns the punch on. For example, --punch-beta alone is refused for the
    // missing --punch-length rather than ignored.
    const bool punch = o.has(QStringLiteral("--punch-length")) || o.has(QStringLiteral("--punch-material")) ||
                       o.has(QStringLiteral("--punch-material-file")) ||
                       o.has(QStringLiteral("--punch-beta")) || o.has(QStringLiteral("--punch-safety"));
    if (punch) {
        PunchRequest p;
        if (!o.has(QStringLiteral("--punch-length"))) return misused(QStringLiteral("chybí --punch-length"));
        const Outcome<double> length =
            optionNumber(QStringLiteral("--punch-length"), o.value("--punch-length"), true);
        if (!length) return length.refusal();
        p.length = *length;
        if (o.has(QStringLiteral("--punch-beta"))) {
            const Outcome<double> beta =
                optionNumber(QStringLiteral("--punch-beta"), o.value("--punch-beta"), true);
            if (!beta) return beta.refusal();
            p.beta = *beta;
        }
        if (o.has(QStringLiteral("--punch-safety"))) {
            const Outcome<double> s =
                optionNumber(QStringLiteral("--punch-safety"), o.value("--punch-safety"), true);
            if (!s) return s.refusal();
            p.safety = *s;
        }
        const Outcome<QList<tools::ToolMaterial>> m = layerMaterials(
            o, QStringLiteral("--punch-material"), QStringLiteral("--punch-material-file"), steels);
        if (!m) return m.refusal();
        // Exactly one punch material is allowed: none and two are both refused.
        if (m->size() != 1)
            return misused(
                QStringLiteral("průtlačník potřebuje jeden --punch-material nebo --punch-material-file"));
        p.material = m->first();
        r.punch = p;
    }
    // Only the rings or a material option turns the die on. --die-outer, --die-diameters or
    // --die-pressure alone request no die.
    const bool die = o.has(QStringLiteral("--die-rings")) || o.has(QStringLiteral("--die-material")) ||
                     o.has(QStringLiteral("--die-material-file"));
    if (die) {
        if (!o.has(QStringLiteral("--die-rings"))) return misused(QStringLiteral("chybí --die-rings"));
        Outcome<tools::DieInput> shape = dieShape(o, QStringLiteral("--die-"));
        if (!shape) return shape.refusal();
        // An empty pressure means toolAnswer uses the calculation's die pressure.
        DieRequest d{*shape, std::nullopt};
        if (o.has(QStringLiteral("--die-pressure"))) {
            const Outcome<double> p =
                optionNumber(QStringLiteral("--die-pressure"), o.value("--die-pressure"), false);
            if (!p) return p.refusal();
            d.pressure = *p;
        }
        const Outcome<QList<tools::ToolMaterial>> m = layerMaterials(
            o, QStringLiteral("--die-material"), QStringLiteral("--die-material-file"), steels);
        if (!m) return m.refusal();
        // The number of materials is not matched against the rings here. That is left to
        // analyseDie.
        d.die.materials = *m;
        r.die = d;
    }
    return r;
}

Outcome<ToolAnswer> toolAnswer(const ToolRequest& request, const proc::Calculation& c) {
    ToolAnswer a;
    // With no tool asked for, an empty answer returns before toolLoads runs, so a calculation
    // without tool loads is not refused.
    if (!request.any()) return a;
    const Outcome<tools::ToolLoads> loads = tools::toolLoads(c);
    if (!loads) return loads.refusal();
    if (request.punch) {
        const PunchRequest& p = *request.punch;
        const Outcome<tools::PunchVerdict> v =
            tools::checkPunch({loads->punchPressure, loads->punchDiameter, loads->force, p.length, p.beta,
                               p.safety, p.material});
        if (!v) return asUsage(v.refusal());
        // punchInput keeps the same values given to checkPunch, for the report page.
        a.punchInput = tools::PunchInput{
            loads->punchPressure, loads->punchDiameter, loads->force, p.length, p.beta, p.safety, p.material};
        a.punch = *v;
    }
    if (request.die) {
        tools::DieInput in = request.die->die;
        // The bore always comes from the calculation. The pressure is the --die-pressure value
        // when given, otherwise the calculation's die pressure.
        in.bore = loads->dieBore;
        in.pressure = request.die->pressure.value_or(loads->diePressure);
        const Outcome<tools::DieVerdict> v = tools::analyseDie(in);
        if (!v) return asUsage(v.refusal());
        a.die = *v;
    }
    return a;
}

namespace {
// Writes a stress pair as a two-element array, radial first and then tangential.
void pair(JsonWriter& w, const tools::StressPair& s) {
    w.beginArray(true);
    w.number(s.sigmaR);
    w.number(s.sigmaT);
    w.endArray();
}
void stresses(JsonWriter& w, const tools::LayerStresses& s) {
    w.beginObject();
    w.key(QLatin1StringView("bore"));
    pair(w, s.bore);
    w.key(QLatin1StringView("outer"));
    pair(w, s.outer);
    w.endObject();
}
void numbers(JsonWriter& w, const QList<double>& v) {
    w.beginArray(true);
    for (double x : v)
        w.number(x);
    w.endArray();
}
// Writes two members into an object the caller already has open.
void reasons(JsonWriter& w, bool suitable, const QStringList& r) {
    w.key(QLatin1StringView("suitable"));
    w.boolean(suitable);
    w.key(QLatin1StringView("reasons"));
    w.beginArray(true);
    for (const QString& t : r)
        w.string(t);
    w.endArray();
}
} // namespace

void writeDie(JsonWriter& w, const tools::DieVerdict& v) {
    w.beginObject();
    w.key(QLatin1StringView("layers"));
    // One object per layer, in the verdict's layer order.
    w.beginArray(false);
    for (const tools::DieLayer& l : v.layers) {
        w.beginObject();
        w.member(QLatin1StringView("dIn"), l.dIn);
        w.member(QLatin1StringView("dOut"), l.dOut);
        w.member(QLatin1StringView("material"), l.material.nazev);
        w.key(QLatin1StringView("assembly"));
        stresses(w, l.assembly);
        w.key(QLatin1StringView("load"));
        stresses(w, l.load);
        w.member(QLatin1StringView("equivalentMPa"), l.equivalentMPa);
        w.member(QLatin1StringView("utilisationPercent"), l.utilisationPercent);
        w.endObject();
    }
    w.endArray();
    w.key(QLatin1StringView("interferencesMm"));
    numbers(w, v.interferencesMm);
    w.key(QLatin1StringView("proposed"));
    w.boolean(v.proposed);
    w.key(QLatin1StringView("interfacePressuresMPa"));
    w.beginObject();
    w.key(QLatin1StringView("assembly"));
    numbers(w, v.assemblyPressures);
    w.key(QLatin1StringView("load"));
    numbers(w, v.loadPressures);
    w.endObject();
    reasons(w, v.suitable, v.reasons);
    w.endObject();
}

QList<out::Page> toolPages(const ToolAnswer& a, const proc::Calculation& c) {
    // A tools page is made only when a punch or a die was analysed. Otherwise the list is empty.
    if (!a.punch && !a.die) return {};
    return {out::toolsPage(c, a.punchInput, a.punch, a.die)};
}

// Writes members only, with no object of its own, so the caller must have an object open. The
// calling command's MoreMembers callback is such a place.
void writeToolMembers(JsonWriter& w, const ToolAnswer& a) {
    if (a.punch) {
        const tools::PunchVerdict& p = *a.punch;
        w.key(QLatin1StringView("punch"));
        w.beginObject();
        w.member(QLatin1StringView("pressureMPa"), p.pressureMPa);
        w.member(QLatin1StringView("utilisationPercent"), p.utilisationPercent);
        w.member(QLatin1StringView("bucklingForceKN"), p.bucklingForceKN);
        w.member(QLatin1StringView("bucklingSafety"), p.bucklingSafety);
        reasons(w, p.suitable, p.reasons);
        w.endObject();
    }
    if (a.die) {
        w.key(QLatin1StringView("die"));
        writeDie(w, *a.die);
    }
}

// prolis-calc die: a die of its own, its bore and pressure typed.
CommandEnd dieCommand(Run& r) {
    const Options& o = r.options;
    // All three options are required and are checked before any value is parsed. The first missing
    // one is reported.
    for (const char* required : {"--bore", "--pressure", "--rings"})
        if (!o.has(QLatin1String(required)))
            return misused(QStringLiteral("chybí %1").arg(QLatin1String(required)));
    // The prefix "--" makes the shape options --rings, --outer, --diameters and --interference.
    Outcome<tools::DieInput> shape = dieShape(o, QStringLiteral("--"));
    if (!shape) return shape.refusal();
    tools::DieInput in = *shape;
    const Outcome<double> bore = optionNumber(QStringLiteral("--bore"), o.value("--bore"), true);
    if (!bore) return bore.refusal();
    const Outcome<double> pressure = optionNumber(QStringLiteral("--pressure"), o.value("--pressure"), false);
    if (!pressure) return pressure.refusal();
    in.bore = *bore;
    in.pressure = *pressure;
    Steels steels(r.db);
    const Outcome<QList<tools::ToolMaterial>> m = layerMaterials(
        o, QStringLiteral("--layer-material"), QStringLiteral("--layer-material-file"), steels);
    if (!m) return m.refusal();
    in.materials = *m;
    const Outcome<tools::DieVerdict> v = tools::analyseDie(in);
    if (!v) return asUsage(v.refusal());
    QByteArray out;
    {
        JsonWriter w(out, true);
        writeDie(w, *v);
    }
    // A failure to write the result ends the command with that refusal.
    if (const Checked written = r.files.writeResult(out, o); !written) return written.refusal();
    return ExitOk;
}

// prolis-calc tool-materials: the tool steels of the database.
CommandEnd toolMaterialsCommand(Run& r) {
    // Lists every tool material as read, without the checkToolMaterial test that Steels::named
    // applies.
    const Outcome<QList<tools::ToolMaterial>> list =
        fromDatabase<QList<tools::ToolMaterial>>(r.db, listToolMaterials);
    if (!list) return list.refusal();
    if (const Checked written = r.files.writeResult(tools::toolMaterialsJson(*list), r.options); !written)
        return written.refusal();
    return ExitOk;
}

} // namespace prolis::cli
