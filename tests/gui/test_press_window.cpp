// "Průběh síly a lis…" driven headlessly: the calculation chosen by default,
// a change of press, what the window says, the report page in the preview,
// the CSV through the save dialog, and what it says when it cannot draw.
#include "core/Encoding.h"
#include "domain/BackwardCalc.h"
#include "domain/ForwardCalc.h"
#include "domain/Workspace.h"
#include "gui/ToolTabs.h"
#include "gui/U_PrubehSily.h"
#include "support/Controls.h"
#include "support/Materials.h"
#include "support/RecordingUi.h"

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QtTest>
#include <QtWidgets>
#include <qcustomplot.h>

using namespace prolis;
using prolis::test::child;
using prolis::test::RecordingUi;

namespace {
// Drives the force-curve and press window through its child widgets, found by object name, and
// checks its labels, verdicts and plots. The helpers fill a Workspace with forward and backward
// calculations on a worked material, and `presses` supplies the press list; each test builds a
// `TPrubehSily` over them. `RecordingUi` stands in for the dialogs: it queues save-dialog paths
// and yes/no answers, records messages, and hands the print preview's paint callback to the test.
// Press and tool settings picked in one window appear again in a later window over the same data,
// so the tests rely on creation order.
const fwd::Inputs Forward{"30", "100", "40", "40", "20", "50", "5", "", "0,1", "0,5", "0,1"};
const bwd::Inputs Backward{"40", "30", "30", "40", "0,1", "0,05"};

void addForward(Workspace& w, const Data& m) {
    // The validity ratios come from the same inputs and the material's `fimax`, so each helper
    // yields a calculation consistent with its material.
    fwd::Calculation c = fwd::calculate(m, DataModel(m), EquationKind::Polytropa, fwd::DieType::WithoutCone,
                                        Forward, fwd::validityRatios(Forward, m.fimax));
    // The calculation keeps its own shared copy of the material; `whatItCannotDraw` resets this
    // pointer, together with the numbers, to get a calculation the window cannot plot.
    c.material = std::make_shared<const Data>(m);
    w.forward().addCalculation(c);
}

void addBackward(Workspace& w, const Data& m) {
    // Mean friction, reduction and strain are all derived from `Backward`, and strain also uses
    // the material's `fimax`.
    bwd::Entry e =
        bwd::calculate(m, DataModel(m), EquationKind::Polytropa, Backward, bwd::meanFriction(Backward),
                       bwd::reductionOf(Backward), bwd::strainOf(Backward, m.fimax));
    e.material = std::make_shared<const Data>(m);
    w.backward().addCalculation(e);
}

// In the window's press combo these follow the "(bez lisu)" entry, at indices 1 and 2. The 20000
// of the second press is the figure the label later reports as the press energy.
QList<press::Press> presses() {
    return {press::Press{1, QStringLiteral("Hydraulický 2500"), 0, 2500, 400, 0, 0, 0},
            press::Press{2, QStringLiteral("Klikový 1600"), 1, 1600, 200, 6, 800, 20000}};
}
} // namespace

class TestPressWindow : public QObject {
    Q_OBJECT
private slots:
    void latestCalculationAndPressChange();
    void reportAndCsv();
    void whatItCannotDraw();
    void punchAndDie();
};

