/*
 * Checks tool materials and the punch. Materials are read from JSON through rows::row with the
 * columns of columnNames, and every material read passes checkToolMaterial; toolMaterialsJson
 * writes the same keys back. toolLoads turns a forward or backward calculation's stored numbers
 * into the pressures, diameters and force the tools carry. checkPunch compares the punch's face
 * pressure with its material's allowable stress, and its force with Euler's buckling force.
 */
#include "Tools.h"

#include "BackwardUnit.h"
#include "ForwardUnit.h"
#include "RowJson.h"
#include "core/NumberText.h"

#include <cmath>
#include <numbers>

namespace prolis::tools {

// materialOf takes numbers[0], [1] and [2] as E, ν and the allowable stress in this order, so
// reordering the list changes which field each value lands in.
const QStringList& columnNames() {
    static const QStringList names{QStringLiteral("id"), QStringLiteral("nazev"), QStringLiteral("e_modul"),
                                   QStringLiteral("poisson"), QStringLiteral("dovolene_napeti")};
    return names;
}

Checked checkToolMaterial(const ToolMaterial& m) {
    // Trimmed first, so a name made only of spaces counts as empty.
    if (m.nazev.trimmed().isEmpty())
        return refusal(Refusal::Invalid, QStringLiteral("Nástrojový materiál nemá název (nazev)."));
    const auto wrong = [&](const char* what, const char* column, const char* rule, double v) {
        return refusal(Refusal::Invalid, QStringLiteral("Nástrojový materiál „%1“: %2 (%3) %4, je zde %5.")
                                             .arg(m.nazev, QString::fromUtf8(what), QLatin1String(column),
                                                  QString::fromUtf8(rule), formatGeneral(v)));
    };
    // isfinite rejects NaN and infinities; the comparison then rejects 0 and negatives.
    if (!std::isfinite(m.eModul) || !(m.eModul > 0))
        return wrong("modul pružnosti", "e_modul", "musí být větší než 0 MPa", m.eModul);
    // Both ends are excluded: ν of 0 or 0.5 is refused, while 0.3 passes.
    if (!std::isfinite(m.poisson) || !(m.poisson > 0 && m.poisson < 0.5))
        return wrong("Poissonovo číslo", "poisson", "musí ležet mezi 0 a 0,5 (obojí bez)", m.poisson);
    if (!std::isfinite(m.dovoleneNapeti) || !(m.dovoleneNapeti > 0))
        return wrong("dovolené napětí", "dovolene_napeti", "musí být větší než 0 MPa", m.dovoleneNapeti);
    return Done{};
}

namespace {
Outcome<ToolMaterial> materialOf(const json::Document& doc, const json::Node& object, const QString& where) {
    const Outcome<rows::Row> r =
        rows::row(doc, object, columnNames(), {}, where, QStringLiteral("nástrojový materiál"));
    if (!r) return r.refusal();
    // rows::row yields one number per column after nazev, three here, so these indices exist.
    const ToolMaterial m{r->id, r->nazev, r->numbers[0], r->numbers[1], r->numbers[2]};
    // The range text is prefixed with `where`, so a bad item of an array names its position.
    if (const Checked ok = checkToolMaterial(m); !ok)
        return refusal(Refusal::Invalid, QStringLiteral("%1: %2").arg(where, ok.text()));
    return m;
}
} // namespace

Outcome<ToolMaterial> toolMaterialFromJson(const QByteArray& text, const QString& source) {
    json::Document doc;
    if (const Checked ok = rows::parse(doc, text, QStringLiteral("Soubor nástrojového materiálu"), source);
        !ok)
        return ok.refusal();
    // A single-material file has the object itself as its root.
    return materialOf(doc, doc.root(), QStringLiteral("Soubor nástrojového materiálu '%1'").arg(source));
}

Outcome<QList<ToolMaterial>> toolMaterialsFromJson(const QByteArray& text, const QString& source) {
    json::Document doc;
    if (const Checked ok = rows::parse(doc, text, QStringLiteral("Soubor nástrojových materiálů"), source);
        !ok)
        return ok.refusal();
    // .arg(source) fills %1 and leaves %2 for array to fill with the repeated name; names compare
    // case-sensitively, so "Ocel" and "ocel" both pass.
    return rows::array<ToolMaterial>(
        doc, QStringLiteral("Soubor nástrojových materiálů '%1'").arg(source),
        QStringLiteral("Soubor nástrojových materiálů '%1': materiál „%2“ je uveden vícekrát.").arg(source),
        [&](const json::Node& item, const QString& where) { return materialOf(doc, item, where); },
        [](const ToolMaterial& m) { return m.nazev; });
}

QByteArray toolMaterialsJson(const QList<ToolMaterial>& materials) {
    QByteArray out;
    JsonWriter w(out, true);
    w.beginArray(false);
    for (const ToolMaterial& m : materials) {
        w.beginObject();
        w.key(QLatin1StringView("id"));
        // id is written as an integer, matching row's rule that id be whole when read back.
        w.integer(m.id);
        w.member(QLatin1StringView("nazev"), m.nazev);
        w.member(QLatin1StringView("e_modul"), m.eModul);
        w.member(QLatin1StringView("poisson"), m.poisson);
        w.member(QLatin1StringView("dovolene_napeti"), m.dovoleneNapeti);
        w.endObject();
    }
    w.endArray();
    w.finish();
    return out;
}

// ---- what a calculation gives the tools ------------------------------------

Outcome<ToolLoads> toolLoads(const proc::Calculation& c) {
    // Built once and returned for either process whenever one of the numbers it needs is absent.
    const Refusal none = refusal(
        Refusal::Invalid,
        QStringLiteral("Výpočet byl načten ze souboru bez čísel výpočtu (první verze); nástroje z něj nelze "
                       "posoudit.\rSpočítejte jej znovu."));
    if (c.process == QLatin1String("forward")) {
        using N = fwd::Number;
        const fwd::Calculation f = fwd::ForwardUnit::typed(c);
        // A die number of exactly 0 selects SigmaZ1, SigmaR1 and F; any other die value, or none,
        // selects the …max values.
        const bool cone = f.numbers[N::Die] && static_cast<int>(*f.numbers[N::Die]) == 0;
        const auto p = f.numbers[cone ? N::SigmaZ1 : N::SigmaZ1max];
        const auto r = f.numbers[cone ? N::SigmaR1 : N::SigmaR1max];
        const auto force = f.numbers[cone ? N::F : N::Fmax];
        const auto d1 = f.numbers[N::D1];
        if (!p || !r || !force || !d1) return none;
        // For the forward process, d1 serves both as the punch diameter and as the die bore.
        return ToolLoads{*p, *d1, *force, *r, *d1};
    }
    if (c.process == QLatin1String("backward")) {
        using N = bwd::Number;
        const bwd::Entry e = bwd::BackwardUnit::typed(c);
        // Here the punch diameter is d and the die bore is D0, so the two differ.
        const auto p = e.numbers[N::SigmaZ1str], d = e.numbers[N::d], force = e.numbers[N::F],
                   d0 = e.numbers[N::D0];
        if (!p || !d || !force || !d0) return none;
        // The die wall sees at most the punch's mean pressure: on the safe side.
        return ToolLoads{*p, *d, *force, *p, *d0};
    }
    // Any process key other than forward or backward is Unsupported rather than Invalid.
    return refusal(Refusal::Unsupported,
                   QStringLiteral("Nástroje procesu „%1“ nelze posoudit.").arg(c.process));
}

// ---- the punch ---------------------------------------------------------------

Outcome<PunchVerdict> checkPunch(const PunchInput& in) {
    // Returns no refusal for a finite value above 0; NaN, infinities, 0 and negatives are refused
    // with the value shown.
    const auto positive = [](double v, const char* what) -> std::optional<Refusal> {
        if (std::isfinite(v) && v > 0) return std::nullopt;
        return refusal(Refusal::Invalid, QStringLiteral("%1 musí být větší než 0, je zde %2.")
                                             .arg(QString::fromUtf8(what), formatGeneral(v)));
    };
    // The values are checked in this order, so the first one that is not above 0 is the one named.
    for (const auto& [v, what] : {std::pair{in.length, "Volná délka průtlačníku"},
                                  {in.force, "Síla průtlačníku"},
                                  {in.diameter, "Průměr průtlačníku"},
                                  {in.beta, "Součinitel uložení β"},
                                  {in.requiredSafety, "Požadovaná bezpečnost vůči vzpěru"}})
        if (const auto r = positive(v, what)) return *r;
    // The pressure only has to be finite; 0 or a negative value is accepted.
    if (!std::isfinite(in.pressure))
        return refusal(Refusal::Invalid, QStringLiteral("Tlak na čele průtlačníku není číslo."));
    if (const Checked ok = checkToolMaterial(in.material); !ok) return ok.refusal();
    PunchVerdict v;
    v.pressureMPa = in.pressure;
    // For example, 800 MPa against an allowable 1000 MPa gives 80 %.
    v.utilisationPercent = in.pressure / in.material.dovoleneNapeti * 100;
    constexpr double pi = std::numbers::pi;
    // I = π·d⁴/64 of a solid round section in mm⁴; the effective length is β times the free
    // length.
    const double inertia = pi * std::pow(in.diameter, 4) / 64;
    const double effective = in.beta * in.length;
    // MPa (N/mm²) times mm⁴ over mm² gives newtons, and /1000 gives kN. For d = 20, L = 100, β =
    // 0.7 and E = 210000: I ≈ 7854, Le = 70, so the force is about 3322 kN.
    v.bucklingForceKN = pi * pi * in.material.eModul * inertia / (effective * effective) / 1000;
    // The force was checked above 0, so this division has a nonzero divisor.
    v.bucklingSafety = v.bucklingForceKN / in.force;
    // The two checks are independent, so reasons can hold both lines.
    if (v.utilisationPercent > 100)
        v.reasons << QStringLiteral("Tlak na čele průtlačníku %1 MPa je větší než dovolené napětí %2 MPa "
                                    "materiálu „%3“: využití %4 %.")
                         .arg(formatFixed(in.pressure, 2), formatGeneral(in.material.dovoleneNapeti),
                              in.material.nazev, formatFixed(v.utilisationPercent, 1));
    if (v.bucklingSafety < in.requiredSafety)
        v.reasons << QStringLiteral(
                         "Bezpečnost vůči vzpěru %1 je menší než požadovaná %2 (kritická síla %3 kN, "
                         "síla %4 kN).")
                         .arg(formatFixed(v.bucklingSafety, 2), formatGeneral(in.requiredSafety),
                              formatFixed(v.bucklingForceKN, 1), formatFixed(in.force, 2));
    // Suitable exactly when neither check added a reason.
    v.suitable = v.reasons.isEmpty();
    return v;
}

} // namespace prolis::tools
