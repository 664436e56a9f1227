// The tools against closed forms: a thick cylinder under internal pressure,
// two layers of one steel shrunk together, random layer sets against a
// global solution of Lamé's equations set up independently, the proposal's
// defining properties, Euler's column; what a calculation gives the tools;
// refusals; tool-material files.
#include "domain/BackwardCalc.h"
#include "domain/BackwardUnit.h"
#include "domain/ForwardCalc.h"
#include "domain/ForwardUnit.h"
#include "domain/Tools.h"
#include "support/Materials.h"

#include <Eigen/Dense>
#include <QTest>
#include <cmath>
#include <numbers>
#include <random>

using namespace prolis;
using namespace prolis::tools;

Q_DECLARE_METATYPE(prolis::tools::DieInput)

namespace {
const ToolMaterial Hss{1, QStringLiteral("Rychlořezná ocel"), 217000, 0.29, 2200};
const ToolMaterial Ring1{4, QStringLiteral("Ocel objímky 1300"), 210000, 0.30, 1300};
const ToolMaterial Ring2{5, QStringLiteral("Ocel objímky 1100"), 210000, 0.30, 1100};
const ToolMaterial Carbide{3, QStringLiteral("Slinutý karbid"), 540000, 0.22, 2800};

bool near(double a, double b, double abs) {
    return std::abs(a - b) <= abs;
}

// Lamé's constants of every layer from one linear system of all boundary and
// interface conditions (σr at the bore and outside, σr continuous and the
// displacements differing by half the interference at each interface).
Eigen::VectorXd globalSolution(const QList<double>& d, const QList<ToolMaterial>& m, double p,
                               const QList<double>& delta) {
    const int n = static_cast<int>(m.size());
    Eigen::MatrixXd M = Eigen::MatrixXd::Zero(2 * n, 2 * n);
    Eigen::VectorXd rhs = Eigen::VectorXd::Zero(2 * n);
    int row = 0;
    const auto sr = [&](int j, double r, double sign) { // σr = A − B/r²
        M(row, 2 * j) += sign;
        M(row, 2 * j + 1) += -sign / (r * r);
    };
    const auto u = [&](int j, double r, double sign) { // u = r/E·((1−ν)A + (1+ν)B/r²)
        M(row, 2 * j) += sign * r / m[j].eModul * (1 - m[j].poisson);
        M(row, 2 * j + 1) += sign * r / m[j].eModul * (1 + m[j].poisson) / (r * r);
    };
    sr(0, d[0] / 2, 1);
    rhs(row++) = -p;
    sr(n - 1, d[n] / 2, 1);
    rhs(row++) = 0;
    for (int k = 1; k < n; ++k) {
        const double r = d[k] / 2;
        sr(k, r, 1);
        sr(k - 1, r, -1);
        rhs(row++) = 0;
        u(k, r, 1);
        u(k - 1, r, -1);
        rhs(row++) = delta[k - 1] / 2;
    }
    return M.fullPivLu().solve(rhs);
}
} // namespace

class TestTools : public QObject {
    Q_OBJECT
private slots:
    void thickCylinder();
    void shrinkFitOfOneSteel();
    void randomLayerSets();
    void proposal_data();
    void proposal();
    void defaultDiameters();
    void dieRefusals_data();
    void dieRefusals();
    void euler();
    void loadsOfCalculations();
    void materialFiles();
};

void TestTools::thickCylinder() {
    const Outcome<DieVerdict> v = analyseDie(DieInput{40, 800, 120, 0, {}, {}, {Hss}});
    QVERIFY2(v, qPrintable(v.text()));
    const double Q = 3, p = 800;
    const DieLayer& l = v->layers[0];
    QVERIFY(near(l.load.bore.sigmaT, p * (Q * Q + 1) / (Q * Q - 1), 1e-9));
    QVERIFY(near(l.load.bore.sigmaR, -p, 1e-9));
    QVERIFY(near(l.load.outer.sigmaR, 0, 1e-9));
    QVERIFY(near(l.load.outer.sigmaT, 2 * p / (Q * Q - 1), 1e-9));
    QVERIFY(near(l.equivalentMPa, l.load.bore.sigmaT + p, 1e-9));
    QCOMPARE(l.assembly.bore.sigmaT, 0.0);
    QVERIFY(!v->suitable); // the bore in tension every stroke
    QCOMPARE(v->reasons.size(), 1);
    QVERIFY(v->reasons[0].startsWith(QStringLiteral("Vnitřní průměr vložky je při zatížení v tahu")));
    QVERIFY(!v->proposed);
}

