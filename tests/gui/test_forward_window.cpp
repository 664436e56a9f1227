/*
 * Drives the forward-extrusion window TProtlDopr the same way: slots are called directly or child
 * widgets are found by name, each test gets a fresh Workspace, and a RecordingUi collects
 * messages, answers, save names and logs. A calculation needs a material, an equation, a die type
 * and eleven fields, all set by prepare. The die type decides whether Edit8 and Edit10 take part.
 * The tests follow the window's input checks, the range questions and red labels, the sorted
 * history and its latest entry, deletion, the panel's ticked actions, key handling and layout.
 */
#include "core/Errors.h"
#include "core/NumberText.h"
#include "domain/ForwardUnit.h"
#include "domain/Project.h"
#include "gui/U_ProtlDopr.h"
#include "support/Materials.h"
#include "support/RecordingUi.h"
#include "support/Windows.h"

#include "support/Controls.h"

#include <QTextLayout>
#include <QtTest>
#include <QtWidgets>

using namespace prolis;
using prolis::test::child;
using namespace prolis::fwd;
using enum prolis::fwd::Field;
using prolis::test::RecordingUi;

namespace {
// Every material here goes through withPolynom3. calculationAppendsAndLists compares the stored
// material against this same value.
Data material(int temperature = 20) {
    return test::withPolynom3(test::workedMaterial(temperature));
}

// Writes the texts into Edit1 to Edit11 in order. A shorter list leaves the later fields as they
// were.
void fill(TProtlDopr& w, const QStringList& texts) {
    const QList<QLineEdit*> e{
        child<QLineEdit>(&w, "Edit1"),  child<QLineEdit>(&w, "Edit2"), child<QLineEdit>(&w, "Edit3"),
        child<QLineEdit>(&w, "Edit4"),  child<QLineEdit>(&w, "Edit5"), child<QLineEdit>(&w, "Edit6"),
        child<QLineEdit>(&w, "Edit7"),  child<QLineEdit>(&w, "Edit8"), child<QLineEdit>(&w, "Edit9"),
        child<QLineEdit>(&w, "Edit10"), child<QLineEdit>(&w, "Edit11")};
    for (int i = 0; i < texts.size(); ++i)
        e[i]->setText(texts[i]);
}

// Eleven valid inputs in field order. The eighth, 60, shows up in the record as Alfa2 "60 °".
const QStringList Valid{"30", "100", "40", "40", "20", "50", "5", "60", "0,1", "0,1", "0,1"};

// A window with a material, an equation, a die type and valid fields.
void prepare(TProtlDopr& w, int temperature = 20, int die = 0) {
    w.MaterialChosen(material(temperature));
    w.selectEquation(0);
    w.selectDieType(die);
    fill(w, Valid);
    // For die type 1, Edit8 is left empty and Edit10 holds 0,5. The record then has no Alfa2
    // number, and f2 reads 0,5.
    if (die == 1) fill(w, {"30", "100", "40", "40", "20", "50", "5", "", "0,1", "0,5", "0,1"});
}

} // namespace

class TestForwardWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void opensEmpty();
    void checkOrder();
    void angleMissingMovesFocus();
    void dieTypeBeforeEquation();
    void disabledEquationStaysSelected();
    void validityQuestionsYesYesNo();
    void phi3QuestionNamesEps();
    void redFromUnroundedValue();
    void calculationAppendsAndLists();
    void latestEntryAfterReordering();
    void separatorsFollowLastRebuild();
    void reopenedWindowListsAfterFirstCalculation();
    void failedCalculationLeavesHistory();
    void fullHistoryRefusesAnother();
    void deletionAndMend();
    void listClickRunsTickedActions();
    void vymazClearsOthers();
    void keysAndEnter();
    void longMaterialNameAndLines();
    void textProtocolOfLatestAndOfLine();
    void ukoncitAsks();

private:
    test::RecordingOutputs m_outputs;
    std::unique_ptr<Workspace> m_ws;
};

// Unlike the backward test, result is never changed here, so only the call log needs clearing.
void TestForwardWindow::init() {
    m_ws = std::make_unique<Workspace>();
    m_outputs.calls.clear();
}

void TestForwardWindow::cleanup() {}

