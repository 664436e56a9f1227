/*
 * Builds one report page on the tool checks of a calculation. It opens with a line of the
 * calculation's facts, then a punch section when both its input and its verdict exist, then a die
 * section. The die section gives the layers, the interference pressures, the stress plot across
 * the radius and the verdict with its reasons. Elements are placed top-down by advancing a running
 * `top`, and every text is limited to the width left between its x and the right edge of the band.
 */
#include "ToolsReport.h"

#include "PressReport.h"
#include "core/NumberText.h"

namespace prolis::out {

namespace {
// A material as its name followed by E, ν and its allowed stress, each in general number format.
QString steel(const tools::ToolMaterial& m) {
    return QStringLiteral("%1 (E %2 MPa, ν %3, dovolené napětí %4 MPa)")
        .arg(m.nazev, formatGeneral(m.eModul), formatGeneral(m.poisson), formatGeneral(m.dovoleneNapeti));
}
} // namespace

Page toolsPage(const proc::Calculation& c, const std::optional<tools::PunchInput>& punchInput,
               const std::optional<tools::PunchVerdict>& punch, const std::optional<tools::DieVerdict>& die) {
    Page page;
    const double left = Margin + 2, full = PageWidth - 2 * Margin - 4;
    double top = Margin + 5;
    const auto text = [&](double x, const QString& t, FontRole font = FontRole::Text) {
        // fitWidth is the room from x to the band's right edge, so a text at left gets the full
        // 186 mm and one at left + 20 gets 166 mm.
        page.texts.append({t, font, x, top, Anchor::Left, {}, full - (x - left)});
    };
    // Each wrapped line (at most 100 characters) takes 5.5 mm of height.
    const auto paragraph = [&](const QString& t) {
        for (const QString& line : wrappedLines(t, 100)) {
            text(left, line);
            top += 5.5;
        }
    };
    text(left, ToolsReportTitle, FontRole::Title);
    top += 12;
    const CalculationFacts f = factsOf(c);
    paragraph(QStringLiteral("%1, %2, %3; %4").arg(f.process, f.material, f.temperature, f.force));
    top += 3;
    // Both the input and the verdict are required; with only one of them the whole punch section
    // is skipped.
    if (punch && punchInput) {
        text(left, QStringLiteral("Průtlačník"), FontRole::Title);
        top += 10;
        paragraph(QStringLiteral("Materiál: ") + steel(punchInput->material));
        paragraph(QStringLiteral(
                      "Průměr %1 mm, volná délka %2 mm, součinitel uložení β = %3, požadovaná bezpečnost %4")
                      .arg(formatGeneral(punchInput->diameter), formatGeneral(punchInput->length),
                           formatGeneral(punchInput->beta), formatGeneral(punchInput->requiredSafety)));
        paragraph(
            QStringLiteral("Tlak na čele %1 MPa, využití %2 %; kritická síla vzpěru %3 kN, bezpečnost %4")
                .arg(formatFixed(punch->pressureMPa, 2), formatFixed(punch->utilisationPercent, 1),
                     formatFixed(punch->bucklingForceKN, 1), formatFixed(punch->bucklingSafety, 2)));
        text(left,
             punch->suitable ? QStringLiteral("Průtlačník vyhoví") : QStringLiteral("Průtlačník nevyhoví"));
        top += 6;
        for (const QString& r : punch->reasons)
            paragraph(r);
        top += 4;
    }
    if (die) {
        text(left, QStringLiteral("Matrice"), FontRole::Title);
        top += 10;
        // die->layers must be non-empty: its first layer gives the inner diameter and bore stress,
        // and its last layer gives the outer diameter.
        const tools::DieLayer& insert = die->layers.first();
        // The bore's radial stress is printed with its sign flipped as a pressure, so a σr of −800
        // MPa shows as 800.
        paragraph(QStringLiteral("Vnitřní průměr %1 mm, tlak %2 MPa, vnější průměr %3 mm")
                      .arg(formatGeneral(insert.dIn), formatFixed(-insert.load.bore.sigmaR, 2),
                           formatGeneral(die->layers.last().dOut)));
        // Index k also reads assemblyPressures and loadPressures, so both must be at least as long
        // as interferencesMm; " (návrh)" is added when the die is proposed.
        if (!die->interferencesMm.isEmpty()) {
            QStringList d, pa, pl;
            for (qsizetype k = 0; k < die->interferencesMm.size(); ++k) {
                d << formatFixed(die->interferencesMm[k], 4);
                pa << formatFixed(die->assemblyPressures[k], 1);
                pl << formatFixed(die->loadPressures[k], 1);
            }
            paragraph(
                QStringLiteral(
                    "Průměrové přesahy %1 mm%2; tlaky v rozhraních po montáži %3 MPa, při zatížení %4 MPa")
                    .arg(d.join(QStringLiteral("; ")), die->proposed ? QStringLiteral(" (návrh)") : QString(),
                         pa.join(QStringLiteral("; ")), pl.join(QStringLiteral("; "))));
        }
        // Layer 0 is labelled as the insert, and layer j ≥ 1 as the j-th ring ("1. objímka" and so
        // on).
        for (qsizetype j = 0; j < die->layers.size(); ++j) {
            const tools::DieLayer& l = die->layers[j];
            paragraph(QStringLiteral("%1 %2–%3 mm: %4; ekvivalentní napětí %5 MPa, využití %6 %")
                          .arg(j == 0 ? QStringLiteral("Vložka") : QStringLiteral("%1. objímka").arg(j),
                               formatFixed(l.dIn, 1), formatFixed(l.dOut, 1), steel(l.material),
                               formatFixed(l.equivalentMPa, 1), formatFixed(l.utilisationPercent, 1)));
        }
        Plot plot;
        plot.left = left;
        plot.top = top + 2;
        plot.width = full;
        plot.height = 75;
        plot.xCaption = QStringLiteral("poloměr r [mm]");
        plot.yCaption = QStringLiteral("napětí [MPa]");
        // Each series pairs s.r[i] with y[i], so every stress list must be at least as long as
        // s.r. The load curves are solid and the assembly curves are dashed.
        const tools::StressCurves s = tools::stressCurves(*die);
        const auto series = [&](const QString& name, const QList<double>& y, bool dashed) {
            PlotSeries p{name, {}, dashed, false};
            for (qsizetype i = 0; i < s.r.size(); ++i)
                p.points.append({s.r[i], y[i]});
            plot.series.append(p);
        };
        series(QStringLiteral("σr při zatížení"), s.sigmaRLoad, false);
        series(QStringLiteral("σt při zatížení"), s.sigmaTLoad, false);
        series(QStringLiteral("σr po montáži"), s.sigmaRAssembly, true);
        series(QStringLiteral("σt po montáži"), s.sigmaTAssembly, true);
        page.plots.append(plot);
        // The verdict line sits 6 mm below the 75 mm plot, which itself starts 2 mm below the last
        // paragraph.
        top += plot.height + 6;
        text(left, die->suitable ? QStringLiteral("Matrice vyhoví") : QStringLiteral("Matrice nevyhoví"));
        top += 6;
        for (const QString& r : die->reasons)
            paragraph(r);
    }
    return page;
}

} // namespace prolis::out
