/*
 * Handles press records: checks their values, gives a crank press's allowed force along the
 * stroke, checks a load–stroke curve against a press, and reads and writes JSON. checkPress
 * returns at the first failed rule. allowedForce turns a height above bottom dead centre into a
 * crank angle with angleAt, then scales sila by the lever arm at jmenovitaDraha over the arm at
 * that height, capped at sila; a non-crank press gets sila all along. checkCurve takes the end of
 * the curve as bottom dead centre. Every press read from JSON goes through pressOf and so through
 * checkPress.
 */
#include "Press.h"

#include "RowJson.h"
#include "core/NumberText.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace prolis::press {

const QStringList& columnNames() {
    // pressOf reads the numbers by position in this same order after id and nazev, so a reordering
    // here must be matched there.
    static const QStringList names{QStringLiteral("id"),     QStringLiteral("nazev"),
                                   QStringLiteral("typ"),    QStringLiteral("sila"),
                                   QStringLiteral("zdvih"),  QStringLiteral("jmenovita_draha"),
                                   QStringLiteral("ojnice"), QStringLiteral("energie")};
    return names;
}

QString typeName(int typ) {
    // Any typ other than the crank value is named hydraulic; checkPress admits only 0 and 1.
    return typ == static_cast<int>(PressType::Crank) ? QStringLiteral("mechanický klikový")
                                                     : QStringLiteral("hydraulický");
}

namespace {
Refusal impossible(const QString& press, const char* column, const QString& what, double value) {
    // `what` holds "label|condition", split at the first '|'; for example "zdvih|musí být…" puts
    // "zdvih" before the column and the condition after it.
    return refusal(Refusal::Invalid, QStringLiteral("Lis „%1“: %2 (%3) %4, je zde %5.")
                                         .arg(press, what.section(u'|', 0, 0), QString::fromUtf8(column),
                                              what.section(u'|', 1), formatGeneral(value)));
}
} // namespace

Checked checkPress(const Press& p) {
    if (p.nazev.trimmed().isEmpty())
        return refusal(Refusal::Invalid, QStringLiteral("Lis nemá název (nazev)."));
    // A NaN or infinity is refused here, before the range checks below, which use !(x > 0) so that
    // NaN would fail them as well.
    for (const auto& [column, v] : {std::pair{"sila", p.sila},
                                    {"zdvih", p.zdvih},
                                    {"jmenovita_draha", p.jmenovitaDraha},
                                    {"ojnice", p.ojnice},
                                    {"energie", p.energie}})
        if (!std::isfinite(v))
            return refusal(
                Refusal::Invalid,
                QStringLiteral("Lis „%1“: hodnota %2 není číslo.").arg(p.nazev, QString::fromUtf8(column)));
    if (p.typ != 0 && p.typ != 1)
        return refusal(
            Refusal::Invalid,
            QStringLiteral("Lis „%1“: typ (typ) musí být 0 (hydraulický) nebo 1 (mechanický klikový), "
                           "je zde %2.")
                .arg(p.nazev)
                .arg(p.typ));
    if (!(p.sila > 0))
        return impossible(p.nazev, "sila", QStringLiteral("jmenovitá síla|musí být větší než 0 kN"), p.sila);
    if (!(p.zdvih > 0))
        return impossible(p.nazev, "zdvih", QStringLiteral("zdvih|musí být větší než 0 mm"), p.zdvih);
    const bool crank = p.typ == static_cast<int>(PressType::Crank);
    // A crank press needs a rating point strictly above bottom dead centre: at 0 the rating arm is
    // zero, and allowedForce would give 0 kN everywhere except at the dead centres.
    if (crank ? !(p.jmenovitaDraha > 0 && p.jmenovitaDraha < p.zdvih)
              : !(p.jmenovitaDraha >= 0 && p.jmenovitaDraha < p.zdvih))
        return impossible(p.nazev, "jmenovita_draha",
                          crank
                              ? QStringLiteral("jmenovitá dráha|musí být větší než 0 a menší než zdvih %1 mm")
                                    .arg(formatGeneral(p.zdvih))
                              : QStringLiteral("jmenovitá dráha|musí být nejméně 0 a menší než zdvih %1 mm")
                                    .arg(formatGeneral(p.zdvih)),
                          p.jmenovitaDraha);
    // ojnice 0 means no rod; otherwise it must exceed r = zdvih/2, which keeps sin β below 1 and
    // the square roots in armOf and crankHeight real. For example, zdvih 200 needs ojnice above
    // 100.
    if (p.ojnice < 0 || (p.ojnice > 0 && !(p.ojnice > p.zdvih / 2)))
        return impossible(
            p.nazev, "ojnice",
            QStringLiteral("délka ojnice|musí být 0 (neudána) nebo větší než polovina zdvihu %1 mm")
                .arg(formatGeneral(p.zdvih / 2)),
            p.ojnice);
    if (p.energie < 0)
        return impossible(p.nazev, "energie", QStringLiteral("energie zdvihu|nesmí být záporná"), p.energie);
    return Done{};
}

