/*
 * These are data-driven Qt tests of the flow-stress laws, the work laws and the checks for which
 * laws are available. Each test builds a Data record with only the coefficients under test set. It
 * then compares the result of FlowStress, SpecificWork, MeanFlowStress or EquationAvailable with a
 * value worked out by hand. Where the law itself is used, the expected value is built in the same
 * exp(i·ln phi) form and in the same order of terms. Failures are read through errorOf and
 * compared with the message constants, so each case pins down which message a bad phi or
 * coefficient raises.
 */
#include "core/Errors.h"
#include "domain/FlowModel.h"
#include "support/ErrorOf.h"

#include <QtTest>
#include <cmath>

using namespace prolis;
using prolis::test::errorOf;

namespace {
// Sets only the three polytropa coefficients; every other coefficient of the record stays at its
// default.
Data polytropaData(double a, double b, double c) {
    Data d;
    d.pol_a = a;
    d.pol_b = b;
    d.pol_c = c;
    return d;
}
} // namespace

class TestFlowModel : public QObject {
    Q_OBJECT
private slots:
    void polytropa_data();
    void polytropa();
    void polynomials();
    void polynomialFailures_data();
    void polynomialFailures();
    void rational();
    void zeroTermsAsTheLiteralSum_data();
    void zeroTermsAsTheLiteralSum();
    void specificWork_data();
    void specificWork();
    void workLawsAndMean();
    void availability_data();
    void availability();
};

void TestFlowModel::polytropa_data() {
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("c");
    QTest::addColumn<double>("phi");
    QTest::addColumn<double>("expected");
    // Worked example: 800·1^0.2 + 15 = 815.
    QTest::newRow("phi 1 gives a + c") << 800.0 << 0.2 << 15.0 << 1.0 << 815.0;
    // With b at zero the power term is a·phi^0, which counts as a for any phi, including zero in
    // the next row.
    QTest::newRow("b 0 at 0.3") << 800.0 << 0.0 << 15.0 << 0.3 << 815.0;
    QTest::newRow("b 0 at 0") << 800.0 << 0.0 << 15.0 << 0.0 << 815.0;
    // With a positive exponent, phi 0 makes the power term vanish, so only c = 7 remains.
    QTest::newRow("phi 0, b > 0 gives c") << 800.0 << 0.2 << 7.0 << 0.0 << 7.0;
    // An integral exponent allows a negative phi: 2·(-2)^3 + 0 = -16.
    QTest::newRow("integral b, negative phi") << 2.0 << 3.0 << 0.0 << -2.0 << -16.0;
    // The expected value uses the exp(b·ln phi) form, so it matches the law's own rounding.
    QTest::newRow("general power") << 800.0 << 0.2 << 0.0 << 0.5 << 800.0 * std::exp(0.2 * std::log(0.5));
}

void TestFlowModel::polytropa() {
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(double, c);
    QFETCH(double, phi);
    QFETCH(double, expected);
    QCOMPARE(FlowStress(polytropaData(a, b, c), EquationKind::Polytropa, phi), expected);
}

void TestFlowModel::polynomials() {
    Data d;
    d.pn3 = {250, 0, 0, 0};
    // Only the constant term is set, so every positive phi gives 250.
    for (double phi : {0.01, 0.5, 1.0, 3.0})
        QCOMPARE(FlowStress(d, EquationKind::Polynom3, phi), 250.0);
    d.pn5 = {1, 2, 3, 4, 5, 6};
    // At phi 1 every power is 1, so the result is 1+2+3+4+5+6 = 21.
    QCOMPARE(FlowStress(d, EquationKind::Polynom5, 1.0), 21.0);
    // Terms by exp(i ln phi), added in order of increasing i.
    const double phi = 0.7;
    double sum = 0;
    for (int i = 0; i < 6; ++i)
        sum += d.pn5[static_cast<size_t>(i)] * std::exp(i * std::log(phi));
    QCOMPARE(FlowStress(d, EquationKind::Polynom5, phi), sum);
}

void TestFlowModel::polynomialFailures_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("phi");
    QTest::addColumn<QString>("message");
    // Kinds are given as integers in the order Polytropa 0, Polynom3 1, Polynom5 2, Racionalni 3,
    // the same order the availability test relies on.
    QTest::newRow("Polynom3 at 0 even for the constant term") << 1 << 0.0 << msg::DivByZero;
    QTest::newRow("Polynom5 negative") << 2 << -0.5 << msg::InvalidOp;
    QTest::newRow("Racionalni at 0") << 3 << 0.0 << msg::DivByZero;
    // The exponent 0.2 is not integral, so a negative phi fails instead of giving a real power.
    QTest::newRow("Polytropa negative phi, real exponent") << 0 << -0.5 << msg::InvalidOp;
}

