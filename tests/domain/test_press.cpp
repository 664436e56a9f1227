// The load–stroke curve of both processes against closed forms and the
// calculation's own force; a press's allowed force against its crank
// geometry solved independently; the check's verdicts; press files.
#include "domain/BackwardCalc.h"
#include "domain/BackwardUnit.h"
#include "domain/ForwardCalc.h"
#include "domain/ForwardUnit.h"
#include "domain/Press.h"
#include "support/Materials.h"

#include <QTest>
#include <cmath>
#include <numbers>

using namespace prolis;
using namespace prolis::press;

// Registering these types lets QTest data columns carry them: QTest::addColumn and QFETCH need a
// registered metatype for anything beyond Qt's built-in types.
Q_DECLARE_METATYPE(prolis::fwd::Inputs)
Q_DECLARE_METATYPE(prolis::bwd::Inputs)
Q_DECLARE_METATYPE(prolis::press::Press)

namespace {

// A relative comparison scaled by the larger magnitude. The 1e-300 floor keeps the bound positive,
// so two exact zeros still compare equal. Example: near(1000, 1000.0000000005) holds because the
// difference 5e-10 is within 1e-12 × 1000 = 1e-9.
bool near(double a, double b, double rel = 1e-12) {
    return std::abs(a - b) <= rel * std::max({std::abs(a), std::abs(b), 1e-300});
}

// Runs the forward calculation with validity ratios taken from the material's fimax. It then
// attaches a shared copy of the material before erasing the type, because loadStroke evaluates the
// material law again along the curve.
proc::Calculation forwardOf(const Data& m, int equation, int die, const fwd::Inputs& in) {
    fwd::Calculation c = fwd::calculate(m, DataModel(m), EquationKind(equation), fwd::DieType(die), in,
                                        fwd::validityRatios(in, m.fimax));
    c.material = std::make_shared<const Data>(m);
    return fwd::ForwardUnit::erased(c);
}

// The backward counterpart of forwardOf. Friction, reduction and strain are derived from the
// inputs, and the material copy is attached for the same reason.
proc::Calculation backwardOf(const Data& m, int equation, const bwd::Inputs& in) {
    bwd::Entry e = bwd::calculate(m, DataModel(m), EquationKind(equation), in, bwd::meanFriction(in),
                                  bwd::reductionOf(in), bwd::strainOf(in, m.fimax));
    e.material = std::make_shared<const Data>(m);
    return bwd::BackwardUnit::erased(e);
}

// A type 0 press: nominal distance and rod stay 0. An energy of 0 raises no energy reason in
// verdicts, even against 55000 J of work.
Press hydraulic(double force = 2500, double stroke = 400, double energy = 0) {
    return Press{1, QStringLiteral("HL 2500"), 0, force, stroke, 0, 0, energy};
}
// A type 1 press needs a nominal distance. A rod of 0 is accepted ("without a rod"); otherwise it
// must exceed half the stroke.
Press crank(double force, double stroke, double nominal, double rod, double energy = 0) {
    return Press{2, QStringLiteral("LK"), 1, force, stroke, nominal, rod, energy};
}

// The crank angle at height h by bisection on the geometry (independent of
// the closed form the program uses).
double angleByBisection(const Press& p, double h) {
    // Bisection on [0, π] relies on crankHeight growing with the angle there: a height below h
    // moves lo up, otherwise hi comes down. After 200 halvings the interval is narrower than a
    // double can resolve.
    double lo = 0, hi = std::numbers::pi;
    for (int i = 0; i < 200; ++i) {
        const double mid = (lo + hi) / 2;
        (crankHeight(p, mid) < h ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}

} // namespace

class TestPress : public QObject {
    Q_OBJECT
private slots:
    void forwardCurve_data();
    void forwardCurve();
    void backwardCurve_data();
    void backwardCurve();
    void noCurveWithoutNumbers();
    void crankAllowedForce_data();
    void crankAllowedForce();
    void hydraulicAllowedForce();
    void verdicts_data();
    void verdicts();
    void impossiblePresses_data();
    void impossiblePresses();
    void pressFiles_data();
    void pressFiles();
    void exportReadBack();
};

// Equation and die are passed as plain ints and cast to their enums in forwardOf. The inputs are
// texts with decimal commas, as typed by a user.
void TestPress::forwardCurve_data() {
    QTest::addColumn<int>("equation");
    QTest::addColumn<int>("die");
    QTest::addColumn<fwd::Inputs>("in");
    QTest::newRow("cone") << 0 << 0
                          << fwd::Inputs{"30", "100", "40", "40", "20", "50", "5", "60", "0,1", "0,1", "0,1"};
    QTest::newRow("without cone, polynom 3")
        << 1 << 1 << fwd::Inputs{"30", "100", "40", "40", "20", "50", "5", "", "0,1", "0,5", "0,1"};
    QTest::newRow("long container") << 0 << 1 << fwd::Inputs{"30", "100", "40",   "40",  "20", "173,3",
                                                             "5",  "",    "0,12", "0,5", "0,1"};
}

void TestPress::forwardCurve() {
    QFETCH(int, equation);
    QFETCH(int, die);
    QFETCH(fwd::Inputs, in);
    const Data m = test::withPolynom3(test::fullRecord());
    const proc::Calculation c = forwardOf(m, equation, die, in);
    const Outcome<LoadStroke> curve = loadStroke(c);
    QVERIFY2(curve, qPrintable(curve.text()));
    // leftOut 0 means that no point of the curve was dropped. The loop below divides by 50 while
    // running to CurveSteps, so it assumes CurveSteps is 50.
    QCOMPARE(curve->points.size(), CurveSteps + 1);
    QCOMPARE(curve->leftOut, 0);

    const fwd::Calculation typed = fwd::ForwardUnit::typed(c);
    const double d1 = *typed.numbers[fwd::Number::D1], l1 = *typed.numbers[fwd::Number::L1];
    const double f1 = *typed.numbers[fwd::Number::f1], sRo2 = *typed.numbers[fwd::Number::SigmaRo2];
    // The exponent factor the closed form uses for each die: 1.72 for die 0, 4.0 for any other.
    const double k = die == 0 ? 1.72 : 4.0;
    // The diameter in mm gives an area in mm². Multiplied by a stress in MPa that is N, and
    // dividing by 1000 gives kN.
    const double area = d1 * d1 * std::numbers::pi / 4 / 1000;
    for (int i = 0; i <= CurveSteps; ++i) {
        // Stroke positions are evenly spaced from 0 to l1, so the force is largest at s = 0 and
        // falls to area × sRo2 at s = l1.
        const double s = l1 * i / 50;
        QVERIFY2(near(curve->points[i].s, s), qPrintable(QString::number(i)));
        const double expected = area * sRo2 * std::exp(k * f1 * (l1 - s) / d1);
        QVERIFY2(near(curve->points[i].F, expected, 1e-13), qPrintable(QString::number(i)));
    }
    // Compared exactly, not with near: the last position must land on l1 itself, with no rounding
    // left over from the steps.
    QCOMPARE(curve->points.constLast().s, l1);
    // The first point is the calculation's force, to the last digit of its text.
    const auto force = typed.numbers[die == 0 ? fwd::Number::F : fwd::Number::Fmax];
    // The curve's first force must equal the calculation's stored F (cone die) or Fmax (other
    // dies) bit for bit, not just closely.
    QCOMPARE(curve->points.first().F, *force);
    QCOMPARE(formatFixed(curve->points.first().F, 2, 15, u" kN"),
             typed.record[die == 0 ? fwd::Field::F : fwd::Field::Fmax]);
    // The work: the trapezoid rule, close to the integral of the exponential.
    const double integral = area * sRo2 * d1 / (k * f1) * (std::exp(k * f1 * l1 / d1) - 1);
    // kN × mm is J, so the integral is already in joules. The exponential is convex, so each
    // trapezoid's chord lies above the curve and the sum cannot fall below the integral.
    QVERIFY(curve->workJ >= integral); // a convex curve: the chords lie above it
    QVERIFY(near(curve->workJ, integral, 1e-3));
    // The trapezoid sum is recomputed independently from the points, so workJ is checked against
    // its own method and not only against the integral's 1e-3 tolerance.
    double trapezoid = 0;
    for (int i = 1; i <= CurveSteps; ++i)
        trapezoid +=
            (curve->points[i].s - curve->points[i - 1].s) * (curve->points[i].F + curve->points[i - 1].F) / 2;
    QVERIFY(near(curve->workJ, trapezoid));
}

void TestPress::backwardCurve_data() {
    QTest::addColumn<int>("equation");
    QTest::addColumn<bwd::Inputs>("in");
    // The same inputs run under both equation kinds; the third row has a thinner bottom and a
    // larger second friction.
    QTest::newRow("example, polytropa") << 0 << bwd::Inputs{"40", "30", "30", "40", "0,1", "0,05"};
    QTest::newRow("polynom 3") << 1 << bwd::Inputs{"40", "30", "30", "40", "0,1", "0,05"};
    QTest::newRow("thin bottom") << 0 << bwd::Inputs{"40", "10", "20", "12", "0,1", "0,1"};
}

void TestPress::backwardCurve() {
    QFETCH(int, equation);
    QFETCH(bwd::Inputs, in);
    const Data m = test::withPolynom3(test::fullRecord());
    const proc::Calculation c = backwardOf(m, equation, in);
    const Outcome<LoadStroke> curve = loadStroke(c);
    QVERIFY2(curve, qPrintable(curve.text()));
    QCOMPARE(curve->points.size(), CurveSteps + 1);
    // The backward curve starts with no travel and no force; the forming force builds up to F at
    // the end.
    QCOMPARE(curve->points.first().s, 0.0);
    QCOMPARE(curve->points.first().F, 0.0);

    const bwd::Entry e = bwd::BackwardUnit::typed(c);
    const double D0 = *e.numbers[bwd::Number::D0], h0 = *e.numbers[bwd::Number::h0];
    const double d = *e.numbers[bwd::Number::d], f1 = *e.numbers[bwd::Number::f1];
    const double f2str = *e.numbers[bwd::Number::f2str], b = *e.numbers[bwd::Number::b];
    for (int i = 1; i <= CurveSteps; ++i) {
        // The bottom thickness runs linearly from h0 to b. At i = 50 b is used directly, so the
        // last position is exactly h0 − b, which the QCOMPARE below requires. Example: h0 = 40, b
        // = 30, i = 25 gives bi = 40 − 25·10/50 = 35 and phi1 = ln(40/35).
        const double bi = i == 50 ? b : h0 - i * (h0 - b) / 50;
        const double phi1 = std::log(h0 / bi);
        const double phic = phi1 * (1 + d / (4 * (D0 - d)));
        const double sp1 = FlowStress(m, EquationKind(equation), phi1);
        // The mean flow stress between phi1 and phic: the difference in specific work divided by
        // the strain span, scaled by 1000.
        const double sp2 = (SpecificWork(m, phic) - SpecificWork(m, phi1)) * 1000 / (phic - phi1);
        const double punch = (1 + f1 / 3 * D0 / d) * sp1 + (1 + 2 * f2str * bi / (D0 - d)) * sp2;
        // The punch pressure acts on the punch area d²π/4. Dividing by 1000 turns N into kN.
        const double expected = d * d * std::numbers::pi / 4 * punch / 1000;
        QVERIFY2(near(curve->points[i].s, h0 - bi), qPrintable(QString::number(i)));
        QVERIFY2(near(curve->points[i].F, expected, 1e-10), qPrintable(QString::number(i)));
    }
    // The final point must match the stored F exactly and print to the same text as the record's F
    // field.
    QCOMPARE(curve->points.constLast().F, *e.numbers[bwd::Number::F]);
    QCOMPARE(formatFixed(curve->points.constLast().F, 2) + QStringLiteral(" kN"), e.record[bwd::Field::F]);
    QCOMPARE(curve->points.constLast().s, h0 - b);
}

void TestPress::noCurveWithoutNumbers() {
    // A calculation of a file of the first version: texts only.
    proc::Calculation c =
        forwardOf(test::fullRecord(), 0, 1,
                  fwd::Inputs{"30", "100", "40", "40", "20", "50", "5", "", "0,1", "0,5", "0,1"});
    // With the numbers removed only texts remain, and loadStroke refuses with MsgNoNumbers instead
    // of building a curve.
    c.numbers.clear();
    QCOMPARE(loadStroke(c).text(), MsgNoNumbers);
    proc::Calculation b =
        backwardOf(test::fullRecord(), 0, bwd::Inputs{"40", "30", "30", "40", "0,1", "0,05"});
    // A calculation that keeps its numbers but has no material is refused with the same message.
    b.material.reset();
    QCOMPARE(loadStroke(b).text(), MsgNoNumbers);
    // A material whose law cannot be evaluated anywhere on the curve.
    Data broken = test::fullRecord();
    proc::Calculation nothing = backwardOf(broken, 0, bwd::Inputs{"40", "30", "30", "40", "0,1", "0,05"});
    auto material = std::make_shared<Data>(broken);
    material->ppol_a = 0; // no work law
    // Here numbers and material are both present, so the refusal must come from evaluation: not
    // one point can be computed, which gives MsgNoPoint.
    nothing.material = material;
    QCOMPARE(loadStroke(nothing).text(), MsgNoPoint);
}

void TestPress::crankAllowedForce_data() {
    QTest::addColumn<Press>("press");
    // The rows mix long and short rods and one without a rod. 50.5 is just over half of the 100 mm
    // stroke, the shortest rod checkPress accepts.
    QTest::newRow("1600 kN, rod 800") << crank(1600, 200, 6, 800, 20000);
    QTest::newRow("4000 kN, rod 1000") << crank(4000, 250, 8, 1000, 60000);
    QTest::newRow("without a rod") << crank(1000, 100, 5, 0);
    QTest::newRow("short rod") << crank(1000, 100, 30, 50.5);
}

void TestPress::crankAllowedForce() {
    QFETCH(Press, press);
    QVERIFY(checkPress(press));
    // r is the crank radius (half the stroke) and l the rod length.
    const double r = press.zdvih / 2, l = press.ojnice;
    const double alphaN = angleByBisection(press, press.jmenovitaDraha);
    // The lever arm of the crank. With a rod, beta is the rod angle from asin(r/l · sin a); with
    // no rod it reduces to r·sin a.
    const auto arm = [&](double a) {
        if (l == 0) return r * std::sin(a);
        const double beta = std::asin(r / l * std::sin(a));
        return r * std::sin(a + beta) / std::cos(beta);
    };
    // At height 0 the full rated force is allowed exactly; at the nominal distance it is allowed
    // within 1e-9.
    QCOMPARE(*allowedForce(press, 0), press.sila);
    QVERIFY(near(*allowedForce(press, press.jmenovitaDraha), press.sila, 1e-9));
    for (double h : {0.01, 0.5, 1.0, press.jmenovitaDraha / 2, press.jmenovitaDraha * 1.5, 20.0,
                     press.zdvih / 2, press.zdvih * 0.9}) {
        const double alpha = angleByBisection(press, h);
        QVERIFY(near(crankHeight(press, alpha), h, 1e-9));
        QVERIFY(near(leverArm(press, alpha), arm(alpha), 1e-12));
        // The allowed force is the rated force scaled by the ratio of lever arms, capped at the
        // rated force. Example: an arm twice the nominal one allows half the force.
        const double expected = std::min(press.sila, press.sila * arm(alphaN) / arm(alpha));
        QVERIFY2(
            near(*allowedForce(press, h), expected, 1e-9),
            qPrintable(
                QStringLiteral("h %1: %2 against %3").arg(h).arg(*allowedForce(press, h)).arg(expected)));
        // Above the nominal distance the arm is longer, up to where it is longest.
        if (h > press.jmenovitaDraha && h <= press.zdvih / 4) QVERIFY(*allowedForce(press, h) < press.sila);
    }
    // Heights above the stroke or below 0 allow nothing: allowedForce returns no value.
    QVERIFY(!allowedForce(press, press.zdvih * 1.0001));
    QVERIFY(!allowedForce(press, -0.1));
}

void TestPress::hydraulicAllowedForce() {
    const Press p = hydraulic();
    for (double h : {0.0, 1.0, 200.0, 400.0})
        QCOMPARE(allowedForce(p, h), std::optional<double>(2500));
    QVERIFY(!allowedForce(p, 400.5));
}

void TestPress::verdicts_data() {
    QTest::addColumn<Press>("press");
    QTest::addColumn<bool>("suitable");
    QTest::addColumn<QStringList>("reasonStarts");
    // Each row lists the expected reasons in order, as the prefixes they must start with.
    QTest::newRow("hydraulic, enough") << hydraulic() << true << QStringList{};
    QTest::newRow("hydraulic, too weak")
        << hydraulic(1000) << false << QStringList{"Síla 1600,00 kN ve výšce 50,00 mm"};
    QTest::newRow("stroke too short")
        << hydraulic(2500, 40) << false
        << QStringList{"Dráha tváření 50,00 mm je delší než zdvih lisu 40,00 mm."};
    QTest::newRow("energy") << hydraulic(2500, 400, 100) << false
                            << QStringList{"Práce zdvihu 55000,0 J je větší než energie lisu 100,0 J."};
    // With a 40 mm stroke only heights up to 40 are judged. h = 40 is s = 10, where the force is
    // 1600 − 20·10 = 1400 kN, so that is the force named.
    QTest::newRow("everything") << hydraulic(1000, 40, 100)
                                << false
                                // (above the stroke the press allows nothing: the force is judged within it)
                                << QStringList{"Síla 1400,00 kN ve výšce 40,00 mm", "Dráha tváření",
                                               "Práce zdvihu"};
    // A crank rated near the bottom: the start of the stroke, high up, asks most.
    QTest::newRow("crank, high up") << crank(2000, 200, 6, 800) << false
                                    << QStringList{"Síla 1600,00 kN ve výšce 50,00 mm"};
}

void TestPress::verdicts() {
    QFETCH(Press, press);
    QFETCH(bool, suitable);
    QFETCH(QStringList, reasonStarts);
    // A falling curve: 1600 kN at the start, 600 kN at the end of 50 mm.
    LoadStroke curve;
    // Fifty 1 mm steps with the force falling by 20 kN each step: 1600 kN at s = 0 down to 600 kN
    // at s = 50.
    for (int i = 0; i <= 50; ++i)
        curve.points.append({double(i), 1600.0 - 20 * i});
    curve.workJ = strokeWork(curve.points);
    // A straight line makes the trapezoid rule exact: the mean force (1600 + 600)/2 = 1100 kN over
    // 50 mm gives 55000 J.
    QCOMPARE(curve.workJ, 55000.0);
    const PressVerdict v = checkCurve(curve, press);
    QCOMPARE(v.suitable, suitable);
    QCOMPARE(v.reasons.size(), reasonStarts.size());
    for (int i = 0; i < reasonStarts.size(); ++i)
        QVERIFY2(v.reasons[i].startsWith(reasonStarts[i]), qPrintable(v.reasons[i]));
    QCOMPARE(v.travelMm, 50.0);
    QCOMPARE(v.points.size(), 51);
    double most = 0;
    for (const CheckedPoint& p : v.points) {
        // Height is measured back from the end of travel: s = 0 is 50 mm up and s = 50 is the
        // bottom.
        QCOMPARE(p.h, 50.0 - p.s);
        // Points with no allowed force (above the stroke) do not count toward the utilisation.
        if (p.allowed) most = std::max(most, p.F / *p.allowed * 100);
    }
    QCOMPARE(v.utilisationPercent, most);
    // For a hydraulic press covering all 50 mm, the peak is at the start: 1600/2500 gives 64 %.
    if (press.typ == 0 && press.zdvih >= 50) QCOMPARE(v.utilisationPercent, 1600.0 / press.sila * 100);
}

void TestPress::impossiblePresses_data() {
    QTest::addColumn<Press>("press");
    QTest::addColumn<QString>("names");
    // Each row names the field expected in the refusal, in parentheses. The NaN row only requires
    // "sila" to appear somewhere in the text.
    QTest::newRow("force 0") << hydraulic(0) << "(sila)";
    QTest::newRow("stroke negative") << hydraulic(2500, -1) << "(zdvih)";
    QTest::newRow("nominal 0, crank") << crank(1000, 100, 0, 0) << "(jmenovita_draha)";
    QTest::newRow("nominal at the stroke") << crank(1000, 100, 100, 0) << "(jmenovita_draha)";
    // A rod equal to half the stroke is refused: it must be 0 or strictly longer.
    QTest::newRow("rod half the stroke") << crank(1000, 100, 5, 50) << "(ojnice)";
    QTest::newRow("rod negative") << crank(1000, 100, 5, -1) << "(ojnice)";
    QTest::newRow("energy negative") << hydraulic(2500, 400, -1) << "(energie)";
    Press type = hydraulic();
    type.typ = 2;
    QTest::newRow("type 2") << type << "(typ)";
    Press nan = hydraulic();
    nan.sila = std::nan("");
    QTest::newRow("not a number") << nan << "sila";
    Press unnamed = hydraulic();
    unnamed.nazev = QStringLiteral("  ");
    QTest::newRow("no name") << unnamed << "(nazev)";
}

void TestPress::impossiblePresses() {
    QFETCH(Press, press);
    QFETCH(QString, names);
    const Checked c = checkPress(press);
    QVERIFY(!c);
    QVERIFY2(c.text().contains(names), qPrintable(c.text()));
}

void TestPress::pressFiles_data() {
    QTest::addColumn<QByteArray>("text");
    // An empty refusal means the text must be read. Otherwise the message must start with this
    // text.
    QTest::addColumn<QString>("refusal"); // empty: read
    const QByteArray good =
        R"({"nazev": "LK 1600", "typ": 1, "sila": 1600, "zdvih": 200, "jmenovita_draha": 6, "ojnice": 800, "energie": 20000})";
    QTest::newRow("good") << good << QString();
    QTest::newRow("with id")
        << QByteArray(
               R"({"id": 7, "nazev": "H", "typ": 0, "sila": 1, "zdvih": 2, "jmenovita_draha": 0, "ojnice": 0, "energie": 0})")
        << QString();
    QTest::newRow("missing")
        << QByteArray(R"({"nazev": "H", "typ": 0, "sila": 1, "zdvih": 2, "ojnice": 0, "energie": 0})")
        << "Soubor lisu 'f.json': chybí klíč „jmenovita_draha“.";
    QTest::newRow("repeated")
        << QByteArray(
               R"({"nazev": "H", "typ": 0, "sila": 1, "sila": 2, "zdvih": 2, "jmenovita_draha": 0, "ojnice": 0, "energie": 0})")
        << "Soubor lisu 'f.json': klíč „sila“ je zadán vícekrát.";
    QTest::newRow("text for a number")
        << QByteArray(
               R"({"nazev": "H", "typ": 0, "sila": "1", "zdvih": 2, "jmenovita_draha": 0, "ojnice": 0, "energie": 0})")
        << "Soubor lisu 'f.json': klíč „sila“ nemá číselnou hodnotu.";
    QTest::newRow("beyond a double")
        << QByteArray(
               R"({"nazev": "H", "typ": 0, "sila": 1e400, "zdvih": 2, "jmenovita_draha": 0, "ojnice": 0, "energie": 0})")
        << "Soubor lisu 'f.json': klíč „sila“ nemá číselnou hodnotu.";
    QTest::newRow("unknown")
        << QByteArray(
               R"({"nazev": "H", "typ": 0, "sila": 1, "zdvih": 2, "jmenovita_draha": 0, "ojnice": 0, "energie": 0, "x": 1})")
        << "Soubor lisu 'f.json': neznámý klíč „x“.";
    QTest::newRow("fractional type")
        << QByteArray(
               R"({"nazev": "H", "typ": 0.5, "sila": 1, "zdvih": 2, "jmenovita_draha": 0, "ojnice": 0, "energie": 0})")
        << "Soubor lisu 'f.json': klíč „typ“ musí být celé číslo.";
    QTest::newRow("impossible")
        << QByteArray(
               R"({"nazev": "H", "typ": 1, "sila": 1, "zdvih": 200, "jmenovita_draha": 6, "ojnice": 100, "energie": 0})")
        << "Soubor lisu 'f.json': Lis „H“: délka ojnice (ojnice) musí být 0 (neudána) nebo větší než "
           "polovina zdvihu 100 mm, je zde 100.";
    QTest::newRow("an array") << QByteArray("[]") << "Soubor lisu 'f.json': lis není objekt JSON.";
    QTest::newRow("no JSON") << QByteArray("{") << "Soubor lisů 'f.json' není platný JSON";
}

void TestPress::pressFiles() {
    QFETCH(QByteArray, text);
    QFETCH(QString, refusal);
    const Outcome<Press> p = pressFromJson(text, QStringLiteral("f.json"));
    if (refusal.isEmpty()) {
        QVERIFY2(p, qPrintable(p.text()));
        // A press that is read back is written and read again, and must come back equal, so
        // pressJson loses no field.
        QCOMPARE(pressFromJson(pressJson(*p), QStringLiteral("again")).value(), *p);
    } else {
        QVERIFY(!p);
        QVERIFY2(p.text().startsWith(refusal), qPrintable(p.text()));
    }
}

void TestPress::exportReadBack() {
    QList<Press> presses{hydraulic(), crank(1600, 200, 6, 800, 20000),
                         crank(4000.125, 250, 8.5, 1000, 0.1 + 0.2)};
    // Non-ASCII quotes and letters in the name must round-trip unchanged.
    presses[2].nazev = QStringLiteral("LK 4000 „ř“");
    const Outcome<QList<Press>> back = pressesFromJson(pressesJson(presses), QStringLiteral("e.json"));
    QVERIFY2(back, qPrintable(back.text()));
    QCOMPARE(*back, presses);
    QList<Press> twice{hydraulic(), hydraulic()};
    // Two identical presses in one file are refused, and the repeated one is named in the message.
    QCOMPARE(pressesFromJson(pressesJson(twice), QStringLiteral("e.json")).text(),
             QStringLiteral("Soubor lisů 'e.json': lis „HL 2500“ je uveden vícekrát."));
}

// Runs the tests under a QCoreApplication, with no GUI needed.
QTEST_GUILESS_MAIN(TestPress)
#include "test_press.moc"
