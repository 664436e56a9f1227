// Constants from measured flow curves: the points files, exact curves of each
// form recovered, and the quality judged through the flow-stress model.
#include "core/Encoding.h"
#include "domain/CurveFit.h"

#include <QtTest>
#include <cmath>

using namespace prolis;
using namespace prolis::fit;

namespace {
QList<Point> sampled(const std::function<double(double)>& f, double from, double to, int n) {
    QList<Point> points;
    for (int i = 0; i < n; ++i) {
        // The points are spaced evenly with both ends included. For example, from 0.05 to 1.4 with
        // n = 60 gives a step of 1.35/59. Every call here passes n of at least 2, so n − 1 is
        // never zero.
        const double phi = from + (to - from) * i / (n - 1);
        points.append({phi, f(phi)});
    }
    return points;
}

bool near(double value, double expected, double relative = 1e-9) {
    // The tolerance is relative for expected values above 1 in size and absolute below that. For
    // example, an expected 0 with 1e-6 accepts any value within 1e-6.
    return std::fabs(value - expected) <= relative * std::max(1.0, std::fabs(expected));
}

// Every fit of points that can be fitted (at least two).
Fits fitted(const QList<Point>& points, const Options& options) {
    const Outcome<Fits> r = fitAll(points, options);
    // qFatal stops the whole test run with the refusal text, so fitted is only used on points
    // every test expects to be fitted.
    if (!r) qFatal("not fitted: %s", qPrintable(r.text()));
    return *r;
}
} // namespace

class TestCurveFit : public QObject {
    Q_OBJECT
private slots:
    void files_data();
    void files();
    void refusals_data();
    void refusals();
    void exactPolytropa_data();
    void exactPolytropa();
    void exactPolynomials();
    void exactRational();
    void workLaws();
    void noisyCurve();
    void certifiedPolynomials_data();
    void certifiedPolynomials();
    void laboratoryCurves_data();
    void laboratoryCurves();
    void yieldDrop();
    void flatCurve();
    void exponentAtItsLowestBound();
    void offsetOnlyWhereThePointsDecideIt();
    void denominatorWithoutAZero();
    void deviationsAsMeasured_data();
    void deviationsAsMeasured();
    void notConverged();
};

void TestCurveFit::files_data() {
    QTest::addColumn<QByteArray>("file");
    // Every row encodes the same three points (0.1, 650), (0.2, 700), (0.3, 730), each in a
    // different layout, encoding or line ending.
    QTest::newRow("tab, point") << QByteArray("0.1\t650\n0.2\t700\n0.3\t730\n");
    QTest::newRow("semicolon, comma, header")
        << QByteArray("phi;sigma [MPa]\r\n0,1;650\r\n0,2;700\r\n0,3;730\r\n");
    QTest::newRow("blanks, comments")
        << QByteArray("# měření 12\n  0.1   650 # první\n\n0.2 700\n0.3    730\n");
    QTest::newRow("Windows-1250 header") << QByteArray("P\xf8"
                                                       "etvo\xf8"
                                                       "en\xed;Nap\xeat\xed\n0,1;650\n0,2;700\n0,3;730");
    // These points are listed out of order, and files still expects 0.1 first and 0.3 last, so
    // readPoints returns them sorted by φ.
    QTest::newRow("UTF-8 mark") << QByteArray("\xef\xbb\xbf"
                                              "0,1 650\n0,3 730\n0,2 700\n");
    // An exact repeat of a point is accepted and counted once, which leaves three points. The same
    // φ with another σ is refused in refusals_data.
    QTest::newRow("a point twice") << QByteArray("0.1 650\n0.2 700\n0.2 700\n0.3 730\n");
    QTest::newRow("CR line ends") << QByteArray("phi;sigma\r0,1;650\r0,2;700\r0,3;730\r");
    QTest::newRow("CR, LF and CR LF mixed") << QByteArray("0.1 650\r\n0.2 700\r0.3 730\n");
}

void TestCurveFit::files() {
    QFETCH(QByteArray, file);
    const Outcome<QList<Point>> r = readPoints(file);
    // An empty text means no refusal, which must hold before r is dereferenced below.
    QCOMPARE(r.text(), QString());
    QCOMPARE(r->size(), 3);
    QCOMPARE(r->at(0).phi, 0.1);
    QCOMPARE(r->at(1).sigma, 700.0);
    QCOMPARE(r->at(2).phi, 0.3);
}

