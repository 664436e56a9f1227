// The press check: the curve and the check of one calculation of each
// process, the window's redraw on a change of press, and the window opened
// over histories of 1,000, 10,000 and 50,000 calculations (each listed).
// Run with QT_QPA_PLATFORM=offscreen.
#include "domain/BackwardCalc.h"
#include "domain/ForwardCalc.h"
#include "domain/Press.h"
#include "domain/Tools.h"
#include "domain/Workspace.h"
#include "gui/U_PrubehSily.h"
#include "support/Materials.h"
#include "support/RecordingUi.h"

#include <QtTest>
#include <QtWidgets>
#include <qcustomplot.h>

using namespace prolis;

namespace {
// The eighth text is left empty; these inputs are calculated only with the die without a cone.
const fwd::Inputs Forward{"30", "100", "40", "40", "20", "50", "5", "", "0,1", "0,5", "0,1"};
const bwd::Inputs Backward{"40", "30", "30", "40", "0,1", "0,05"};

// Calculates with the polytropic equation, attaches the material as a shared copy and converts the
// result to the general calculation form that the workspace and the press code take.
proc::Calculation forwardOf(const Data& m) {
    fwd::Calculation c = fwd::calculate(m, DataModel(m), EquationKind::Polytropa, fwd::DieType::WithoutCone,
                                        Forward, fwd::validityRatios(Forward, m.fimax));
    c.material = std::make_shared<const Data>(m);
    return fwd::ForwardUnit::erased(c);
}
// Works like forwardOf for backward extrusion, with friction, reduction and strain derived from
// Backward.
proc::Calculation backwardOf(const Data& m) {
    bwd::Entry e =
        bwd::calculate(m, DataModel(m), EquationKind::Polytropa, Backward, bwd::meanFriction(Backward),
                       bwd::reductionOf(Backward), bwd::strainOf(Backward, m.fimax));
    e.material = std::make_shared<const Data>(m);
    return bwd::BackwardUnit::erased(e);
}
// The press checked in curveAndCheck, and the second entry of presses().
const press::Press Crank{2, QStringLiteral("Klikový 1600"), 1, 1600, 200, 6, 800, 20000};
// The window gets two presses; the combo below alternates between indices 1 and 2, so every sample
// changes the chosen press.
QList<press::Press> presses() {
    return {press::Press{1, QStringLiteral("Hydraulický 2500"), 0, 2500, 400, 0, 0, 0}, Crank};
}
} // namespace

class BenchPress : public QObject {
    Q_OBJECT
private slots:
    void curveAndCheck_data() {
        QTest::addColumn<bool>("forward");
        QTest::newRow("forward") << true;
        QTest::newRow("backward") << false;
    }
    void curveAndCheck() {
        QFETCH(bool, forward);
        // The calculation is made outside QBENCHMARK, so only the curve and the check are timed.
        const proc::Calculation c =
            forward ? forwardOf(test::workedMaterial()) : backwardOf(test::workedMaterial());
        // Each check must give 51 points.
        QBENCHMARK {
            const Outcome<press::LoadStroke> curve = press::loadStroke(c);
            const press::PressVerdict v = press::checkCurve(*curve, Crank);
            QVERIFY(v.points.size() == 51);
        }
    }
    void dieProposal_data() {
        QTest::addColumn<int>("rings");
        QTest::newRow("one ring") << 1;
        QTest::newRow("two rings") << 2;
    }
    // The die materials are the HSS insert followed by one copy of the ring material per ring, so
    // one ring gives two materials and two rings give three.
    void dieProposal() {
        QFETCH(int, rings);
        const tools::ToolMaterial hss{1, QStringLiteral("HSS"), 217000, 0.29, 2200};
        const tools::ToolMaterial ring{2, QStringLiteral("Objímka"), 210000, 0.3, 1300};
        tools::DieInput in{40, 1800, 0, rings, {}, {}, {hss}};
        for (int j = 0; j < rings; ++j)
            in.materials << ring;
        QBENCHMARK {
            const Outcome<tools::DieVerdict> v = tools::analyseDie(in); // the proposal, then the analysis
            QVERIFY(v && v->proposed);
        }
    }
    void redrawOnPressChange() {
        test::RecordingUi ui;
        Workspace w;
        // A history with a single forward calculation, so only the redraw is timed, not the
        // listing.
        w.forward().replace({forwardOf(test::workedMaterial())});
        TPrubehSily window(w, presses());
        window.show();
        // The window is waited on until it is exposed, so repaint() and replot really paint.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* lis = window.findChild<QComboBox*>("Lis");
        auto* plot = window.findChild<QCustomPlot*>("Graf");
        int i = 0;
        // Each sample switches the press and then forces an immediate replot and repaint.
        QBENCHMARK {
            lis->setCurrentIndex(1 + (i++ % 2));
            plot->replot(QCustomPlot::rpImmediateRefresh);
            window.repaint();
        }
    }
    void openWithHistory_data() {
        QTest::addColumn<int>("entries");
        QTest::newRow("1000") << 1000;
        QTest::newRow("10000") << 10000;
        QTest::newRow("50000") << 50000;
    }
    // Temperatures cycle through 20..319, so the history holds 300 different materials;
    // QBENCHMARK_ONCE builds and destroys the window a single time, which is the cost of opening
    // it over the whole history.
    void openWithHistory() {
        QFETCH(int, entries);
        test::RecordingUi ui;
        Workspace w;
        QList<proc::Calculation> all;
        for (int i = 0; i < entries; ++i)
            all.append(forwardOf(test::workedMaterial(20 + i % 300)));
        w.forward().replace(all);
        QBENCHMARK_ONCE {
            TPrubehSily window(w, presses());
            QVERIFY(window.curve());
        }
    }
};

QTEST_MAIN(BenchPress)
#include "bench_press.moc"