// A material already in the workspace is not shown when the window opens. There is no material
// label, equation() and dieType() return -1, Uložit and Tisk are disabled, and the text form is
// chosen.
void TestForwardWindow::opensEmpty() {
    m_ws->forward().material = material();
    TProtlDopr w(*m_ws, nullptr, &m_outputs);
    QCOMPARE(w.windowTitle(), QStringLiteral("Protlačování Dopředné"));
    QCOMPARE(w.size(), QSize(310, 446));
    QVERIFY(child<QLabel>(&w, "Label30")->text().isEmpty());
    QCOMPARE(int(w.equation()), -1);
    QCOMPARE(int(w.dieType()), -1);
    QVERIFY(!child<QPushButton>(&w, "UlozitP")->isEnabled() && !child<QPushButton>(&w, "TiskP")->isEnabled());
    QVERIFY(child<QRadioButton>(&w, "Ulozitjako0")->isChecked());
    QCOMPARE(child<QPushButton>(&w, "TiskP")->text(), QStringLiteral("TiskP"));
    QCOMPARE(child<QPushButton>(&w, "Otevri")->text(), QStringLiteral("Otevřítf"));
}

// Five presses, five warnings, one for each missing input in turn: material, dimension, equation,
// die type, friction.
void TestForwardWindow::checkOrder() {
    RecordingUi ui;
    TProtlDopr w(*m_ws, nullptr, &m_outputs);
    w.show();
    w.VypocetClick();
    w.MaterialChosen(material());
    // Seven fields filled, with Edit7 at 0. Edit8 to Edit11 stay empty.
    fill(w, {"30", "100", "40", "40", "20", "50", "0"});
    w.VypocetClick();
    // Focus goes back to Edit1 after the dimension warning. The check is loosened when the window
    // is not active, because focus cannot be seen then.
    QVERIFY(child<QLineEdit>(&w, "Edit1")->hasFocus() || !w.isActiveWindow());
    // With 0,0 in Edit7, the next press gets past the dimension check to the equation warning.
    child<QLineEdit>(&w, "Edit7")->setText(QStringLiteral("0,0"));
    w.VypocetClick();
    w.selectEquation(0);
    w.VypocetClick();
    w.selectDieType(1);
    w.VypocetClick(); // f2 holds 0,5, f1 and f3 missing
    QCOMPARE(ui.texts(),
             (QStringList{MsgNoMaterial, MsgNoDimensions, MsgNoEquation, MsgNoDieType, MsgNoFriction}));
    for (const auto& m : ui.messages)
        QCOMPARE(m.kind, MsgKind::Warning);
    QVERIFY(m_ws->forward().history.isEmpty());
}

// With die type 0, an angle of 0 is refused and the focus goes to Edit8 with its text selected.
// Switching to die type 1 empties Edit8, and the calculation then goes through.
void TestForwardWindow::angleMissingMovesFocus() {
    RecordingUi ui;
    TProtlDopr w(*m_ws, nullptr, &m_outputs);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QApplication::setActiveWindow(&w);
    prepare(w);
    child<QLineEdit>(&w, "Edit8")->setText(QStringLiteral("0"));
    child<QLineEdit>(&w, "Edit2")->setFocus();
    w.VypocetClick();
    QCOMPARE(ui.texts(), QStringList{MsgNoAngle});
    QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(&w, "Edit8"));
    // The field's text is selected: typing replaces the "0".
    QTest::keyClicks(child<QLineEdit>(&w, "Edit8"), QStringLiteral("60"));
    QCOMPARE(child<QLineEdit>(&w, "Edit8")->text(), QStringLiteral("60"));
    child<QLineEdit>(&w, "Edit8")->setText(QStringLiteral("0"));
    ui.clear();
    w.selectDieType(1); // the angle is emptied and ignored
    QVERIFY(child<QLineEdit>(&w, "Edit8")->text().isEmpty());
    w.VypocetClick();
    QVERIFY(!ui.texts().contains(MsgNoAngle));
    QCOMPARE(m_ws->forward().history.size(), 1);
}