void TestCurveFit::refusals_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("refusal");
    // Each refusal names the line it comes from, counted from 1 and including header, comment and
    // blank lines, as the "one point" row shows with its leading blank line.
    QTest::newRow("phi 0") << QByteArray("0.1 650\n0 600\n") << "Řádek 2: φ musí být větší než 0.";
    QTest::newRow("negative phi") << QByteArray("-0.1 650\n") << "Řádek 1: φ musí být větší než 0.";
    QTest::newRow("two sigmas at one phi")
        << QByteArray("0.1 650\n0.2 700\n0.2 710\n") << "Řádek 3: při φ = 0.2 je už jiné σp (řádek 2).";
    QTest::newRow("three numbers") << QByteArray("0.1 650\n0.2 700 3\n")
                                   << "Řádek 2: očekávána dvě čísla (φ a σp), je zde „0.2 700 3“.";
    QTest::newRow("not a number") << QByteArray("0.1 650\n0.2 abc\n")
                                  << "Řádek 2: očekávána dvě čísla (φ a σp), je zde „0.2 abc“.";
    QTest::newRow("beyond double") << QByteArray("0.1 650\n0.2 1e999\n")
                                   << "Řádek 2: očekávána dvě čísla (φ a σp), je zde „0.2 1e999“.";
    QTest::newRow("mixed marks") << QByteArray("0,1;650\n0.2;700\n")
                                 << "Řádek 2: desetinná čárka i tečka v jednom souboru.";
    QTest::newRow("no points") << QByteArray("# nic\n") << "Soubor neobsahuje žádný bod.";
    QTest::newRow("sigma 0") << QByteArray("0.1 650\n0.2 0\n") << "Řádek 2: σp musí být větší než 0.";
    QTest::newRow("negative sigma") << QByteArray("0.1 -650\n") << "Řádek 1: σp musí být větší než 0.";
    // Seven copies of one point count as a single distinct φ, so the file is refused even though
    // no line is wrong on its own.
    QTest::newRow("seven identical points")
        << QByteArray("x y\n0.1 650\n0.1 650\n0.1 650\n0.1 650\n0.1 650\n0.1 650\n0.1 650\n")
        << "Všech 7 bodů je stejných (řádek 2); pro proložení jsou potřeba alespoň 2 body s různým φ.";
    QTest::newRow("one point")
        << QByteArray("\n0.1 650\n")
        << "Soubor obsahuje jen jeden bod (řádek 2); pro proložení jsou potřeba alespoň 2 "
           "body s různým φ.";
    // The length is given explicitly because the data holds zero bytes and would otherwise end at
    // the first one. UTF-16 is recognised both with the mark and, in the next row, without it.
    QTest::newRow("UTF-16 with its mark")
        << QByteArray("\xff\xfe"
                      "0\0.\0"
                      "1\0 \0"
                      "6\0"
                      "5\0"
                      "0\0\n\0",
                      18)
        << "Soubor je v kódování UTF-16; uložte jej jako UTF-8 nebo Windows-1250.";
    QTest::newRow("UTF-16 without a mark")
        << QByteArray("0\0.\0"
                      "1\0 \0"
                      "6\0"
                      "5\0"
                      "0\0\n\0",
                      16)
        << "Soubor je v kódování UTF-16; uložte jej jako UTF-8 nebo Windows-1250.";
    QTest::newRow("NUL on line 3, CR ends") << QByteArray("0.1 650\r0.2 700\r0.3 7\0"
                                                          "30\r",
                                                          23)
                                            << "Řádek 3: obsahuje nulový bajt (NUL), soubor není text.";
    // A file one byte larger than MaxPointsFileSize is refused on its size alone.
    QTest::newRow("over 10 MiB") << QByteArray(MaxPointsFileSize + 1, ' ') << "Soubor je větší než 10 MiB.";
}

void TestCurveFit::refusals() {
    QFETCH(QByteArray, file);
    QFETCH(QString, refusal);
    QCOMPARE(readPoints(file).text(), refusal);
}