// Checks one backward and two forward calculations: which calculation is chosen by default, how
// the verdict follows the press combo, and the order of the calculation list.
void TestPressWindow::latestCalculationAndPressChange() {
    RecordingUi ui;
    Workspace w;
    addBackward(w, test::workedMaterial());
    addForward(w, test::workedMaterial(20));
    addForward(w, test::workedMaterial(100));
    TPrubehSily window(w, presses());
    auto* vypocet = child<QComboBox>(&window, "Vypocet");
    auto* lis = child<QComboBox>(&window, "Lis");
    // One backward plus two forward calculations gives three entries.
    QCOMPARE(vypocet->count(), 3);
    // The calculation added last (forward at 100 °C, second in its history).
    QVERIFY2(vypocet->currentText().startsWith(QStringLiteral("Dopředný: C45 100°")),
             qPrintable(vypocet->currentText()));
    QCOMPARE(lis->count(), 3);
    QCOMPARE(lis->itemText(0), QStringLiteral("(bez lisu)"));
    lis->setCurrentIndex(1);
    QVERIFY(window.verdict());
    const QString text = child<QLabel>(&window, "Vysledek")->text();
    QVERIFY2(
        text.contains(QStringLiteral("Dopředné protlačování bez redukčního kužele, C45 100 °C; Fmax = ")),
        qPrintable(text));
    QVERIFY(text.contains(window.verdict()->suitable ? QStringLiteral("Lis vyhoví (využití ")
                                                     : QStringLiteral("Lis nevyhoví (využití ")));
    // The plot holds the curve and the allowed force over the same travel.
    auto* plot = child<QCustomPlot>(&window, "Graf");
    // Graph 0 is the force curve and graph 1 the allowed force. Both have 51 points.
    QCOMPARE(plot->graph(0)->dataCount(), 51);
    QCOMPARE(plot->graph(1)->dataCount(), 51);
    lis->setCurrentIndex(2);
    QVERIFY(child<QLabel>(&window, "Vysledek")->text().contains(QStringLiteral("energie lisu 20000 J")));
    QVERIFY(!window.verdict()->suitable);
    lis->setCurrentIndex(0);
    // Index 0 is "(bez lisu)": there is no verdict, the allowed-force graph is hidden, and the
    // label ends by saying no press is chosen.
    QVERIFY(!window.verdict());
    QVERIFY(!plot->graph(1)->visible());
    QVERIFY(child<QLabel>(&window, "Vysledek")->text().endsWith(QStringLiteral("Lis není zvolen.")));
    // Every forward calculation first, then every backward one.
    vypocet->setCurrentIndex(2);
    // Index 2 is the backward calculation, because both forward ones come before it.
    QVERIFY(vypocet->currentText().startsWith(QStringLiteral("Zpětný: C45 20°")));
    QVERIFY(window.curve());
    QCOMPARE(window.curve()->points.first().F, 0.0); // the backward curve starts at the touch
    // None of these steps may raise a message box.
    QVERIFY(ui.messages.isEmpty());
}