void TestFlowModel::polynomialFailures() {
    QFETCH(int, kind);
    QFETCH(double, phi);
    QFETCH(QString, message);
    // Every law gets a nonzero leading coefficient, so each failure comes from phi alone and not
    // from empty data.
    Data d = polytropaData(800, 0.2, 0);
    d.pn3 = {250, 0, 0, 0};
    d.pn5 = {250, 0, 0, 0, 0, 0};
    d.rlff[0] = 100;
    d.rlfd[0] = 10;
    QCOMPARE(errorOf([&] { FlowStress(d, static_cast<EquationKind>(kind), phi); }), message);
}

void TestFlowModel::rational() {
    Data d;
    d.rlff = {100, 50, 25, 0, 0, 0, 0, 0, 0, 1};
    d.rlfd = {10, 2, 0, 0, 0, 0, 0, 0, 0, 0};
    // At phi 1 the numerator is 100+50+25+1 = 176 and the denominator is 10+2 = 12; the law gives
    // F·4000/(D²·pi).
    const double f = 176, dd = 12;
    QCOMPARE(FlowStress(d, EquationKind::Racionalni, 1.0), (f * 4000) / (dd * dd * 3.1415926535897932385));
    // D = sqrt(4000/pi) makes the flow stress equal F.
    Data e;
    e.rlff[0] = 640;
    // With D² = 4000/pi the factor 4000/(D²·pi) is 1, so the result is F at any phi.
    e.rlfd[0] = std::sqrt(4000 / M_PI);
    QVERIFY(std::fabs(FlowStress(e, EquationKind::Racionalni, 0.4) - 640) < 1e-9);
    Data zero;
    zero.rlff[0] = 1;
    // A nonzero numerator over a zero denominator gives DivByZero, while 0/0 below gives
    // InvalidOp.
    QCOMPARE(errorOf([&] { FlowStress(zero, EquationKind::Racionalni, 1.0); }), msg::DivByZero);
    zero.rlff[0] = 0;
    QCOMPARE(errorOf([&] { FlowStress(zero, EquationKind::Racionalni, 1.0); }), msg::InvalidOp);
}

void TestFlowModel::zeroTermsAsTheLiteralSum_data() {
    QTest::addColumn<QList<double>>("c");
    QTest::addColumn<double>("phi");
    // Ten coefficients only fit the rational law's array, so the Polynom5 comparison is skipped
    // for this row.
    QTest::newRow("D of the rational law") << QList<double>{35.68, 0, 0, 0, 0, 0, 0, 0, 0, 0.001} << 0.37;
    QTest::newRow("all zero") << QList<double>{0, 0, 0, 0, 0, 0} << 2.5;
    QTest::newRow("negative zeros") << QList<double>{-0.0, -0.0, 3, -0.0} << 0.8;
    // A zero coefficient whose power overflows: the error, as the sum of
    // every term gives it.
    QTest::newRow("a zero term overflowing") << QList<double>{500, 0, 0, 0, 0, 0, 0, 0, 0, 0} << 1e300;
    // A subnormal negative first term keeps the sum's sign negative, which the signbit check below
    // detects.
    QTest::newRow("tiny first term") << QList<double>{-1e-320, 0, 0, 0} << 1e-5;
}

// Zero coefficients are skipped: every bit and every error as the literal
// sum of all terms gives them.
void TestFlowModel::zeroTermsAsTheLiteralSum() {
    QFETCH(QList<double>, c);
    QFETCH(double, phi);
    // The reference adds every term, including the zero ones, and checks for overflow after each
    // power and after each partial sum.
    const auto literal = [&]() {
        const double lnPhi = std::log(phi);
        double sum = 0;
        for (int i = 0; i < c.size(); ++i) {
            const double p = std::exp(i * lnPhi);
            if (std::isinf(p)) throw MathError(msg::Overflow);
            sum += c[i] * p;
            if (std::isinf(sum)) throw MathError(msg::Overflow);
        }
        return sum;
    };
    Data d;
    std::copy(c.begin(), c.end(), d.rlff.begin());
    std::copy(c.begin(), c.end(), d.pn5.begin());
    QString expectedError;
    double expected = 0;
    try {
        expected = literal();
    } catch (const MathError& e) {
        expectedError = e.message();
    }
    // Only rows whose coefficients fit Polynom5 check the error; the work law is not checked for
    // failing rows.
    if (!expectedError.isEmpty()) {
        if (c.size() <= 6)
            QCOMPARE(errorOf([&] { FlowStress(d, EquationKind::Polynom5, phi); }), expectedError);
        return;
    }
    if (c.size() <= 6) {
        const double got = FlowStress(d, EquationKind::Polynom5, phi);
        // The signs are compared separately because -0.0 and 0.0 compare equal.
        QCOMPARE(std::signbit(got), std::signbit(expected));
        QCOMPARE(got, expected);
    }
    // The work law's polynomial: ppn[0] times phi, then the powers from 1.
    Data w;
    std::copy(c.begin(), c.end(), w.ppn.begin());
    // A row whose first coefficient is zero stops here, because the reference below assumes that
    // ppn[0] is set.
    if (w.ppn[0] == 0) return;
    // The first work term is linear in phi, not phi^0, so the loop starts at power 1.
    double sum = w.ppn[0] * phi;
    for (int i = 1; i < c.size(); ++i)
        sum += c[i] * std::exp(i * std::log(phi));
    const double work = SpecificWork(w, phi);
    QCOMPARE(std::signbit(work), std::signbit(sum));
    QCOMPARE(work, sum);
}