void TestCurveFit::exactPolytropa_data() {
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("c");
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::newRow("Hollomon") << 800.0 << 0.2 << 0.0 << 0.05 << 1.4;
    QTest::newRow("with c") << 600.0 << 0.5 << 120.0 << 0.05 << 1.4;
    QTest::newRow("small strains") << 950.0 << 0.15 << 0.0 << 1e-3 << 2.0;
}

void TestCurveFit::exactPolytropa() {
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(double, c);
    QFETCH(double, from);
    QFETCH(double, to);
    // The curve a·φ^b + c is sampled with no noise at 60 points, so the fit should recover the
    // constants to about the tolerances checked below.
    const QList<Point> points = sampled([&](double x) { return a * std::pow(x, b) + c; }, from, to, 60);
    const Fits r = fitted(points, {});
    const Data d = r.constants();
    QVERIFY2(near(d.pol_a, a, 1e-7) && near(d.pol_b, b, 1e-7) && near(d.pol_c, c, 1e-6),
             qPrintable(QStringLiteral("%1 %2 %3")
                            .arg(d.pol_a, 0, 'g', 17)
                            .arg(d.pol_b, 0, 'g', 17)
                            .arg(d.pol_c, 0, 'g', 17)));
    const Fit& p = r.of(FitKind::Polytropa);
    // Empty notes mean no bound of the Polytropa was met for these curves.
    QVERIFY(p.made() && p.notes.isEmpty());
    QVERIFY(p.quality.r2 > 1 - 1e-12);
    QCOMPARE(p.quality.phiMin, from);
    QCOMPARE(p.quality.phiMax, to);
    // With no phiMax option, fimax is the largest measured φ.
    QCOMPARE(d.fimax, to);
    // The work law of the same curve, exactly.
    QVERIFY(near(d.ppol_a, d.pol_a / (d.pol_b + 1) / 1000, 1e-15));
    QCOMPARE(d.ppol_b, d.pol_b + 1);
    // c = 0 when asked for.
    Options zero;
    zero.polytropaC = false;
    // With polytropaC off, c is fixed at exactly 0 and is not fitted.
    QCOMPARE(fitted(points, zero).constants().pol_c, 0.0);
}

void TestCurveFit::exactPolynomials() {
    // Coefficients are listed from the constant term up, the same order poly sums them in and pn3
    // and pn5 store them in.
    const std::array<double, 4> p3{500, 300, -100, 20};
    const std::array<double, 6> p5{450, 500, -400, 250, -80, 10};
    const auto poly = [](const auto& c, double x) {
        double s = 0;
        for (size_t i = 0; i < c.size(); ++i)
            s += c[i] * std::pow(x, static_cast<double>(i));
        return s;
    };
    const Fits r3 = fitted(sampled([&](double x) { return poly(p3, x); }, 0.01, 1.5, 40), {});
    for (size_t i = 0; i < 4; ++i)
        QVERIFY2(near(r3.constants().pn3[i], p3[i], 1e-9),
                 qPrintable(QString::number(r3.constants().pn3[i], 'g', 17)));
    const Quality& q3 = r3.of(FitKind::Polynom3).quality;
    QVERIFY(q3.r2 > 1 - 1e-12 && q3.maxDeviation < 1e-8);
    const Fits r5 = fitted(sampled([&](double x) { return poly(p5, x); }, 0.01, 1.5, 40), {});
    for (size_t i = 0; i < 6; ++i)
        QVERIFY2(near(r5.constants().pn5[i], p5[i], 1e-8),
                 qPrintable(QString::number(r5.constants().pn5[i], 'g', 17)));
    // Too few points for an equation: not fitted, with the reason; the others are.
    const Fits few = fitted(sampled([&](double x) { return poly(p3, x); }, 0.1, 1, 5), {});
    QVERIFY(few.of(FitKind::Polynom3).made());
    QCOMPARE(few.of(FitKind::Polynom5).status, FitStatus::TooFewPoints);
    QCOMPARE(few.of(FitKind::Polynom5).reason, QStringLiteral("potřebuje alespoň 6 bodů, křivka má jen 5."));
    QCOMPARE(few.constants().pn5[0], 0.0);
}

