/*
 * Tests the backward calculation from the six input texts to the finished entry. A worked example
 * checks every record text, the summary row and the unrounded numbers. Further tests cover the
 * strain factors, the keeping of input texts as typed, zero friction, the inclusive range limits,
 * the messages of failing runs and of the input checks, and the history sort. The helpers run the
 * chain of calls each calculation needs: reductionOf, strainOf with the material's fimax,
 * meanFriction, then calculate with the Polytropa.
 */
#include "core/Errors.h"
#include "domain/BackwardCalc.h"
#include "domain/BackwardUnit.h"
#include "support/ErrorOf.h"
#include "support/Materials.h"
#include "support/Records.h"

#include <QtTest>
#include <cmath>

using namespace prolis;
using prolis::test::errorOf;
using namespace prolis::bwd;
using enum prolis::bwd::Field;
using S = prolis::bwd::SummaryField;

namespace {
// The same material feeds every calculation here, so all expected texts and messages rest on the
// constants workedMaterial gives for 20 and "Ocel".
Data worked() {
    return test::workedMaterial(20, QStringLiteral("Ocel"));
}

// The order is D0, h0, d, H, f1, f2, as the comment in limitsAccepted spells out. Numbers use a
// decimal comma, so f1 0,1 and f2 0,05 give the mean 0,075.
const Inputs Example{"40", "30", "30", "40", "0,1", "0,05"};

// The reduction and strain are derived from the same inputs that calculate receives, so the
// record's b, Epsilon and Fi1 texts match what reductionOf and strainOf return. The fixed
// EquationKind::Polytropa is why Fce reads "Polytropa" and the Equation number is 0.
Entry run(const Data& m, const Inputs& in) {
    const Reduction r = reductionOf(in);
    const Strain s = strainOf(in, m.fimax);
    return calculate(m, DataModel(m), EquationKind::Polytropa, in, meanFriction(in), r, s);
}

// Only the temperature and the tag are set, in both the record and the summary row, so the sort
// test can follow where each record and its row end up.
Entry entryAt(int temperature, const QString& tag) {
    Entry e;
    e.record[Teplota] = QString::number(temperature);
    e.record[Ocel] = tag;
    e.row[S::Teplota] = QString::number(temperature);
    e.row[S::Ocel] = tag;
    return e;
}

} // namespace

class TestBackwardCalc : public QObject {
    Q_OBJECT
private slots:
    void workedExample();
    void factorOneAndThreeQuarters();
    void textsKeptAsTyped();
    void zeroFriction();
    void limitsAccepted();
    void failures_data();
    void failures();
    void inputChecks_data();
    void inputChecks();
    void sortMovesRowsWithRecords();
};

void TestBackwardCalc::workedExample() {
    QCOMPARE(meanFriction(Example), QStringLiteral("0,075"));
    const Reduction r = reductionOf(Example);
    // The two texts are joined with a space so that one comparison checks both of them.
    QCOMPARE(r.bText + ' ' + r.epsText, QStringLiteral("22,222 0,259"));
    const Strain s = strainOf(Example, 1.4);
    // The factors appear in the texts: phic 0,525 is 1,75 × 0,300 and phi2 0,225 is 0,75 × 0,300.
    QCOMPARE(s.phi1Text + ' ' + s.phicText + ' ' + s.phi2Text, QStringLiteral("0,300 0,525 0,225"));
    const Entry e = run(worked(), Example);
    const QList<QPair<Field, QString>> expected{{SigmaP1, "628,85 MPa"},
                                                {SigmaPc, "703,32 MPa"},
                                                {Aj1, "0,1573 J/mm^3"},
                                                {Ajc, "0,3078 J/mm^3"},
                                                {Ac, "11604,7 J"},
                                                {SigmaP2str, "668,88 MPa"},
                                                {SigmaZ1str, "1548,63 MPa"},
                                                {F, "1094,66 kN"},
                                                {f2str, "0,075"},
                                                {b, "22,222"},
                                                {Epsilon, "0,259"},
                                                {Fi1, "0,300"},
                                                {Fce, "Polytropa"},
                                                {Ocel, "Ocel"},
                                                {Teplota, "20"}};
    // Each field must match its expected text exactly, units included (MPa, J/mm^3, J, kN); fields
    // without a unit keep the three decimals of the reduction and strain texts.
    for (const auto& [field, text] : expected)
        QCOMPARE(e.record[field], text);
    // The summary row holds the same numbers without units.
    QCOMPARE(e.row.f,
             (std::array<QString, SummaryFieldCount>{"Ocel", "20", "628,85", "703,32", "0,1573", "0,3078",
                                                     "11604,7", "668,88", "1548,63", "1094,66"}));
    // And the numbers beside the texts, unrounded: what a later check reads.
    QCOMPARE(test::numbersAgainstTexts(fieldNames(), e.record.f, numberNames(), e.numbers.v), QString());
    // The Polytropa is stored as the number 0.
    QCOMPARE(e.numbers[Number::Equation], std::optional<double>(0));
    // The unrounded phi2 kept in the entry is the one strainOf computed, not a value read back
    // from its rounded text.
    QCOMPARE(*e.numbers[Number::Fi2], s.phi2);
}

