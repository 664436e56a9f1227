// The press file reader on any bytes: a press that passes its own check, or
// the reader's refusal; an accepted press's allowed force is finite, above 0
// and at most its nominal force everywhere on its stroke, and the check of a
// curve over it gives a finite utilisation.
#include "Invariants.h"
#include "domain/Press.h"
#include "domain/Tools.h"

#include <cmath>

using namespace prolis;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const Outcome<press::Press> p = press::pressFromJson(text, QStringLiteral("fuzz.json"));
    if (!p) {
        if (!p.text().startsWith(QStringLiteral("Soubor lis"))) fuzz::violated("refusal text", p.text());
    } else {
        if (!press::checkPress(*p)) fuzz::violated("an accepted press fails its check", p->nazev);
        press::LoadStroke curve;
        for (int i = 0; i <= 50; ++i) {
            const double h = p->zdvih * i / 50;
            const std::optional<double> allowed = press::allowedForce(*p, h);
            if (!allowed || !std::isfinite(*allowed) || *allowed <= 0 || *allowed > p->sila)
                fuzz::violated("allowed force", QString::number(h) + QStringLiteral(" mm"));
            curve.points.append({h, p->sila * (1 - i / 100.0)});
        }
        curve.workJ = press::strokeWork(curve.points);
        const press::PressVerdict v = press::checkCurve(curve, *p);
        if (!std::isfinite(v.utilisationPercent) || v.utilisationPercent <= 0)
            fuzz::violated("utilisation", QString::number(v.utilisationPercent));
        const Outcome<press::Press> again =
            press::pressFromJson(press::pressJson(*p), QStringLiteral("again"));
        if (!again || *again != *p) fuzz::violated("a press written and read back", p->nazev);
    }
    const Outcome<QList<press::Press>> list = press::pressesFromJson(text, QStringLiteral("fuzz.json"));
    if (list)
        for (const press::Press& one : *list)
            if (!press::checkPress(one)) fuzz::violated("an imported press fails its check", one.nazev);
    // The same bytes as a tool steel: accepted only when it passes its check,
    // and then a die of it analyses to finite stresses.
    const Outcome<tools::ToolMaterial> steel = tools::toolMaterialFromJson(text, QStringLiteral("fuzz.json"));
    if (steel) {
        if (!tools::checkToolMaterial(*steel)) fuzz::violated("an accepted steel fails its check", steel->nazev);
        const Outcome<tools::DieVerdict> die = tools::analyseDie({40, 1500, 0, 1, {}, {}, {*steel, *steel}});
        if (die)
            for (const tools::DieLayer& l : die->layers)
                if (!std::isfinite(l.equivalentMPa)) fuzz::violated("a die's stress", steel->nazev);
    }
    return 0;
}