void TestCurveFit::exactRational() {
    // F of degree 5 over a constant D = √(4000/π): σ = F.
    const std::array<double, 6> f{300, 1400, -3000, 4500, -3800, 1700};
    const auto curve = [&](double x) {
        double s = 0;
        for (size_t i = 0; i < f.size(); ++i)
            s += f[i] * std::pow(x, static_cast<double>(i));
        return s;
    };
    const Fits r = fitted(sampled(curve, 0.02, 1.2, 50), {});
    for (size_t i = 0; i < 6; ++i)
        QVERIFY2(near(r.constants().rlff[i], f[i], 1e-8),
                 qPrintable(QString::number(r.constants().rlff[i], 'g', 17)));
    // The constant D must come out as √(4000/π) to within 1e-15.
    QVERIFY(near(r.constants().rlfd[0], std::sqrt(4000 / M_PI), 1e-15));
    QVERIFY(r.of(FitKind::Racionalni).quality.r2 > 1 - 1e-12);
    // A D of degree 1 never has a zero in the range.
    Options linearD;
    linearD.dDegree = 1;
    linearD.fDegree = 2;
    // The curve 500(1 + x)/(1 + 0.3x)² is rational in form but has no exact counterpart at these
    // degrees, so a high R² is required rather than exact constants.
    const Fits rd = fitted(
        sampled([](double x) { return 500 * (1 + x) / std::pow(1 + 0.3 * x, 2); }, 0.02, 1.2, 50), linearD);
    QVERIFY(rd.of(FitKind::Racionalni).made());
    // The values x = 0.012, 0.024 … 1.2 sample the fitted range; D0 + D1·x must differ from zero
    // at each of them.
    for (int k = 1; k <= 100; ++k) {
        const double x = 1.2 * k / 100;
        QVERIFY(rd.constants().rlfd[0] + rd.constants().rlfd[1] * x != 0);
    }
    const double r2 = rd.of(FitKind::Racionalni).quality.r2;
    QVERIFY2(r2 > 0.999, qPrintable(QString::number(r2)));
}

void TestCurveFit::workLaws() {
    // The polynomial work law against the integral of a Hollomon curve.
    const Fits r = fitted(sampled([](double x) { return 800 * std::pow(x, 0.2); }, 0.02, 1.4, 100), {});
    const Fit& w = r.of(FitKind::WorkPolynom);
    QVERIFY(w.made());
    QCOMPARE(w.unit(), QStringLiteral("J/mm^3"));
    const Data d = r.constants();
    // The test expects ppn[1] to be exactly 0 and ppn[0] nonzero.
    QCOMPARE(d.ppn[1], 0.0);
    QVERIFY(d.ppn[0] != 0);
    QVERIFY2(w.quality.r2 > 0.9999, qPrintable(QString::number(w.quality.r2)));
    // Started from the fitted Polytropa, the work is that of the curve.
    const double exact = 800 * std::pow(1.4, 1.2) / 1.2 / 1000;
    QVERIFY2(std::fabs(SpecificWork(d, 1.4) - exact) / exact < 1e-3,
             qPrintable(QString::number(SpecificWork(d, 1.4))));
}

void TestCurveFit::noisyCurve() {
    // Measurement noise: the fit is the curve's, R² below 1 but high.
    QList<Point> points = sampled([](double x) { return 800 * std::pow(x, 0.2); }, 0.05, 1.4, 200);
    for (qsizetype i = 0; i < points.size(); ++i)
        points[i].sigma += ((i * 7919) % 11 - 5) * 0.8;
    const Fits r = fitted(points, {});
    QVERIFY(near(r.constants().pol_a, 800, 5e-3) && near(r.constants().pol_b, 0.2, 2e-2));
    const Quality& q = r.of(FitKind::Polytropa).quality;
    QVERIFY(q.r2 > 0.99 && q.r2 < 1);
    // A largest deviation between 1 and 10 MPa agrees with noise of at most ±4 around a fitted
    // curve.
    QVERIFY(q.maxDeviation > 1 && q.maxDeviation < 10);
}