void TestBackwardCalc::factorOneAndThreeQuarters() {
    const Strain s = strainOf(Example, 1.4);
    QCOMPARE(s.phic, s.phi1 * 1.75);
    // A tolerance of 1e-15 is used here rather than an exact match, since 0.75 × phi1 and the
    // computed phi2 may differ in the last bits.
    QVERIFY(std::fabs(s.phi2 - 0.75 * s.phi1) < 1e-15);
}

void TestBackwardCalc::textsKeptAsTyped() {
    Inputs in = Example;
    in.D0 = QStringLiteral("40,0");
    const Entry e = run(worked(), in);
    // "40,0" keeps its trailing zero and only gains the unit, so the record shows the input as
    // typed rather than reformatted.
    QCOMPARE(e.record[D0], QStringLiteral("40,0 mm"));
    QCOMPARE(e.record[h0], QStringLiteral("30 mm"));
    QCOMPARE(e.record[f2], QStringLiteral("0,05"));
    QCOMPARE(e.record[F], QStringLiteral("1094,66 kN"));
}

void TestBackwardCalc::zeroFriction() {
    Inputs in = Example;
    in.f1 = in.f2 = QStringLiteral("0,0");
    QCOMPARE(meanFriction(in), QStringLiteral("0,000"));
    const Entry e = run(worked(), in);
    // The sum is read back from the rounded summary texts. With both frictions at 0,0, SigmaZ1str
    // must equal SigmaP1 plus SigmaP2str within 0.011, which leaves room for the two-decimal
    // rounding of the three texts.
    const double sum = textToFloat(e.row[S::SigmaP1]) + textToFloat(e.row[S::SigmaP2str]);
    QVERIFY(std::fabs(textToFloat(e.row[S::SigmaZ1str]) - sum) <= 0.011);
}

void TestBackwardCalc::limitsAccepted() {
    // D0 40, d 20, h0 10, H 12: b = 4, eps exactly 0.6, phi1 = ln 2.5.
    const Inputs in{"40", "10", "20", "12", "0,1", "0,1"};
    const Reduction r = reductionOf(in);
    // Per the comment above, b = 4 gives eps exactly 0.6, the top of the range, and it is
    // accepted.
    QCOMPARE(r.eps, 0.6);
    QVERIFY(r.epsInRange);
    // With fimax exactly ln 2.5, phi1 equal to it is in range. Moving fimax one double lower puts
    // phi1 out of range, so the limit is inclusive and checked with no tolerance.
    const Strain s = strainOf(in, std::log(2.5));
    QVERIFY(s.phi1InRange);
    QVERIFY(!strainOf(in, std::nextafter(std::log(2.5), 0.0)).phi1InRange);
    Inputs high = in;
    high.H = QStringLiteral("12,5");
    QVERIFY(!reductionOf(high).epsInRange); // b = 2.5, eps 0.75
    Inputs low = in;
    low.H = QStringLiteral("8"); // b = 14 > h0: eps -0.4
    QVERIFY(reductionOf(low).eps < 0.0);
    QVERIFY(!reductionOf(low).epsInRange);
    low.H = QStringLiteral("10"); // H = h0: b = h0, eps exactly 0
    // An eps of exactly 0 is the lower end of the range and is accepted, while -0.4 above is not.
    QCOMPARE(reductionOf(low).eps, 0.0);
    QVERIFY(reductionOf(low).epsInRange);
}