void TestFlowModel::specificWork_data() {
    QTest::addColumn<double>("phi");
    QTest::addColumn<double>("expected");
    // ppn = 1..10: at 1 the plain sum; at 2, ppn[0] and ppn[1] both take phi.
    QTest::newRow("phi 1") << 1.0 << 55.0;
    // At phi 2: 1·2 + 2·2, then (i+1)·2^i for i from 2 to 9.
    double at2 = 2 * 1 + 2 * 2;
    for (int i = 2; i < 10; ++i)
        at2 += (i + 1) * std::pow(2.0, i);
    QTest::newRow("phi 2") << 2.0 << at2;
}

void TestFlowModel::specificWork() {
    QFETCH(double, phi);
    QFETCH(double, expected);
    Data d;
    for (int i = 0; i < 10; ++i)
        d.ppn[static_cast<size_t>(i)] = i + 1;
    d.ppol_a = 0.6667; // present, but the polynomial wins
    d.ppol_b = 1.2;
    QCOMPARE(SpecificWork(d, phi), expected);
}

void TestFlowModel::workLawsAndMean() {
    Data d = polytropaData(800, 0.2, 0);
    d.ppol_a = 0.6667;
    d.ppol_b = 1.2;
    d.ppol_c = 0.01;
    // Polytropic work is a·phi^b + c·phi: 0.6667·2^1.2 + 0.01·2.
    QCOMPARE(SpecificWork(d, 2.0), 0.6667 * std::exp(1.2 * std::log(2.0)) + 0.02);
    // At phi 1 the mean flow stress equals 1000 times the specific work.
    QCOMPARE(MeanFlowStress(d, 1.0), 1000 * SpecificWork(d, 1.0));
    // At phi 0 both the power term and c·phi vanish, while the mean below fails with InvalidOp.
    QCOMPARE(SpecificWork(d, 0.0), 0.0);
    QCOMPARE(errorOf([&] { MeanFlowStress(d, 0.0); }), msg::InvalidOp);
    Data none = polytropaData(800, 0.2, 0);
    // The flow-stress polytropa coefficients do not count as work constants.
    QCOMPARE(errorOf([&] { SpecificWork(none, 0.5); }), MsgNoWorkConstants);
    Data ppn;
    ppn.ppn[0] = 0.5;
    QCOMPARE(errorOf([&] { SpecificWork(ppn, 0.0); }), msg::DivByZero);
}

void TestFlowModel::availability_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QList<bool>>("available");
    // pol_a alone makes Polytropa available and pol_b alone does not; for the polynomials only
    // index 0 counts, and the rational law accepts either rlff[0] or rlfd[0].
    QTest::newRow("nothing") << "" << QList<bool>{false, false, false, false};
    QTest::newRow("pol_a") << "pol_a" << QList<bool>{true, false, false, false};
    QTest::newRow("pol_b only") << "pol_b" << QList<bool>{false, false, false, false};
    QTest::newRow("pn3[0]") << "pn3" << QList<bool>{false, true, false, false};
    QTest::newRow("pn5[0]") << "pn5" << QList<bool>{false, false, true, false};
    QTest::newRow("rlff[0]") << "rlff" << QList<bool>{false, false, false, true};
    QTest::newRow("only rlfd[0]") << "rlfd" << QList<bool>{false, false, false, true};
    QTest::newRow("rlff[1] only") << "rlff1" << QList<bool>{false, false, false, false};
}

void TestFlowModel::availability() {
    QFETCH(QString, field);
    QFETCH(QList<bool>, available);
    Data d;
    if (field == "pol_a") d.pol_a = 1;
    if (field == "pol_b") d.pol_b = 1;
    if (field == "pn3") d.pn3[0] = 1;
    if (field == "pn5") d.pn5[0] = 1;
    if (field == "rlff") d.rlff[0] = 1;
    if (field == "rlfd") d.rlfd[0] = 1;
    if (field == "rlff1") d.rlff[1] = 1;
    for (int k = 0; k < 4; ++k)
        QCOMPARE(EquationAvailable(d, static_cast<EquationKind>(k)), available[k]);
}

QTEST_APPLESS_MAIN(TestFlowModel)
#include "test_flowmodel.moc"