void TestCurveFit::certifiedPolynomials_data() {
    // Degree-5 problems of the NIST statistical reference datasets for
    // linear least squares (Wampler 1 to 3: x = 0 … 20), with their certified
    // coefficients.
    QTest::addColumn<QList<double>>("y");
    QTest::addColumn<QList<double>>("certified");
    QList<double> w1, w2;
    for (int x = 0; x <= 20; ++x) {
        double s1 = 0, s2 = 0;
        for (int k = 0; k <= 5; ++k) {
            // At x = 2, Wampler1 is 1 + 2 + 4 + 8 + 16 + 32 = 63, and Wampler2 weights the k-th
            // power by 10^-k.
            s1 += std::pow(x, k);
            s2 += std::pow(x, k) * std::pow(10.0, -k);
        }
        w1 << s1;
        w2 << s2;
    }
    QTest::newRow("Wampler1") << w1 << QList<double>{1, 1, 1, 1, 1, 1};
    QTest::newRow("Wampler2") << w2 << QList<double>{1, 0.1, 0.01, 0.001, 1e-4, 1e-5};
    QTest::newRow("Wampler3") << QList<double>{760,    -2042,  2111,    -1684,   3888,    1858,    11379,
                                               17560,  39287,  64382,   113159,  175108,  273291,  400186,
                                               581243, 811568, 1121004, 1506550, 2002767, 2611612, 3369180}
                              << QList<double>{1, 1, 1, 1, 1, 1};
}

void TestCurveFit::certifiedPolynomials() {
    QFETCH(QList<double>, y);
    QFETCH(QList<double>, certified);
    QList<double> x;
    for (int i = 0; i <= 20; ++i)
        x << i;
    // The x values are the integers 0 to 20. The test expects six coefficients back, c0 to c5,
    // each within a relative 1e-8 of the certified value.
    const std::optional<std::vector<double>> c = powerFit(x, y, 0, 6);
    QVERIFY(c);
    for (int j = 0; j < 6; ++j)
        QVERIFY2(std::fabs((*c)[j] - certified[j]) <= 1e-8 * std::fabs(certified[j]),
                 qPrintable(QStringLiteral("c%1 = %2").arg(j).arg((*c)[j], 0, 'g', 17)));
}

void TestCurveFit::laboratoryCurves_data() {
    // Curves a laboratory produces: which fits are made, and that nothing
    // any fit gives is not finite, the Polytropa within its bounds.
    QTest::addColumn<QList<Point>>("points");
    // Each letter stands for the fit at the same position in the fits list, as laboratoryCurves
    // spells out with "P35RW".
    QTest::addColumn<QString>("made"); // P, 3, 5, R, W for the fits made
    QTest::addColumn<QString>("polytropaReason");
    const QString rising =
        QStringLiteral("naměřené σp s rostoucím φ neroste (exponent b by byl nejvýše 0,0001), "
                       "Polytropa a·φ^b + c s a > 0 a b > 0 křivku nepopíše.");
    // The stress falls as φ rises, so the Polytropa is refused with the reason in rising while the
    // polynomials, the rational fit and the work law are made.
    QTest::newRow("falling 100/φ") << sampled([](double x) { return 100 / x; }, 0.1, 1.6, 16) << "35RW"
                                   << rising;
    // The stresses are about 1e307 to 2.6e307. The test expects every fit but the rational one to
    // be made here, with all results finite.
    QTest::newRow("stresses near the largest double")
        << sampled([](double x) { return 1e307 * (1 + x); }, 0.1, 1.6, 16) << "P35W" << QString();
    // The first φ is the smallest positive double. Five points allow the Polytropa and the cubic,
    // but not the degree-5 polynomial.
    QList<Point> tiny{{4.9406564584124654e-324, 500}, {1e-300, 510}, {0.1, 600}, {0.5, 700}, {1, 750}};
    QTest::newRow("φ near the smallest double") << tiny << "P3" << QString();
    // Two points are enough only for the Polytropa.
    QTest::newRow("two points") << QList<Point>{{0.1, 500}, {0.5, 700}} << "P" << QString();
    // The stress 200φ² + 100 rises faster than a power of 1 at most, yet the Polytropa is still
    // made and its b must stay at or below 1 (checked in laboratoryCurves).
    QTest::newRow("steep, b would exceed 1")
        << sampled([](double x) { return 200 * x * x + 100; }, 0.05, 1.5, 30) << "P35RW" << QString();
}