void TestPressWindow::reportAndCsv() {
    RecordingUi ui;
    Workspace w;
    addForward(w, test::workedMaterial());
    // The press chosen in this run is chosen again.
    {
        // This window is destroyed at the end of the block. Its choice of the second press must
        // still be selected in the next window.
        TPrubehSily first(w, presses());
        child<QComboBox>(&first, "Lis")->setCurrentIndex(2);
    }
    TPrubehSily window(w, presses());
    QCOMPARE(child<QComboBox>(&window, "Lis")->currentText(), QStringLiteral("Klikový 1600"));

    bool painted = false;
    // The preview hook paints into a real PDF in a temporary folder, so the report's painting code
    // runs in full.
    ui.onPreview = [&](const std::function<void(QPagedPaintDevice*)>& paint) {
        QTemporaryDir dir;
        QPdfWriter pdf(dir.filePath("r.pdf"));
        paint(&pdf);
        painted = true;
    };
    child<QPushButton>(&window, "Tisk")->click();
    QVERIFY(painted);
    QCOMPARE(ui.log.last(), QStringLiteral("preview"));

    QTemporaryDir dir;
    // The answer has no extension; the file read back is `body.csv`, so the window adds `.csv`.
    ui.saveAnswers << dir.filePath("body");
    child<QPushButton>(&window, "UlozitCsv")->click();
    QFile f(dir.filePath("body.csv"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The CSV is written in CP1250 and uses CRLF line ends.
    const QString csv = fromCp1250(f.readAll());
    QVERIFY(csv.startsWith(QStringLiteral("s [mm];h [mm];F [kN];F dovolená [kN]\r\n0;50;")));
    // Fifty-two line ends: one header line plus the 51 curve points.
    QCOMPARE(csv.count(QStringLiteral("\r\n")), 52);
    // Saved again onto it: asked first; No keeps the file.
    ui.saveAnswers << dir.filePath("body.csv");
    // The overwrite question is answered No. The test checks the question's text, which separates
    // its lines with `\r`.
    ui.answers << Answer::No;
    child<QPushButton>(&window, "UlozitCsv")->click();
    QCOMPARE(ui.messages.last().text,
             QStringLiteral("Soubor %1 již existuje.\rPřepsat?").arg(dir.filePath("body.csv")));
    // A folder that cannot be written says why.
    ui.saveAnswers << dir.filePath("no/such/folder/b.csv");
    child<QPushButton>(&window, "UlozitCsv")->click();
    QVERIFY2(ui.messages.last().text.startsWith(QStringLiteral("Body průběhu síly nebyly uloženy:\r")),
             qPrintable(ui.messages.last().text));
}

void TestPressWindow::whatItCannotDraw() {
    RecordingUi ui;
    {
        const Workspace empty;
        TPrubehSily window(empty, presses());
        // The label shows the message constant with each `\r` turned into `\n`.
        QCOMPARE(child<QLabel>(&window, "Vysledek")->text(), QString(MsgNoCalculations).replace('\r', '\n'));
        QVERIFY(!child<QPushButton>(&window, "Tisk")->isEnabled());
        QVERIFY(!child<QPushButton>(&window, "UlozitCsv")->isEnabled());
    }
    Workspace w;
    addForward(w, test::workedMaterial());
    {
        // A calculation opened from a file of the first version: texts only.
        proc::Calculation old = w.forward().at(0);
        old.numbers.clear();
        old.material.reset();
        w.forward().replace({old});
        TPrubehSily window(w, presses());
        QCOMPARE(child<QLabel>(&window, "Vysledek")->text(),
                 QString(press::MsgNoNumbers).replace('\r', '\n'));
        QVERIFY(!child<QPushButton>(&window, "Tisk")->isEnabled());
    }
    Workspace fresh;
    addForward(fresh, test::workedMaterial());
    {
        // With an empty press list the press combo is disabled and the label ends with the
        // no-presses message.
        TPrubehSily window(fresh, QList<press::Press>{});
        QVERIFY(!child<QComboBox>(&window, "Lis")->isEnabled());
        QVERIFY(child<QLabel>(&window, "Vysledek")->text().endsWith(press::MsgNoPresses));
    }
    {
        // Passing a refusal instead of presses puts the refusal's text at the end of the label,
        // while the curve is still computed.
        TPrubehSily window(fresh, refusal(Refusal::Unavailable, QStringLiteral("Spojení odmítnuto.")));
        QVERIFY(child<QLabel>(&window, "Vysledek")->text().endsWith(QStringLiteral("Spojení odmítnuto.")));
        QVERIFY(window.curve()); // the curve is drawn all the same
    }
    QVERIFY(ui.messages.isEmpty());
}

// Checks the punch and die panels fed with a list of three tool steels: defaults, rejected input,
// the proposal versus a typed interference, and settings that carry over to a later window.
void TestPressWindow::punchAndDie() {
    RecordingUi ui;
    Workspace w;
    addBackward(w, test::workedMaterial());
    const QList<tools::ToolMaterial> steels{{1, QStringLiteral("Rychlořezná"), 217000, 0.29, 2200},
                                            {2, QStringLiteral("Objímka 1300"), 210000, 0.30, 1300},
                                            {3, QStringLiteral("Objímka 1100"), 210000, 0.30, 1100}};
    TPrubehSily window(w, presses(), steels);
    // The punch: nothing until its free length is typed.
    QVERIFY(!window.punch().verdict());
    child<QLineEdit>(&window, "PunchLength")->setText(QStringLiteral("120"));
    QVERIFY(window.punch().verdict());
    QCOMPARE(child<QComboBox>(&window, "PunchMaterial")->currentText(), QStringLiteral("Rychlořezná"));
    QVERIFY2(child<QLabel>(&window, "PunchResult")->text().contains(QStringLiteral("Kritická síla vzpěru")),
             qPrintable(child<QLabel>(&window, "PunchResult")->text()));
    // "12.5" with a decimal point is rejected as not a number. The fields read decimal commas, as
    // "0,05" shows below.
    child<QLineEdit>(&window, "PunchLength")->setText(QStringLiteral("12.5"));
    QVERIFY(!window.punch().verdict());
    QVERIFY(child<QLabel>(&window, "PunchResult")->text().contains(QStringLiteral("„12.5“ není číslo")));
    child<QLineEdit>(&window, "PunchLength")->setText(QStringLiteral("120"));

    // The die: one ring, the proposal by default, the weaker steel outside.
    child<QComboBox>(&window, "DieRings")->setCurrentIndex(1);
    QVERIFY(window.die().verdict());
    QVERIFY(window.die().verdict()->proposed);
    QCOMPARE(window.die().verdict()->layers[1].material.nazev, QStringLiteral("Objímka 1300"));
    QVERIFY(std::abs(window.die().verdict()->layers[0].load.bore.sigmaT) < 1e-6);
    QCOMPARE(window.die().verdict()->layers[0].dIn, 40.0); // D0 of the cup
    // Pressing "Navrhnout" writes the proposed interference into its field.
    child<QPushButton>(&window, "Navrhnout")->click();
    QVERIFY(!child<QLineEdit>(&window, "DieInterference")->text().isEmpty());
    // A typed interference replaces the proposal, so `proposed` becomes false and the single value
    // 0.05 mm is used.
    child<QLineEdit>(&window, "DieInterference")->setText(QStringLiteral("0,05"));
    QVERIFY(!window.die().verdict()->proposed);
    QCOMPARE(window.die().verdict()->interferencesMm, QList<double>{0.05});
    // A single diameter of 30 is refused with a message, so the die has no verdict. Clearing the
    // field restores the default geometry.
    child<QLineEdit>(&window, "DieDiameters")->setText(QStringLiteral("30"));
    QVERIFY(!window.die().verdict());
    QVERIFY(child<QLabel>(&window, "DieResult")->text().contains(QStringLiteral("Průměry matrice musí")));
    child<QLineEdit>(&window, "DieDiameters")->clear();
    child<QLineEdit>(&window, "DiePressure")->setText(QStringLiteral("900"));
    // The radial stress at the bore equals minus the internal pressure: 900 gives −900.
    QCOMPARE(window.die().verdict()->layers[0].load.bore.sigmaR, -900.0);
    auto* plot = child<QCustomPlot>(&window, "DieGraf");
    QCOMPARE(plot->graph(0)->dataCount(), 51); // two layers of 25 points and the gap

    // Remembered for the run: a new window has the same settings.
    TPrubehSily again(w, presses(), steels);
    QCOMPARE(child<QLineEdit>(&again, "PunchLength")->text(), QStringLiteral("120"));
    QCOMPARE(child<QComboBox>(&again, "DieRings")->currentIndex(), 1);
    QCOMPARE(child<QLineEdit>(&again, "DieInterference")->text(), QStringLiteral("0,05"));
    // The report: the press page and the tools' page, painted.
    bool painted = false;
    ui.onPreview = [&](const std::function<void(QPagedPaintDevice*)>& paint) {
        QTemporaryDir dir;
        QPdfWriter pdf(dir.filePath("r.pdf"));
        paint(&pdf);
        painted = true;
    };
    // The report prints both the press page and the tools' page through the preview hook.
    child<QPushButton>(&again, "Tisk")->click();
    QVERIFY(painted);
    QVERIFY(ui.messages.isEmpty());
}

// QTEST_MAIN creates the application and runs every private slot as a test. Including the moc
// output is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestPressWindow)
#include "test_press_window.moc"
