/*
 * Turns a calculation, its load–stroke curve and an optional press with its verdict into one
 * printable report page, and the curve's points into a CSV file. factsOf reads the forward or
 * backward record of the calculation into display strings, which pressReport then lays out
 * top-down by advancing a running `top` in millimetres. The page has the facts, the plot, the
 * press line, a table of every fifth point and the verdict. wrappedLines breaks the long
 * paragraphs, and verdictLines gives the verdict's headline first and its reasons after.
 * loadStrokeCsv writes every point, not only every fifth.
 */
#include "PressReport.h"

#include "core/Encoding.h"
#include "core/NumberText.h"
#include "domain/BackwardUnit.h"
#include "domain/ForwardUnit.h"

namespace prolis::out {

CalculationFacts factsOf(const proc::Calculation& c) {
    CalculationFacts f;
    // Pairs with an empty value are dropped, so a missing dimension leaves no dangling "name = ":
    // {"D0","30 mm"},{"h0",""} gives "D0 = 30 mm".
    const auto join = [](const QList<std::pair<const char*, QString>>& items) {
        QStringList parts;
        for (const auto& [name, text] : items)
            if (!text.isEmpty()) parts << QStringLiteral("%1 = %2").arg(QLatin1String(name), text);
        return parts.join(QStringLiteral(", "));
    };
    // A process key other than forward or backward sets only the process text, to the key itself;
    // material, temperature, dimensions and force stay empty.
    if (c.process == QLatin1String("forward")) {
        using F = fwd::Field;
        const fwd::Souhrn r = fwd::ForwardUnit::typed(c).record;
        f.material = r[F::Ocel];
        f.temperature = r[F::Teplota] + QStringLiteral(" °C");
        // The cone case is decided by comparing the record's type text with dieTypeName(WithCone);
        // it picks both the process wording and whether the force is taken from F or from Fmax.
        const bool cone = r[F::TypVypoctu] == fwd::dieTypeName(fwd::DieType::WithCone);
        f.process = cone ? QStringLiteral("Dopředné protlačování s redukčním kuželem")
                         : QStringLiteral("Dopředné protlačování bez redukčního kužele");
        f.dimensions = join({{"D0", r[F::D0]},
                             {"h0", r[F::h0]},
                             {"D1", r[F::D1]},
                             {"D2", r[F::D2]},
                             {"D3", r[F::D3]},
                             {"L1", r[F::L1]},
                             {"L3", r[F::L3]}});
        f.force = cone ? QStringLiteral("F = ") + r[F::F] : QStringLiteral("Fmax = ") + r[F::Fmax];
    } else if (c.process == QLatin1String("backward")) {
        using F = bwd::Field;
        const bwd::Souhrn r = bwd::BackwardUnit::typed(c).record;
        f.material = r[F::Ocel];
        f.temperature = r[F::Teplota] + QStringLiteral(" °C");
        f.process = QStringLiteral("Zpětné protlačování");
        // Only b gets " mm" appended here, and only when it is non-empty, so join still drops it;
        // the other values are used as the record holds them.
        f.dimensions = join({{"D0", r[F::D0]},
                             {"h0", r[F::h0]},
                             {"d", r[F::d]},
                             {"H", r[F::H]},
                             {"b", r[F::b].isEmpty() ? QString() : r[F::b] + QStringLiteral(" mm")}});
        f.force = QStringLiteral("F = ") + r[F::F];
    } else {
        f.process = c.process;
    }
    return f;
}

// The connecting-rod and nominal path parts appear only for a crank press. A connecting rod or
// energy of zero or less prints a "not given" wording instead of a number.
QString pressLine(const press::Press& p) {
    QString line = QStringLiteral("%1 (%2), jmenovitá síla %3 kN, zdvih %4 mm")
                       .arg(p.nazev, press::typeName(p.typ), formatGeneral(p.sila), formatGeneral(p.zdvih));
    // p.typ is an int, so it is compared with the enum value cast to int.
    if (p.typ == static_cast<int>(press::PressType::Crank)) {
        line += QStringLiteral(", jmenovitá dráha %1 mm").arg(formatGeneral(p.jmenovitaDraha));
        line += p.ojnice > 0 ? QStringLiteral(", ojnice %1 mm").arg(formatGeneral(p.ojnice))
                             : QStringLiteral(", ojnice neudána");
    }
    line += p.energie > 0 ? QStringLiteral(", energie zdvihu %1 J").arg(formatGeneral(p.energie))
                          : QStringLiteral(", energie neudána");
    return line;
}

// pressReport relies on the headline being first: the suitable or unsuitable text with the
// utilisation to one decimal, then each reason in its own order.
QStringList verdictLines(const press::PressVerdict& v) {
    QStringList lines{QStringLiteral("%1 (využití %2 %)")
                          .arg(v.suitable ? press::VerdictSuitable : press::VerdictUnsuitable,
                               formatFixed(v.utilisationPercent, 1))};
    lines << v.reasons;
    return lines;
}

// Greedy wrapping at single blanks. A word joins the line unless line + blank + word exceeds
// `chars`; with chars = 10, "abc defg hij" gives "abc defg" (8) and "hij", since 8 + 1 + 3 = 12. A
// word longer than `chars` stays whole on its own line, and an empty text gives no lines.
QStringList wrappedLines(const QString& text, int chars) {
    QStringList lines;
    QString line;
    for (const QString& word : text.split(QLatin1Char(' '))) {
        if (!line.isEmpty() && line.size() + 1 + word.size() > chars) {
            lines << line;
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    if (!line.isEmpty()) lines << line;
    return lines;
}

// curve.points must hold at least one point, because the stroke shown is the last point's s.
QList<Page> pressReport(const proc::Calculation& c, const press::LoadStroke& curve,
                        const std::optional<press::Press>& press,
                        const std::optional<press::PressVerdict>& verdict) {
    Page page;
    double top = Margin + 5;
    // The lambda reads `top` by reference, so each element lands at the current height; each block
    // advances `top` after placing its lines.
    const auto text = [&](double x, const QString& t, FontRole font = FontRole::Text, double width = 0) {
        page.texts.append({t, font, x, top, Anchor::Left, {}, width});
    };
    const double left = Margin + 2;
    // The band width is 210 − 2·10 − 4 = 186 mm, starting 2 mm inside the margin.
    const double full = PageWidth - 2 * Margin - 4;
    text(left, PressReportTitle, FontRole::Title);
    top += 12;
    const CalculationFacts f = factsOf(c);
    // The material is held to 120 mm so that a long name is drawn smaller rather than running into
    // the temperature at left + 130.
    text(left, QStringLiteral("Materiál: ") + f.material, FontRole::Text, 120);
    text(left + 130, QStringLiteral("Teplota: ") + f.temperature);
    top += 6;
    text(left, f.process);
    top += 6;
    for (const QString& line : wrappedLines(QStringLiteral("Rozměry: ") + f.dimensions, 95)) {
        text(left, line, FontRole::Text, full);
        top += 6;
    }
    text(left, QStringLiteral("Síla výpočtu: ") + f.force);
    text(left + 80, QStringLiteral("Dráha: %1 mm").arg(formatFixed(curve.points.constLast().s, 2)));
    text(left + 130, QStringLiteral("Práce zdvihu: %1 J").arg(formatFixed(curve.workJ, 1)));
    top += 8;

    Plot plot;
    plot.left = left;
    plot.top = top;
    plot.width = full;
    plot.height = 85;
    plot.xCaption = QStringLiteral("dráha s [mm]");
    plot.yCaption = QStringLiteral("síla F [kN]");
    // The force curve is solid with a dot at each point. The allowed-force series is dashed
    // without dots and takes only the points that have an allowed value.
    PlotSeries force{QStringLiteral("síla tváření"), {}, false, true};
    for (const press::CurvePoint& p : curve.points)
        force.points.append({p.s, p.F});
    plot.series.append(force);
    if (verdict) {
        PlotSeries allowed{QStringLiteral("dovolená síla lisu"), {}, true, false};
        for (const press::CheckedPoint& p : verdict->points)
            if (p.allowed) allowed.points.append({p.s, *p.allowed});
        plot.series.append(allowed);
    }
    page.plots.append(plot);
    top += plot.height + 5;

    if (press) {
        for (const QString& line : wrappedLines(QStringLiteral("Lis: ") + pressLine(*press), 100)) {
            text(left, line, FontRole::Text, full);
            top += 6;
        }
    } else {
        text(left, QStringLiteral("Lis nebyl zvolen."));
        top += 6;
    }
    top += 2;
    // Every fifth point.
    const QList<press::CheckedPoint> points = verdict ? verdict->points : press::pointsOf(curve);
    // These x values are right edges: headings and cells use Anchor::Right, so each column ends at
    // the same x.
    const std::array<double, 5> columns{left + 25, left + 55, left + 90, left + 135, left + 170};
    const std::array<QString, 5> heads{QStringLiteral("s [mm]"), QStringLiteral("h [mm]"),
                                       QStringLiteral("F [kN]"), QStringLiteral("F dovolená [kN]"),
                                       QStringLiteral("využití [%]")};
    for (size_t k = 0; k < heads.size(); ++k)
        page.texts.append({heads[k], FontRole::Text, columns[k], top, Anchor::Right, {}});
    top += 5;
    // The rule's box top is 3.2 mm above the advanced `top`, which puts it 1.8 mm below the
    // headings' top.
    page.rules.append({left, top - 3.2, full});
    top += 1;
    // Indices 0, 5, 10, …: with 12 points the rows are 0, 5 and 10, so the last point appears only
    // when its index is a multiple of five.
    for (qsizetype i = 0; i < points.size(); i += 5) {
        const press::CheckedPoint& p = points[i];
        // Utilisation is computed only when the allowed force is above zero, which avoids dividing
        // by zero: F = 500 with an allowed 800 gives 62.5.
        const std::array<QString, 5> cells{
            formatFixed(p.s, 2), formatFixed(p.h, 2), formatFixed(p.F, 2),
            p.allowed ? formatFixed(*p.allowed, 2) : QStringLiteral("–"),
            p.allowed && *p.allowed > 0 ? formatFixed(p.F / *p.allowed * 100, 1) : QStringLiteral("–")};
        // Right-aligned: each cell ends where its heading ends.
        for (size_t k = 0; k < cells.size(); ++k)
            page.texts.append({cells[k], FontRole::Text, columns[k], top, Anchor::Right, {}});
        top += 4.6;
    }
    top += 4;
    // The headline goes in the title font with 10 mm below it, and the reasons after it are
    // wrapped at 95 characters, 5.5 mm apart.
    if (verdict) {
        const QStringList lines = verdictLines(*verdict);
        text(left, lines.first(), FontRole::Title);
        top += 10;
        for (qsizetype i = 1; i < lines.size(); ++i)
            for (const QString& line : wrappedLines(lines[i], 95)) {
                text(left, line, FontRole::Text, full);
                top += 5.5;
            }
    }
    // The note comes last and only when curve.leftOut is positive; its wording comes from
    // leftOutText.
    if (curve.leftOut > 0) text(left, press::leftOutText(curve.leftOut), FontRole::Text, full);
    return {page};
}

// Every point is written, one line each, ending in CR LF. A point without an allowed force leaves
// the last cell empty, and the whole text is encoded by toCp1250.
QByteArray loadStrokeCsv(const QList<press::CheckedPoint>& points) {
    QString out = QStringLiteral("s [mm];h [mm];F [kN];F dovolená [kN]\r\n");
    for (const press::CheckedPoint& p : points)
        out += QStringLiteral("%1;%2;%3;%4\r\n")
                   .arg(formatGeneral(p.s), formatGeneral(p.h), formatGeneral(p.F),
                        p.allowed ? formatGeneral(*p.allowed) : QString());
    return toCp1250(out);
}

} // namespace prolis::out