void TestTools::shrinkFitOfOneSteel() {
    // a = 20, b = 40, c = 100 mm; radial interference δ = 0,05 mm.
    const double a = 20, b = 40, c = 100, delta = 0.05, E = 210000, p0 = 1000;
    const Outcome<DieVerdict> v =
        analyseDie(DieInput{2 * a, p0, 2 * c, 1, {2 * b}, {2 * delta}, {Ring1, Ring1}});
    QVERIFY2(v, qPrintable(v.text()));
    const double contact = E * delta / (2 * b * b * b) * (c * c - b * b) * (b * b - a * a) / (c * c - a * a);
    QVERIFY2(near(v->assemblyPressures[0], contact, 1e-9),
             qPrintable(QString::number(v->assemblyPressures[0])));
    // Under load one steel behaves as one cylinder plus the fit.
    const double extra = p0 * a * a * (c * c - b * b) / (b * b * (c * c - a * a));
    QVERIFY(near(v->loadPressures[0], contact + extra, 1e-9));
    QCOMPARE(v->interferencesMm, QList<double>{2 * delta});
}

void TestTools::randomLayerSets() {
    std::mt19937 random(7);
    const QList<ToolMaterial> steels{Hss, Ring1, Ring2, Carbide};
    for (int run = 0; run < 200; ++run) {
        std::uniform_real_distribution<double> u(0, 1);
        const int rings = run % 3;
        DieInput in;
        in.bore = 10 + 60 * u(random);
        in.pressure = 3000 * u(random);
        in.outer = in.bore * (2 + 5 * u(random));
        in.rings = rings;
        QList<double> d{in.bore};
        for (int j = 0; j < rings; ++j) {
            const double low = j == 0 ? in.bore : in.diameters.last();
            in.diameters << low + (in.outer - low) * (0.2 + 0.5 * u(random));
            in.interference << 0.3 * u(random);
        }
        d << in.diameters << in.outer;
        for (int j = 0; j <= rings; ++j)
            in.materials << steels[static_cast<int>(u(random) * 4) % 4];
        const Outcome<DieVerdict> v = analyseDie(in);
        QVERIFY2(v, qPrintable(v.text()));
        for (int state = 0; state < 2; ++state) {
            const Eigen::VectorXd x =
                globalSolution(d, in.materials, state == 0 ? 0 : in.pressure, in.interference);
            for (int j = 0; j <= rings; ++j) {
                const DieLayer& l = v->layers[j];
                for (double r : {l.dIn / 2, (l.dIn + l.dOut) / 4, l.dOut / 2}) {
                    const StressPair s = l.at(r, state == 1);
                    const double sr = x(2 * j) - x(2 * j + 1) / (r * r),
                                 st = x(2 * j) + x(2 * j + 1) / (r * r);
                    QVERIFY2(near(s.sigmaR, sr, 1e-6) && near(s.sigmaT, st, 1e-6),
                             qPrintable(QStringLiteral("run %1 layer %2 r %3: %4/%5 against %6/%7")
                                            .arg(run)
                                            .arg(j)
                                            .arg(r)
                                            .arg(s.sigmaR)
                                            .arg(s.sigmaT)
                                            .arg(sr)
                                            .arg(st)));
                }
            }
        }
    }
}

void TestTools::proposal_data() {
    QTest::addColumn<DieInput>("in");
    QTest::newRow("one ring") << DieInput{40, 1800, 200, 1, {}, {}, {Hss, Ring1}};
    QTest::newRow("one ring, carbide insert") << DieInput{30, 2200, 150, 1, {60}, {}, {Carbide, Ring1}};
    QTest::newRow("two rings") << DieInput{40, 1800, 200, 2, {}, {}, {Hss, Ring1, Ring2}};
    QTest::newRow("two rings, given diameters")
        << DieInput{25, 2500, 160, 2, {45, 90}, {}, {Carbide, Ring1, Ring2}};
}