// Choosing the die type first warns that no equation is chosen but keeps the choice. Equation 2
// with die type 1 disables Edit8 and fixes Edit10 at 0,5, with the label reading 2max.
void TestForwardWindow::dieTypeBeforeEquation() {
    RecordingUi ui;
    TProtlDopr w(*m_ws, nullptr, &m_outputs);
    w.selectDieType(1);
    QCOMPARE(ui.texts(), QStringList{MsgNoEquation});
    QCOMPARE(int(w.dieType()), 1);
    QVERIFY(child<QLineEdit>(&w, "Edit8")->isEnabled());
    w.selectEquation(2);
    QVERIFY(!child<QLineEdit>(&w, "Edit8")->isEnabled());
    QCOMPARE(child<QLineEdit>(&w, "Edit10")->text(), QStringLiteral("0,5"));
    QVERIFY(!child<QLineEdit>(&w, "Edit10")->isEnabled());
    QCOMPARE(child<QLabel>(&w, "Label47")->text(), QStringLiteral("2max"));
    w.selectDieType(0); // back to the cone: 0,5 stays, now editable
    QVERIFY(child<QLineEdit>(&w, "Edit10")->isEnabled());
    QCOMPARE(child<QLineEdit>(&w, "Edit10")->text(), QStringLiteral("0,5"));
    QVERIFY(child<QLineEdit>(&w, "Edit8")->isEnabled());
    QCOMPARE(child<QLabel>(&w, "Label47")->text(), QStringLiteral("2"));
}

// Once equation 0 is selected, a material that disables its button leaves it checked, and
// equation() still returns 0. The workspace stores the material exactly as given.
void TestForwardWindow::disabledEquationStaysSelected() {
    RecordingUi ui;
    TProtlDopr w(*m_ws, nullptr, &m_outputs);
    w.selectEquation(0);
    Data d = material();
    // With these three fields changed, buttons 0 and 2 are disabled and buttons 1 and 3 stay
    // enabled.
    d.pol_a = 0;
    d.pn5[0] = 0;
    d.rlfd[0] = 3;
    w.MaterialChosen(d);
    QVERIFY(!child<QRadioButton>(&w, "RcePretOdporu0")->isEnabled());
    QVERIFY(child<QRadioButton>(&w, "RcePretOdporu0")->isChecked());
    QCOMPARE(int(w.equation()), 0);
    QVERIFY(child<QRadioButton>(&w, "RcePretOdporu1")->isEnabled());
    QVERIFY(!child<QRadioButton>(&w, "RcePretOdporu2")->isEnabled());
    QVERIFY(child<QRadioButton>(&w, "RcePretOdporu3")->isEnabled());
    QCOMPARE(child<QLabel>(&w, "Label30")->text(), QStringLiteral("C45"));
    QCOMPARE(child<QLabel>(&w, "Label31")->text(), QStringLiteral("20°C"));
    QCOMPARE(m_ws->forward().material, d);
}

// Inputs outside three ranges raise three Yes/No warnings in turn. Two Yes answers pass the first
// two, and No at the third refuses and asks for new values. Nothing is stored. Label20 is red and
// Label24 is not.
void TestForwardWindow::validityQuestionsYesYesNo() {
    RecordingUi ui;
    TProtlDopr w(*m_ws, nullptr, &m_outputs);
    w.show();
    prepare(w);
    // Only the first five fields change; the rest keep the values from prepare.
    fill(w, {"40", "40", "40", "30", "20"});
    ui.answers = {Answer::Yes, Answer::Yes, Answer::No};
    w.VypocetClick();
    // The questions break their lines with \r and are compared exactly.
    QCOMPARE(ui.texts(), (QStringList{"Jste mimo povolený interval pro h0/D0\rChcete pokracovat ve výpočtu ?",
                                      "Jste mimo povolený interval pro s0/s3\rChcete pokracovat ve výpočtu ?",
                                      "Jste mimo povolený interval pro eps\rChcete pokracovat ve výpočtu ?",
                                      "Zadejte nové hodnoty D0 D3"}));
    QCOMPARE(ui.messages[0].kind, MsgKind::Warning);
    QCOMPARE(ui.messages[0].buttons, Buttons::YesNo);
    QCOMPARE(ui.messages[3].kind, MsgKind::Information);
    QVERIFY(m_ws->forward().history.isEmpty());
    QCOMPARE(child<QLabel>(&w, "Label20")->text(), QStringLiteral("1,000"));
    QCOMPARE(child<QLabel>(&w, "Label20")->palette().color(child<QLabel>(&w, "Label20")->backgroundRole()),
             QColor(255, 0, 0));
    QVERIFY(child<QLabel>(&w, "Label24")->palette().color(child<QLabel>(&w, "Label24")->backgroundRole()) !=
            QColor(255, 0, 0));
}