void TestBackwardCalc::failures_data() {
    QTest::addColumn<Inputs>("in");
    QTest::addColumn<QString>("message");
    QTest::newRow("H = h0: phi1 = 0") << Inputs{"40", "30", "30", "30", "0,1", "0,1"} << msg::InvalidOp;
    // A d typed as "0,0" passes the input checks (see inputChecks_data) but fails in the
    // calculation with the division message.
    QTest::newRow("d 0,0") << Inputs{"40", "30", "0,0", "40", "0,1", "0,1"} << msg::DivByZero;
    QTest::newRow("lone comma") << Inputs{"40", ",", "30", "40", "0,1", "0,1"}
                                << "',' is not a valid floating point value";
}

void TestBackwardCalc::failures() {
    QFETCH(Inputs, in);
    QFETCH(QString, message);
    // The whole run, including reductionOf and strainOf, happens inside the lambda, so a failure
    // at any step gives the message that is compared.
    QCOMPARE(errorOf([&] { run(worked(), in); }), message);
}

void TestBackwardCalc::inputChecks_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<Inputs>("in");
    QTest::addColumn<int>("eq");
    QTest::addColumn<QString>("message");
    // An eq of -1 stands for no equation chosen. An empty message means the check raises nothing.
    QTest::newRow("empty window: only the material") << "" << Inputs{} << -1 << MsgNoMaterial;
    // Only a dimension typed as "0" counts as missing; "0,0" and "00" in the next rows pass this
    // check.
    QTest::newRow("0 is missing") << "X" << Inputs{"40", "0", "30", "40", "0,1", "0,1"} << 0
                                  << MsgNoDimensions;
    QTest::newRow("0,0 passes") << "X" << Inputs{"40", "0,0", "30", "40", "0,1", "0,1"} << 0 << "";
    QTest::newRow("00 passes") << "X" << Inputs{"40", "00", "30", "40", "0,1", "0,1"} << 0 << "";
    QTest::newRow("no equation") << "X" << Example << -1 << MsgNoEquation;
    QTest::newRow("friction 0") << "X" << Inputs{"40", "30", "30", "40", "0,1", "0"} << 0 << MsgNoFriction;
}

void TestBackwardCalc::inputChecks() {
    QFETCH(QString, name);
    QFETCH(Inputs, in);
    QFETCH(int, eq);
    QFETCH(QString, message);
    // value_or(QString()) turns "no message" into an empty text, so passing rows compare equal to
    // "".
    QCOMPARE(checkInputs(name, in, static_cast<EquationKind>(eq)).value_or(QString()), message);
}

void TestBackwardCalc::sortMovesRowsWithRecords() {
    BackwardUnit unit;
    // Entries go in at 100, 100 and then 20. The expected order puts 20 first, and of the two at
    // 100 the one added later comes first.
    unit.addCalculation(entryAt(100, "first"));
    unit.addCalculation(entryAt(100, "second"));
    unit.addCalculation(entryAt(20, "third"));
    QStringList records, rows;
    for (int i = 0; i < unit.history.size(); ++i)
        records << unit.history.at(i).record[Ocel];
    for (const SouhrnVysl& r : unit.summaryRows())
        rows << r[S::Ocel];
    QCOMPARE(records, (QStringList{"third", "second", "first"}));
    // The summary rows must come out in the same order as the history records, so sorting moves
    // each row together with its record.
    QCOMPARE(rows, records);
}

QTEST_APPLESS_MAIN(TestBackwardCalc)
#include "test_backward_calc.moc"