void TestCurveFit::laboratoryCurves() {
    QFETCH(QList<Point>, points);
    QFETCH(QString, made);
    QFETCH(QString, polytropaReason);
    const Fits r = fitted(points, {});
    QString got;
    const QString letters = QStringLiteral("P35RW");
    // letters[i] relies on the fits list being in the order P, 3, 5, R, W. A fit that was made
    // must have finite quality figures, and one that was not made must give a reason and no laws.
    for (int i = 0; i < r.fits.size(); ++i) {
        const Fit& f = r.fits[i];
        if (f.made()) {
            got += letters[i];
            for (double v : {f.quality.r2, f.quality.maxDeviation, f.quality.maxDeviationPercent})
                QVERIFY2(std::isfinite(v), qPrintable(f.caption()));
        } else {
            QVERIFY2(!f.reason.isEmpty() && f.laws.isEmpty(), qPrintable(f.caption()));
        }
        // The law values of every fit must be finite, whether or not the fit was made.
        for (const Law& law : f.laws)
            for (double v : law.values)
                QVERIFY2(std::isfinite(v), qPrintable(f.caption()));
    }
    QCOMPARE(got, made);
    const Fit& p = r.of(FitKind::Polytropa);
    if (!p.made()) QCOMPARE(p.reason, polytropaReason);
    const Data d = r.constants();
    if (p.made())
        QVERIFY2(d.pol_a > 0 && d.pol_b > 0 && d.pol_b <= 1 && d.pol_c >= 0, qPrintable(p.notes.join(';')));
    // The work at the first measured φ must be positive whenever the work fit is made.
    if (made.contains('W')) QVERIFY(SpecificWork(d, points.first().phi) > 0);
}

void TestCurveFit::yieldDrop() {
    // A yield drop at the start: the Polytropa stays physical (a > 0,
    // 0 < b ≤ 1, c ≥ 0) and says which bound it met; the work starts from it
    // and every measured work is positive.
    const QList<Point> points{{0.01, 300}, {0.011, 250}, {0.1, 500}, {0.2, 560},
                              {0.4, 620},  {0.8, 690},   {1.2, 730}};
    const Fits r = fitted(points, {});
    const Fit& p = r.of(FitKind::Polytropa);
    QVERIFY(p.made());
    const Data d = r.constants();
    QVERIFY2(d.pol_a > 0 && d.pol_a < 5000 && d.pol_b > 0 && d.pol_b <= 1 && d.pol_c >= 0,
             qPrintable(QStringLiteral("%1 %2 %3").arg(d.pol_a).arg(d.pol_b).arg(d.pol_c)));
    // The drop from 300 to 250 MPa pulls c below zero, so c is held at its lower bound and only
    // that one note is given.
    QCOMPARE(p.notes, QStringList{QStringLiteral("c = 0 (dolní mez; křivka by chtěla záporné c)")});
    QVERIFY(p.quality.r2 > 0.8);
    const Fit& w = r.of(FitKind::WorkPolynom);
    QVERIFY(w.made());
    // This is the work of the fitted Polytropa at the first measured φ, a·0.01^(b+1)/(b+1)/1000.
    // The work fit must pass within its own largest deviation of this value.
    const double start = d.pol_a * std::pow(0.01, d.pol_b + 1) / (d.pol_b + 1) / 1000;
    QVERIFY(start > 0);
    QVERIFY2(std::fabs(SpecificWork(d, 0.01) - start) < w.quality.maxDeviation + 1e-12,
             qPrintable(QString::number(SpecificWork(d, 0.01))));
}