// Edit4 at 60 pushes Label24 to 2,197, and the single question names eps. No refuses the
// calculation.
void TestForwardWindow::phi3QuestionNamesEps() {
    RecordingUi ui;
    TProtlDopr w(*m_ws, nullptr, &m_outputs);
    prepare(w);
    child<QLineEdit>(&w, "Edit4")->setText(QStringLiteral("60"));
    ui.answers = {Answer::No};
    w.VypocetClick();
    QCOMPARE(ui.texts(), (QStringList{"Jste mimo povolený interval pro eps\rChcete pokracovat ve výpočtu ?",
                                      "Zadejte nové hodnoty D0 D3"}));
    QCOMPARE(child<QLabel>(&w, "Label24")->text(), QStringLiteral("2,197"));
}

// 25 and 74,99 display as 3,000 yet the label is red, so the colour comes from the value before
// rounding, not from the text. Yes keeps the calculation.
void TestForwardWindow::redFromUnroundedValue() {
    RecordingUi ui;
    TProtlDopr w(*m_ws, nullptr, &m_outputs);
    prepare(w);
    child<QLineEdit>(&w, "Edit1")->setText(QStringLiteral("25"));
    child<QLineEdit>(&w, "Edit2")->setText(QStringLiteral("74,99"));
    ui.answers = {Answer::Yes};
    w.VypocetClick();
    QCOMPARE(child<QLabel>(&w, "Label20")->text(), QStringLiteral("3,000"));
    QCOMPARE(child<QLabel>(&w, "Label20")->palette().color(child<QLabel>(&w, "Label20")->backgroundRole()),
             QColor(255, 0, 0));
    QCOMPARE(m_ws->forward().history.size(), 1);
    // The next press resets the colours first.
    child<QLineEdit>(&w, "Edit2")->setText(QStringLiteral("75"));
    w.VypocetClick();
    QVERIFY(child<QLabel>(&w, "Label20")->palette().color(child<QLabel>(&w, "Label20")->backgroundRole()) !=
            QColor(255, 0, 0));
}

void TestForwardWindow::calculationAppendsAndLists() {
    RecordingUi ui;
    TProtlDopr w(*m_ws, nullptr, &m_outputs);
    prepare(w);
    w.VypocetClick();
    QVERIFY(ui.messages.isEmpty());
    QCOMPARE(m_ws->forward().history.size(), 1);
    const Calculation& c = m_ws->forward().history.at(0);
    const Souhrn& r = c.record;
    QCOMPARE(r[Fce], QStringLiteral("polytropa"));
    QCOMPARE(r[TypVypoctu], QStringLiteral("s kuzelem"));
    QCOMPARE(r[Alfa2], QStringLiteral("60 °"));
    // Only the unit suffix is fixed here; the number depends on the material.
    QVERIFY(r[F].endsWith(QStringLiteral(" kN")));
    // Its numbers and its material beside the texts: the force as the text
    // rounds it, the inputs as typed, the material as chosen.
    QVERIFY(c.numbers[Number::F]);
    // The stored number, formatted to two decimals, must reproduce the text exactly.
    QCOMPARE(formatFixed(*c.numbers[Number::F], 2) + QStringLiteral(" kN"), r[F]);
    // Inputs are stored as typed. Die holds 0, the die type that prepare chose.
    QCOMPARE(c.numbers[Number::D0], std::optional<double>(30));
    QCOMPARE(c.numbers[Number::Die], std::optional<double>(0));
    QVERIFY(c.material && *c.material == material());
    QCOMPARE(test::historyLines(&w),
             QStringList{QStringLiteral("C45 20°  D0 = 30 mm h0 = 100 mm D1 = 40 mm D2 = 40 mm D3 = 20 mm "
                                        "L1 = 50 mm L3 = 5 mm")});
    QVERIFY(child<QPushButton>(&w, "UlozitP")->isEnabled() && child<QPushButton>(&w, "TiskP")->isEnabled());
}

// Calculated at 100, 200 and 20, the history is sorted by temperature, and the latest calculation,
// 20, ends up at index 0. Saving in both forms and printing all act on it.
void TestForwardWindow::latestEntryAfterReordering() {
    RecordingUi ui;
    TProtlDopr w(*m_ws, nullptr, &m_outputs);
    for (int t : {100, 200, 20}) {
        prepare(w, t);
        w.VypocetClick();
    }
    QStringList temps;
    for (int i = 0; i < 3; ++i)
        temps << m_ws->forward().history.at(i).record[Teplota];
    QCOMPARE(temps, (QStringList{"20", "100", "200"}));
    QCOMPARE(w.latestEntry(), std::optional<int>(0));
    child<QPushButton>(&w, "UlozitP")->click();
    // Ulozitjako1 switches the next Uložit from txt to doc.
    child<QRadioButton>(&w, "Ulozitjako1")->setChecked(true);
    child<QPushButton>(&w, "UlozitP")->click();
    child<QPushButton>(&w, "TiskP")->click();
    QCOMPARE(m_outputs.calls, (QStringList{"txt 20", "doc 20", "print 20"}));
}