void TestTools::proposal() {
    QFETCH(DieInput, in);
    const Outcome<QList<double>> delta = proposeInterference(in);
    QVERIFY2(delta, qPrintable(delta.text()));
    QCOMPARE(delta->size(), in.rings);
    for (double x : *delta)
        QVERIFY(x > 0);
    const Outcome<DieVerdict> v = analyseDie(in); // without interferences: the proposal's
    QVERIFY2(v, qPrintable(v.text()));
    QVERIFY(v->proposed);
    QCOMPARE(v->interferencesMm, *delta);
    QVERIFY2(std::abs(v->layers[0].load.bore.sigmaT) < 1e-6,
             qPrintable(QString::number(v->layers[0].load.bore.sigmaT)));
    if (in.rings == 2) {
        const auto share = [](const DieLayer& l) { return tresca(l.load.bore) / l.material.dovoleneNapeti; };
        QVERIFY(std::abs(share(v->layers[1]) - share(v->layers[2])) < 1e-9);
    }
    // The same interferences given: the same analysis.
    in.interference = *delta;
    const Outcome<DieVerdict> given = analyseDie(in);
    QCOMPARE(given->layers[1].load.bore.sigmaT, v->layers[1].load.bore.sigmaT);
    QVERIFY(!given->proposed);
}

void TestTools::defaultDiameters() {
    const QList<double> d = tools::defaultDiameters(40, 200, 3);
    QCOMPARE(d.size(), 2);
    QVERIFY(near(d[0], 40 * std::cbrt(5.0), 1e-12));
    QVERIFY(near(d[1], 40 * std::cbrt(25.0), 1e-12));
    QVERIFY(tools::defaultDiameters(40, 200, 1).isEmpty());
}

void TestTools::dieRefusals_data() {
    QTest::addColumn<DieInput>("in");
    QTest::addColumn<QString>("starts");
    QTest::newRow("no bore") << DieInput{0, 1000, 100, 0, {}, {}, {Hss}}
                             << "Vnitřní průměr matrice musí být větší než 0";
    QTest::newRow("negative pressure") << DieInput{40, -1, 0, 0, {}, {}, {Hss}} << "Tlak na vnitřní průměr";
    QTest::newRow("outer not above bore")
        << DieInput{40, 1000, 40, 0, {}, {}, {Hss}} << "Vnější průměr matrice 40 mm";
    QTest::newRow("diameters out of order")
        << DieInput{40, 1000, 200, 2, {120, 80}, {}, {Hss, Ring1, Ring2}}
        << "Průměry matrice musí od vnitřního k vnějšímu vzrůstat: 40; 120; 80; 200 mm.";
    QTest::newRow("diameter outside")
        << DieInput{40, 1000, 200, 1, {210}, {}, {Hss, Ring1}} << "Průměry matrice musí";
    QTest::newRow("too many diameters")
        << DieInput{40, 1000, 200, 1, {80, 120}, {}, {Hss, Ring1}} << "Průměrů rozhraní je 2";
    QTest::newRow("too many interferences")
        << DieInput{40, 1000, 200, 1, {}, {0.1, 0.1}, {Hss, Ring1}} << "Přesahů je 2, ale rozhraní jen 1.";
    QTest::newRow("negative interference")
        << DieInput{40, 1000, 200, 1, {}, {-0.1}, {Hss, Ring1}} << "Přesah nesmí být záporný";
    QTest::newRow("materials missing")
        << DieInput{40, 1000, 200, 2, {}, {}, {Hss}} << "Materiálů vrstev je 1";
    ToolMaterial rubber = Ring1;
    rubber.poisson = 0.5;
    QTest::newRow("ν out of range") << DieInput{40, 1000, 200, 1, {}, {}, {Hss, rubber}}
                                    << "1. objímka: Nástrojový materiál";
    QTest::newRow("three rings") << DieInput{40, 1000, 200, 3, {}, {}, {Hss, Ring1, Ring2, Ring2}}
                                 << "Počet objímek";
}

void TestTools::dieRefusals() {
    QFETCH(DieInput, in);
    QFETCH(QString, starts);
    const Outcome<DieVerdict> v = analyseDie(in);
    QVERIFY(!v);
    QVERIFY2(v.text().startsWith(starts), qPrintable(v.text()));
    QCOMPARE(v.kind(), Refusal::Invalid);
}