void TestCurveFit::flatCurve() {
    // No variance: a fit exact to the rounding is R² 1, not 0; the Polytropa
    // (a hardening law) says why it cannot describe it.
    QList<Point> points;
    // Six points at φ = 0.2 … 1.2, all at 500 MPa, give a curve with no variance at all.
    for (int i = 1; i <= 6; ++i)
        points.append({0.2 * i, 500});
    const Fits r = fitted(points, {});
    for (FitKind k : {FitKind::Polynom3, FitKind::Polynom5, FitKind::Racionalni}) {
        QVERIFY(r.of(k).made());
        // Without variance, the rounding-level residual of an exact fit must give R² of exactly 1
        // rather than 0.
        QCOMPARE(r.of(k).quality.r2, 1.0);
        QVERIFY(r.of(k).quality.maxDeviation < 1e-8);
    }
    QVERIFY(!r.of(FitKind::Polytropa).made());
    // Each entry of reasons() is prefixed with the fit's name. The Polytropa's reason comes first.
    QVERIFY(r.reasons().first().startsWith(QStringLiteral("Polytropa: naměřené σp s rostoucím φ neroste")));
    // A curve whose residual is far above the rounding keeps its R².
    const std::optional<Quality> q = quality(points, [](double) { return 501; });
    QVERIFY(q);
    QCOMPARE(q->r2, 0.0);
}

void TestCurveFit::exponentAtItsLowestBound() {
    // A pure power law whose exponent is the lowest the fit allows is a
    // hardening law like any other: fitted, with the bound noted. A flat
    // curve with a little noise stays refused.
    const QList<Point> points = sampled([](double x) { return 700 * std::pow(x, 1e-4); }, 0.05, 1.4, 40);
    Options noC;
    noC.polytropaC = false;
    for (const Options& o : {Options{}, noC}) {
        const Fits r = fitted(points, o);
        const Fit& p = r.of(FitKind::Polytropa);
        QVERIFY2(p.made(), qPrintable(p.reason));
        const Data d = r.constants();
        QVERIFY2(
            near(d.pol_a, 700, 1e-9) && d.pol_b == 1e-4 && d.pol_c == 0,
            qPrintable(
                QStringLiteral("%1 %2 %3").arg(d.pol_a, 0, 'g', 17).arg(d.pol_b, 0, 'g', 17).arg(d.pol_c)));
        QVERIFY(p.notes.contains(QStringLiteral("b = 0,0001 (dolní mez)")));
    }
    QList<Point> noisy;
    // The noise ((37i) mod 7 − 3)·0.5 stays within ±1.5 MPa around 500, and this nearly flat curve
    // is still refused as a Polytropa.
    for (int i = 1; i <= 30; ++i)
        noisy.append({0.04 * i, 500 + ((i * 37) % 7 - 3) * 0.5});
    QVERIFY(!fitted(noisy, {}).of(FitKind::Polytropa).made());
}

void TestCurveFit::notConverged() {
    // Levenberg–Marquardt that runs out of steps is reported as such, not as
    // a result: D of degree 9 over F of degree 9 on a wavy curve.
    QList<Point> points =
        sampled([](double x) { return 800 * std::pow(x, 0.2) + 30 * std::sin(40 * x); }, 0.05, 1.4, 40);
    Options o;
    o.fDegree = 9;
    o.dDegree = 9;
    // fitRational is called directly, without fitAll, to get the single rational fit.
    const Fit f = fitRational(points, o, 1.4);
    // The failure must be a NotConverged status with no laws and a reason, never a partial result.
    QCOMPARE(f.status, FitStatus::NotConverged);
    QVERIFY(f.laws.isEmpty());
    QVERIFY(f.reason.startsWith(QStringLiteral("výpočet F a D nekonvergoval")));
}

// Two points decide a power law a·φ^b, not an offset as well: the law goes
// through both exactly with c = 0, whatever the options allow.
void TestCurveFit::offsetOnlyWhereThePointsDecideIt() {
    const QList<Point> two{{0.1, 500}, {0.5, 700}};
    // Worked example: b = ln 1.4 / ln 5 ≈ 0.209 and a = 500 / 0.1^b ≈ 809, so the law meets 500 at
    // φ = 0.1 and 700 at φ = 0.5 with c exactly 0.
    const double b = std::log(700.0 / 500.0) / std::log(5.0), a = 500 / std::pow(0.1, b);
    for (bool freeC : {true, false}) {
        Options o;
        o.polytropaC = freeC;
        const Data d = fitted(two, o).constants();
        QVERIFY2(
            near(d.pol_a, a, 1e-9) && near(d.pol_b, b, 1e-9) && d.pol_c == 0,
            qPrintable(
                QStringLiteral("%1 %2 %3").arg(d.pol_a, 0, 'g', 17).arg(d.pol_b, 0, 'g', 17).arg(d.pol_c)));
    }
}