// The gap after the temperature is set when the list is rebuilt. With a die-0 and a die-1 entry
// both listed it is one space. After the die-0 entry is deleted, the rebuilt line has two.
void TestForwardWindow::separatorsFollowLastRebuild() {
    RecordingUi ui;
    TProtlDopr w(*m_ws, nullptr, &m_outputs);
    prepare(w, 20, 0);
    w.VypocetClick();
    prepare(w, 100, 1);
    w.VypocetClick();
    const QStringList one = test::historyLines(&w);
    QVERIFY(one[0].startsWith(QStringLiteral("C45 20° D0 = ")));
    QVERIFY(one[1].startsWith(QStringLiteral("C45 100° D0 = ")));
    // Die type 1 leaves the angle text as a bare unit and no Alfa2 number, while f2 holds the 0,5
    // from prepare.
    QCOMPARE(m_ws->forward().history.at(1).record[Alfa2], QStringLiteral(" °"));
    QCOMPARE(m_ws->forward().history.at(1).record[f2], QStringLiteral("0,5"));
    QVERIFY(!m_ws->forward().history.at(1).numbers[Number::Alfa2]);
    ui.answers = {Answer::Yes};
    w.DeleteHistoryEntry(0);
    QVERIFY(test::historyLines(&w)[0].startsWith(QStringLiteral("C45 100°  D0 = ")));
}

// A new window lists nothing and shows no material, although the workspace still holds one entry.
// After its own first calculation it lists both.
void TestForwardWindow::reopenedWindowListsAfterFirstCalculation() {
    RecordingUi ui;
    {
        TProtlDopr w(*m_ws, nullptr, &m_outputs);
        prepare(w, 100);
        w.VypocetClick();
    }
    TProtlDopr w(*m_ws, nullptr, &m_outputs);
    QCOMPARE(child<QListWidget>(&w, "ListBox1")->count(), 0);
    QVERIFY(child<QLabel>(&w, "Label30")->text().isEmpty());
    QCOMPARE(m_ws->forward().history.size(), 1);
    w.VypocetClick();
    QCOMPARE(ui.texts().last(), MsgNoMaterial);
    prepare(w, 20);
    w.VypocetClick();
    QCOMPARE(test::historyLines(&w).size(), 2);
}

void TestForwardWindow::failedCalculationLeavesHistory() {
    RecordingUi ui;
    TProtlDopr w(*m_ws, nullptr, &m_outputs);
    prepare(w, 100);
    w.VypocetClick();
    const QStringList before = test::historyLines(&w);
    prepare(w, 20);
    child<QLineEdit>(&w, "Edit3")->setText(QStringLiteral("0,0")); // D1: step 13 divides by zero
    // The click path turns the division error into a single Stop message. The history, the list
    // and the latest entry stay as they were.
    child<QPushButton>(&w, "Vypocet")->click();
    QCOMPARE(ui.texts(), QStringList{QStringLiteral("Floating point division by zero.")});
    QCOMPARE(ui.messages[0].kind, MsgKind::Stop);
    QCOMPARE(m_ws->forward().history.size(), 1);
    QCOMPARE(test::historyLines(&w), before);
    QCOMPARE(w.latestEntry(), std::optional<int>(0)); // still the 100 °C calculation
}

void TestForwardWindow::fullHistoryRefusesAnother() {
    // A history as large as one project file holds takes no more: said
    // before anything is calculated, so the journal can always be read back.
    RecordingUi ui;
    TProtlDopr w(*m_ws, nullptr, &m_outputs);
    prepare(w, 20);
    w.VypocetClick();
    const Calculation one = m_ws->forward().history.at(0);
    QList<std::pair<Calculation, int>> full;
    // MaxEntries copies of the first calculation, put in place through assign rather than through
    // the window.
    full.fill({one, 20}, project::MaxEntries);
    m_ws->forward().history.assign(full);
    ui.clear();
    // Refused with one message before calculating, and the size stays at the limit.
    w.VypocetClick();
    QCOMPARE(ui.texts(), QStringList{MsgHistoryFull});
    QCOMPARE(m_ws->forward().history.size(), project::MaxEntries);
}