// ---- the crank ---------------------------------------------------------

namespace {
struct Crank {
    // r is half the stroke.
    double r, l; // l = 0: no rod
};
Crank crankOf(const Press& p) {
    return {p.zdvih / 2, p.ojnice};
}
// The lever arm from the crank angle's sine and cosine.
double armOf(const Crank& c, double sinA, double cosA) {
    // Without a rod the arm is r·sin α; with one it is r·sin(α+β)/cos β, where sin β = (r/l)·sin
    // α. For example, with no rod, r 100 and α 90° give an arm of 100.
    if (c.l <= 0) return c.r * sinA;
    const double sinB = c.r / c.l * sinA;
    const double cosB = std::sqrt(1 - sinB * sinB);
    return c.r * (sinA * cosB + cosA * sinB) / cosB;
}
// The crank angle's sine and cosine where the slide stands h above the
// bottom dead centre, 0 <= h <= 2r. From h = r(1 − cos α) + l − √(l² − r²sin²α):
// 1 − cos α = h(2l − h) / (2r(l + r − h)) (without a rod h / r), which keeps
// its digits near the bottom dead centre where the arm is short.
std::pair<double, double> angleAt(const Crank& c, double h) {
    // Clamping to [0, 2] absorbs rounding at the ends. sin α is taken non-negative, so the angle
    // is the one in [0, π]. For example, with no rod, r 100 and h 50 give 1 − cos α = 0.5, sin α ≈
    // 0.866 and α = 60°.
    const double oneMinusCos = c.l <= 0 ? h / c.r : h * (2 * c.l - h) / (2 * c.r * (c.l + c.r - h));
    const double omc = std::clamp(oneMinusCos, 0.0, 2.0);
    return {std::sqrt(omc * (2 - omc)), 1 - omc};
}
} // namespace

double crankHeight(const Press& p, double alpha) {
    // The forward formula that angleAt inverts over 0 ≤ α ≤ π.
    const Crank c = crankOf(p);
    const double base = c.r * (1 - std::cos(alpha));
    if (c.l <= 0) return base;
    const double s = c.r * std::sin(alpha);
    return base + c.l - std::sqrt(c.l * c.l - s * s);
}

double leverArm(const Press& p, double alpha) {
    return armOf(crankOf(p), std::sin(alpha), std::cos(alpha));
}

std::optional<double> allowedForce(const Press& p, double h) {
    // !(h >= 0) also rejects NaN; a height outside [0, zdvih] has no allowed force.
    if (!(h >= 0) || h > p.zdvih) return std::nullopt;
    if (p.typ != static_cast<int>(PressType::Crank)) return p.sila;
    const Crank c = crankOf(p);
    const auto [sinA, cosA] = angleAt(c, h);
    const double arm = armOf(c, sinA, cosA);
    // At h = 0, and at h = zdvih with a rod, the arm is zero, so sila is returned instead of
    // dividing by zero.
    if (!(arm > 0)) return p.sila; // at a dead centre the crank bears any force the frame does
    const auto [sinN, cosN] = angleAt(c, p.jmenovitaDraha);
    // For example, with no rod, r 100, sila 1000 and jmenovitaDraha 10, the rating arm is ≈43.6.
    // At h 50 the arm is ≈86.6, giving ≈503 kN; at h 5 the arm is ≈31.2, and the ratio above 1 is
    // capped to 1000.
    return std::min(p.sila, p.sila * armOf(c, sinN, cosN) / arm);
}

// ---- the check ---------------------------------------------------------

QList<CheckedPoint> pointsOf(const LoadStroke& curve) {
    QList<CheckedPoint> points;
    points.reserve(curve.points.size());
    // The last point's travel is taken as bottom dead centre, so h counts back from the end of the
    // curve; allowed is left empty for checkCurve to fill.
    const double travel = curve.points.isEmpty() ? 0 : curve.points.constLast().s;
    for (const CurvePoint& c : curve.points)
        points.append({c.s, travel - c.s, c.F, std::nullopt});
    return points;
}