// A D fitted with a zero between the points (a pole of the flow stress in
// the range of φ) is not taken: D stays constant, and the note says why.
void TestCurveFit::denominatorWithoutAZero() {
    QList<Point> points;
    // Measured up to 1,1; the pole at 1,15 below the φ(max) of 1,2.
    for (int i = 1; i <= 22; ++i) {
        const double phi = 0.05 * i;
        // The measured φ run from 0.05 to 1.1, while phiMax 1.2 extends the checked range past
        // 1.15, where 1.15 − φ becomes zero.
        points.append({phi, 400 / std::pow(1.15 - phi, 2)});
    }
    Options o;
    o.phiMax = 1.2;
    o.fDegree = 0;
    o.dDegree = 1;
    const Fits r = fitted(points, o);
    const Fit& f = r.of(FitKind::Racionalni);
    QVERIFY2(f.notes.contains(QStringLiteral("D konstantní (proložené D by mělo v rozsahu φ nulu)")),
             qPrintable(f.notes.join('|') + f.reason));
    // When D is kept constant its linear term is exactly 0, and the constant is the same √(4000/π)
    // as in exactRational.
    QCOMPARE(r.constants().rlfd[1], 0.0);
    QCOMPARE(r.constants().rlfd[0], std::sqrt(4000 / M_PI));
}

// The deviations a fit is judged by, against the measured values: the
// largest in MPa and in per cent of the measured value (a point of zero
// stress has no per cent), and R² of the residuals.
void TestCurveFit::deviationsAsMeasured_data() {
    QTest::addColumn<QList<Point>>("points");
    QTest::addColumn<QList<double>>("off"); // model minus measured, per point
    QTest::addColumn<double>("maxDeviation");
    QTest::addColumn<double>("maxPercent");
    QTest::newRow("the largest in MPa is not the largest in per cent")
        << QList<Point>{{0.1, 400}, {0.2, 500}, {0.5, 800}} << QList<double>{4, -10, 16} << 16.0 << 2.0;
    QTest::newRow("a point of zero stress")
        << QList<Point>{{0.1, 0}, {0.2, 100}} << QList<double>{3, 1} << 3.0 << 1.0;
    QTest::newRow("negative stresses by their size")
        << QList<Point>{{0.1, -200}, {0.3, 300}} << QList<double>{-5, 3} << 5.0 << 2.5;
}

void TestCurveFit::deviationsAsMeasured() {
    QFETCH(QList<Point>, points);
    QFETCH(QList<double>, off);
    QFETCH(double, maxDeviation);
    QFETCH(double, maxPercent);
    // The model looks up each point by its exact φ and returns the measured value plus that
    // point's offset, so quality sees exactly the deviations in off.
    const std::optional<Quality> q = quality(points, [&](double phi) {
        for (qsizetype i = 0; i < points.size(); ++i)
            if (points[i].phi == phi) return points[i].sigma + off[i];
        return 0.0;
    });
    QVERIFY(q);
    QCOMPARE(q->maxDeviation, maxDeviation);
    QVERIFY2(std::fabs(q->maxDeviationPercent - maxPercent) < 1e-12,
             qPrintable(QString::number(q->maxDeviationPercent)));
    // R² is recomputed here as 1 − Σoff² / Σ(σ − mean)², so it is checked against an independent
    // sum rather than a stored number.
    double mean = 0, res = 0, tot = 0;
    for (const Point& p : points)
        mean += p.sigma / points.size();
    for (qsizetype i = 0; i < points.size(); ++i)
        res += off[i] * off[i], tot += (points[i].sigma - mean) * (points[i].sigma - mean);
    QVERIFY(std::fabs(q->r2 - (1 - res / tot)) < 1e-12);
    // Every row lists its points in rising φ, so the quality's range must run from the first point
    // to the last.
    QCOMPARE(q->phiMin, points.first().phi);
    QCOMPARE(q->phiMax, points.last().phi);
}

QTEST_GUILESS_MAIN(TestCurveFit)
#include "test_curvefit.moc"