// No keeps the entry and says so. The second deletion, with no answer queued, removes it and
// leaves the list empty.
void TestForwardWindow::deletionAndMend() {
    RecordingUi ui;
    TProtlDopr w(*m_ws, nullptr, &m_outputs);
    prepare(w, 20);
    w.VypocetClick();
    ui.answers = {Answer::No};
    w.DeleteHistoryEntry(0);
    QCOMPARE(ui.texts(), (QStringList{"Opravdu chcete smazat záznam?", "Záznam byl zachován."}));
    QCOMPARE(m_ws->forward().history.size(), 1);
    ui.clear();
    w.DeleteHistoryEntry(0);
    QCOMPARE(ui.texts(), (QStringList{"Opravdu chcete smazat záznam?", "Záznam byl odstraněn."}));
    QCOMPARE(ui.messages[0].kind, MsgKind::Warning);
    QCOMPARE(ui.messages[1].kind, MsgKind::Information);
    QVERIFY(m_ws->forward().history.isEmpty());
    QCOMPARE(child<QListWidget>(&w, "ListBox1")->count(), 0);
    // The latest calculation is gone: its buttons have nothing to act on.
    QVERIFY(!child<QPushButton>(&w, "UlozitP")->isEnabled() && !child<QPushButton>(&w, "TiskP")->isEnabled());
    // A new calculation enables the buttons again.
    prepare(w, 20);
    w.VypocetClick();
    QVERIFY(child<QPushButton>(&w, "UlozitP")->isEnabled());
}

void TestForwardWindow::listClickRunsTickedActions() {
    RecordingUi ui;
    TProtlDopr w(*m_ws, nullptr, &m_outputs);
    w.show();
    for (int t : {20, 100}) {
        prepare(w, t);
        w.VypocetClick();
    }
    w.OtevriClick();
    QCOMPARE(w.size(), QSize(631, 446));
    QVERIFY(child<QListWidget>(&w, "ListBox1")->isVisible() && child<QPushButton>(&w, "Zavri")->isVisible() &&
            !child<QPushButton>(&w, "Otevri")->isVisible());
    QVERIFY(!child<QCheckBox>(&w, "txt")->isVisible());
    child<QListWidget>(&w, "ListBox1")->setCurrentRow(0);
    QTest::mouseClick(child<QListWidget>(&w, "ListBox1")->viewport(), Qt::LeftButton, {},
                      child<QListWidget>(&w, "ListBox1")
                          ->visualItemRect(child<QListWidget>(&w, "ListBox1")->item(1))
                          .center());
    QVERIFY(m_outputs.calls.isEmpty()); // nothing ticked
    child<QCheckBox>(&w, "Ulozit")->click();
    // The format boxes appear only while Ulozit is ticked.
    QVERIFY(child<QCheckBox>(&w, "txt")->isVisible());
    child<QCheckBox>(&w, "txt")->click();
    child<QCheckBox>(&w, "Tisk")->click();
    QTest::mouseClick(child<QListWidget>(&w, "ListBox1")->viewport(), Qt::LeftButton, {},
                      child<QListWidget>(&w, "ListBox1")
                          ->visualItemRect(child<QListWidget>(&w, "ListBox1")->item(1))
                          .center());
    QCOMPARE(m_outputs.calls, (QStringList{"txt 100", "print 100"}));
    // The arrow keys act on every line passed.
    m_outputs.calls.clear();
    child<QListWidget>(&w, "ListBox1")->setFocus();
    QTest::keyClick(child<QListWidget>(&w, "ListBox1"), Qt::Key_Up);
    QCOMPARE(m_outputs.calls, (QStringList{"txt 20", "print 20"}));
    w.ZavriClick();
    QCOMPARE(w.size(), QSize(310, 446));
    QVERIFY(!child<QListWidget>(&w, "ListBox1")->isVisible() &&
            child<QPushButton>(&w, "Otevri")->isVisible());
    QVERIFY(child<QCheckBox>(&w, "Ulozit")->isChecked()); // the ticks stay until the next opening
    w.OtevriClick();
    QVERIFY(!child<QCheckBox>(&w, "Ulozit")->isChecked() && !child<QCheckBox>(&w, "Tisk")->isChecked() &&
            !child<QCheckBox>(&w, "txt")->isVisible());
}