PressVerdict checkCurve(const LoadStroke& curve, const Press& press) {
    PressVerdict v;
    v.workJ = curve.workJ;
    v.travelMm = curve.points.isEmpty() ? 0 : curve.points.constLast().s;
    v.points = pointsOf(curve);
    for (qsizetype i = 0; i < v.points.size(); ++i) {
        CheckedPoint& point = v.points[i];
        // A point whose height lies outside the stroke gets no allowed force and takes no part in
        // the utilisation.
        point.allowed = allowedForce(press, point.h);
        if (!point.allowed) continue;
        const double share = point.F / *point.allowed * 100;
        // The first evaluated point is taken while worst is still negative; after that only a
        // higher share replaces it.
        if (v.worst < 0 || share > v.utilisationPercent) {
            v.utilisationPercent = share;
            v.worst = static_cast<int>(i);
        }
    }
    // Only a share above 100 % is a reason; exactly 100 % passes.
    if (v.utilisationPercent > 100) {
        const CheckedPoint& w = v.points[v.worst];
        v.reasons << QStringLiteral("Síla %1 kN ve výšce %2 mm nad dolní úvratí (dráha %3 mm) je větší než "
                                    "dovolená síla lisu %4 kN: využití %5 %.")
                         .arg(formatFixed(w.F, 2), formatFixed(w.h, 2), formatFixed(w.s, 2),
                              formatFixed(*w.allowed, 2), formatFixed(v.utilisationPercent, 1));
    }
    if (v.travelMm > press.zdvih)
        v.reasons << QStringLiteral("Dráha tváření %1 mm je delší než zdvih lisu %2 mm.")
                         .arg(formatFixed(v.travelMm, 2), formatFixed(press.zdvih, 2));
    // energie 0 means not given, so the work is compared only when it is positive.
    if (press.energie > 0 && v.workJ > press.energie)
        v.reasons << QStringLiteral("Práce zdvihu %1 J je větší než energie lisu %2 J.")
                         .arg(formatFixed(v.workJ, 1), formatFixed(press.energie, 1));
    v.suitable = v.reasons.isEmpty();
    return v;
}

// ---- files -------------------------------------------------------------

namespace {
Outcome<Press> pressOf(const json::Document& doc, const json::Node& object, const QString& where) {
    // The failing row's refusal is returned unchanged; the "lis" label and `where` are passed in
    // for its text.
    const Outcome<rows::Row> r =
        rows::row(doc, object, columnNames(), {QStringLiteral("typ")}, where, QStringLiteral("lis"));
    if (!r) return r.refusal();
    const QList<double>& v = r->numbers;
    // typ is read as a double and truncated to int, so 1.7 becomes 1 before checkPress sees it.
    const Press p{r->id, r->nazev, static_cast<int>(v[0]), v[1], v[2], v[3], v[4], v[5]};
    // The refusal is prefixed with `where`, which names the file, or the file and the item.
    if (const Checked ok = checkPress(p); !ok)
        return refusal(Refusal::Invalid, QStringLiteral("%1: %2").arg(where, ok.text()));
    return p;
}

void writePress(JsonWriter& w, const Press& p) {
    // Keys are written in the order of columnNames, with id and typ as integers.
    w.beginObject();
    w.key(QLatin1StringView("id"));
    w.integer(p.id);
    w.member(QLatin1StringView("nazev"), p.nazev);
    w.key(QLatin1StringView("typ"));
    w.integer(p.typ);
    for (const auto& [key, v] : {std::pair{"sila", p.sila},
                                 {"zdvih", p.zdvih},
                                 {"jmenovita_draha", p.jmenovitaDraha},
                                 {"ojnice", p.ojnice},
                                 {"energie", p.energie}}) {
        w.member(QLatin1StringView(key), v);
    }
    w.endObject();
}
} // namespace

Outcome<Press> pressFromJson(const QByteArray& text, const QString& source) {
    json::Document doc;
    if (const Checked ok = rows::parse(doc, text, QStringLiteral("Soubor lisů"), source); !ok)
        return ok.refusal();
    return pressOf(doc, doc.root(), QStringLiteral("Soubor lisu '%1'").arg(source));
}

Outcome<QList<Press>> pressesFromJson(const QByteArray& text, const QString& source) {
    json::Document doc;
    if (const Checked ok = rows::parse(doc, text, QStringLiteral("Soubor lisů"), source); !ok)
        return ok.refusal();
    // Each item is read with pressOf; the key lambda gives nazev, which fills the repeated-press
    // message.
    return rows::array<Press>(
        doc, QStringLiteral("Soubor lisů '%1'").arg(source),
        QStringLiteral("Soubor lisů '%1': lis „%2“ je uveden vícekrát.").arg(source),
        [&](const json::Node& item, const QString& where) { return pressOf(doc, item, where); },
        [](const Press& p) { return p.nazev; });
}

QByteArray pressJson(const Press& p) {
    QByteArray out;
    JsonWriter w(out, true);
    writePress(w, p);
    w.finish();
    return out;
}

QByteArray pressesJson(const QList<Press>& presses) {
    QByteArray out;
    JsonWriter w(out, true);
    // Every press goes through the same writePress as pressJson, so the two formats hold identical
    // objects.
    w.beginArray(false);
    for (const Press& p : presses)
        writePress(w, p);
    w.endArray();
    w.finish();
    return out;
}

} // namespace prolis::press