void TestTools::euler() {
    PunchInput in{1800, 30, 1000, 120, 0.7, 3, Hss};
    const Outcome<PunchVerdict> v = checkPunch(in);
    QVERIFY2(v, qPrintable(v.text()));
    const double I = std::numbers::pi * std::pow(30.0, 4) / 64;
    const double Fk = std::numbers::pi * std::numbers::pi * 217000 * I / std::pow(0.7 * 120, 2) / 1000;
    QVERIFY(near(v->bucklingForceKN, Fk, 1e-9 * Fk));
    QVERIFY(near(v->bucklingSafety, Fk / 1000, 1e-12 * Fk));
    QVERIFY(near(v->utilisationPercent, 1800.0 / 2200 * 100, 1e-12));
    QCOMPARE(v->suitable, Fk / 1000 >= 3);
    in.length = 600; // slender: buckles
    in.pressure = 2500;
    const Outcome<PunchVerdict> w = checkPunch(in);
    QVERIFY(!w->suitable);
    QCOMPARE(w->reasons.size(), 2);
    QVERIFY(w->reasons[0].startsWith(QStringLiteral("Tlak na čele průtlačníku 2500,00 MPa")));
    QVERIFY(w->reasons[1].startsWith(QStringLiteral("Bezpečnost vůči vzpěru ")));
    in.length = 0;
    QCOMPARE(checkPunch(in).text(),
             QStringLiteral("Volná délka průtlačníku musí být větší než 0, je zde 0."));
}

void TestTools::loadsOfCalculations() {
    const Data m = test::workedMaterial();
    const fwd::Inputs cone{"30", "100", "40", "40", "20", "50", "5", "60", "0,1", "0,1", "0,1"};
    fwd::Calculation f = fwd::calculate(m, DataModel(m), EquationKind::Polytropa, fwd::DieType::WithCone,
                                        cone, fwd::validityRatios(cone, m.fimax));
    const Outcome<ToolLoads> fl = toolLoads(fwd::ForwardUnit::erased(f));
    QVERIFY(fl);
    QCOMPARE(fl->punchPressure, *f.numbers[fwd::Number::SigmaZ1]);
    QCOMPARE(fl->diePressure, *f.numbers[fwd::Number::SigmaR1]);
    QCOMPARE(fl->force, *f.numbers[fwd::Number::F]);
    QCOMPARE(fl->dieBore, 40.0);
    const bwd::Inputs cup{"40", "30", "30", "40", "0,1", "0,05"};
    const bwd::Entry e = bwd::calculate(m, DataModel(m), EquationKind::Polytropa, cup, bwd::meanFriction(cup),
                                        bwd::reductionOf(cup), bwd::strainOf(cup, m.fimax));
    const Outcome<ToolLoads> bl = toolLoads(bwd::BackwardUnit::erased(e));
    QCOMPARE(bl->punchPressure, *e.numbers[bwd::Number::SigmaZ1str]);
    QCOMPARE(bl->diePressure, bl->punchPressure);
    QCOMPARE(bl->punchDiameter, 30.0);
    QCOMPARE(bl->dieBore, 40.0);
    proc::Calculation old = fwd::ForwardUnit::erased(f);
    old.numbers.clear();
    QVERIFY(!toolLoads(old));
}

void TestTools::materialFiles() {
    const QList<ToolMaterial> all{Hss, Ring1, Carbide};
    const Outcome<QList<ToolMaterial>> back =
        toolMaterialsFromJson(toolMaterialsJson(all), QStringLiteral("t.json"));
    QVERIFY2(back, qPrintable(back.text()));
    QCOMPARE(*back, all);
    QCOMPARE(
        toolMaterialFromJson(R"({"nazev": "X", "e_modul": 1, "poisson": 0.5, "dovolene_napeti": 1})", "t")
            .text(),
        QStringLiteral(
            "Soubor nástrojového materiálu 't': Nástrojový materiál „X“: Poissonovo číslo (poisson) "
            "musí ležet mezi 0 a 0,5 (obojí bez), je zde 0,5."));
    QCOMPARE(toolMaterialFromJson(R"({"nazev": "X", "e_modul": 1, "poisson": 0.3})", "t").text(),
             QStringLiteral("Soubor nástrojového materiálu 't': chybí klíč „dovolene_napeti“."));
    QVERIFY(
        toolMaterialFromJson(R"({"nazev": "X", "e_modul": 1, "poisson": 0.3, "dovolene_napeti": 5})", "t"));
}

QTEST_GUILESS_MAIN(TestTools)
#include "test_tools.moc"