// Ticking Vymaz unticks Ulozit, txt and Tisk and hides both format boxes, so deleting never runs
// alongside saving or printing.
void TestForwardWindow::vymazClearsOthers() {
    RecordingUi ui;
    TProtlDopr w(*m_ws, nullptr, &m_outputs);
    w.show();
    w.OtevriClick();
    child<QCheckBox>(&w, "Ulozit")->click();
    child<QCheckBox>(&w, "txt")->click();
    child<QCheckBox>(&w, "Vymaz")->click();
    QVERIFY(child<QCheckBox>(&w, "Vymaz")->isChecked());
    QVERIFY(!child<QCheckBox>(&w, "Ulozit")->isChecked() && !child<QCheckBox>(&w, "txt")->isChecked() &&
            !child<QCheckBox>(&w, "Tisk")->isChecked());
    QVERIFY(!child<QCheckBox>(&w, "txt")->isVisible() && !child<QCheckBox>(&w, "doc")->isVisible());
}

void TestForwardWindow::keysAndEnter() {
    RecordingUi ui;
    TProtlDopr w(*m_ws, nullptr, &m_outputs);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QApplication::setActiveWindow(&w);
    child<QLineEdit>(&w, "Edit9")->setFocus();
    // The second comma is refused, leaving one decimal separator.
    QTest::keyClicks(child<QLineEdit>(&w, "Edit9"), QStringLiteral("2,5,"));
    QCOMPARE(child<QLineEdit>(&w, "Edit9")->text(), QStringLiteral("2,5"));
    // A dot and a minus are refused as well: three refusals, three beeps.
    QTest::keyClicks(child<QLineEdit>(&w, "Edit9"), QStringLiteral(".-"));
    QCOMPARE(child<QLineEdit>(&w, "Edit9")->text(), QStringLiteral("2,5"));
    QCOMPARE(ui.beeps, 3);
    QTest::keyClick(child<QLineEdit>(&w, "Edit9"), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(&w, "Edit10"));
    // Enter selects the next field's text, so typing replaces it.
    child<QLineEdit>(&w, "Edit1")->setText(QStringLiteral("100"));
    child<QLineEdit>(&w, "Edit2")->setText(QStringLiteral("100"));
    child<QLineEdit>(&w, "Edit1")->setFocus();
    // With the cursor at the end of Edit1, what typing does in Edit2 depends only on the selection
    // that Return makes there.
    child<QLineEdit>(&w, "Edit1")->end(false);
    QTest::keyClick(child<QLineEdit>(&w, "Edit1"), Qt::Key_Return);
    // Typing 7 replaces the 100 in Edit2 because Return selected it.
    QTest::keyClicks(child<QLineEdit>(&w, "Edit2"), QStringLiteral("7"));
    QCOMPARE(child<QLineEdit>(&w, "Edit2")->text(), QStringLiteral("7"));
    w.selectEquation(0);
    // With equation 0 and die type 1, Return skips Edit8 and Edit10: Edit7 goes to Edit9, then
    // Edit11, then the button.
    w.selectDieType(1);
    child<QLineEdit>(&w, "Edit7")->setFocus();
    QTest::keyClick(child<QLineEdit>(&w, "Edit7"), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(&w, "Edit9"));
    QTest::keyClick(child<QLineEdit>(&w, "Edit9"), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(&w, "Edit11"));
    QTest::keyClick(child<QLineEdit>(&w, "Edit11"), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), child<QPushButton>(&w, "Vypocet"));
    QVERIFY(m_ws->forward().history.isEmpty()); // Enter only moves the focus
}

void TestForwardWindow::longMaterialNameAndLines() {
    RecordingUi ui;
    TProtlDopr w(*m_ws, nullptr, &m_outputs);
    w.show();
    for (const QString& name : {QStringLiteral("C45"), QStringLiteral("42CrMo4 (15 142)"),
                                QStringLiteral("X210CrW12-1.2436-ESU-umgeschmolzen (19 437)")}) {
        Data d = material();
        d.nazev = name;
        w.MaterialChosen(d);
        // The whole name is on the window, and nothing overlaps it.
        const auto* label = child<QLabel>(&w, "Label30");
        // Lays the name out at the label's width, wrapping anywhere, to get the height the whole
        // name needs.
        QTextLayout layout(name, label->font());
        QTextOption wrap;
        wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(wrap);
        layout.beginLayout();
        qreal height = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(label->width());
            height += line.height();
        }
        layout.endLayout();
        // Names of every day length are shown whole; a longer one as far as
        // the room goes, and whole in its tool tip.
        if (name.size() < 30) QVERIFY2(label->height() >= height, qPrintable(name));
        QCOMPARE(label->toolTip(), name);
        for (const char* other : {"Ulozitjako", "UlozitP", "Panel3", "Label31", "Label29", "VyberMaterial"})
            QVERIFY2(!label->geometry().intersects(child<QWidget>(&w, other)->geometry()),
                     qPrintable(name + QLatin1Char(' ') + QLatin1String(other)));
        QVERIFY(
            !child<QLabel>(&w, "Label31")->geometry().intersects(child<QWidget>(&w, "UlozitP")->geometry()));
    }
    // A history line is never cut short: the list is as wide as its widest line.
    prepare(w);
    w.VypocetClick();
    const QListWidget* list = child<QListWidget>(&w, "ListBox1");
    // No eliding, and the list is wider than its line's text.
    QCOMPARE(list->textElideMode(), Qt::ElideNone);
    QVERIFY(list->width() > list->fontMetrics().horizontalAdvance(list->item(0)->text()));
    // A short line first and the long one after it: each line's place holds
    // all of its text (the lines are laid out alike, not each measured).
    Data shortName = material(0);
    shortName.nazev = QStringLiteral("C10");
    w.MaterialChosen(shortName);
    fill(w, Valid);
    w.VypocetClick();
    QCOMPARE(list->count(), 2);
    QVERIFY(list->item(0)->text().startsWith(QStringLiteral("C10")));
    // Every line's rectangle must hold its whole text, the long line included even though it is
    // listed after the short one.
    for (int i = 0; i < list->count(); ++i)
        QVERIFY2(list->visualItemRect(list->item(i)).width() >=
                     list->fontMetrics().horizontalAdvance(list->item(i)->text()),
                 qPrintable(list->item(i)->text()));
}

void TestForwardWindow::textProtocolOfLatestAndOfLine() {
    QTemporaryDir dir;
    RecordingUi ui;
    TProtlDopr w(*m_ws); // its real outputs
    for (int t : {100, 20}) {
        prepare(w, t);
        w.VypocetClick();
    }
    ui.clear();
    // Two names for the two save dialogs that follow. The output adds the extension.
    ui.saveAnswers = {dir.filePath(QStringLiteral("a")), dir.filePath(QStringLiteral("b"))};
    child<QPushButton>(&w, "UlozitP")->click();
    QFile a(dir.filePath(QStringLiteral("a.txt")));
    QVERIFY(a.open(QIODevice::ReadOnly));
    // Uložit saves the latest calculation, the 20 degree one. The line ends in CR LF, and the
    // literal is split so the C stays out of the hex escape.
    QVERIFY(a.readAll().contains("Teplota : 20 \xB0"
                                 "C\r\n")); // the latest calculation
    // A ticked line saves that entry.
    w.OtevriClick();
    child<QCheckBox>(&w, "Ulozit")->click();
    child<QCheckBox>(&w, "txt")->click();
    w.ListBox1Click(1);
    QFile b(dir.filePath(QStringLiteral("b.txt")));
    QVERIFY(b.open(QIODevice::ReadOnly));
    QVERIFY(b.readAll().contains("Teplota : 100 \xB0"
                                 "C\r\n"));
    // The latest deleted: "Uložit" has nothing to act on and asks for no file.
    ui.answers = {Answer::Yes};
    // latestEntry holds a value here because both entries exist. Deleting it leaves Uložit without
    // a target, so no dialog is logged.
    w.DeleteHistoryEntry(*w.latestEntry());
    ui.clear();
    w.UlozitPClick();
    QVERIFY(ui.log.isEmpty());
}

// No keeps the window open and Yes closes it. The same question is asked both times.
void TestForwardWindow::ukoncitAsks() {
    RecordingUi ui;
    TProtlDopr w(*m_ws, nullptr, &m_outputs);
    w.show();
    ui.answers = {Answer::No, Answer::Yes};
    child<QPushButton>(&w, "Ukoncit")->click();
    QVERIFY(w.isVisible());
    child<QPushButton>(&w, "Ukoncit")->click();
    QVERIFY(!w.isVisible());
    QCOMPARE(ui.texts(),
             QStringList(2, QStringLiteral("Skutečně chcete ukončit výpočty Dopředného Protlačování ?")));
}

// QTEST_MAIN creates the QApplication and runs each private slot between init and cleanup.
QTEST_MAIN(TestForwardWindow)
#include "test_forward_window.moc"
