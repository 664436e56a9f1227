/*
 * Drives the backward-extrusion window TProtlZpet through its public slots and through child
 * widgets found by object name. It checks what the window shows, what it stores in the shared
 * Workspace history and what it hands to its outputs. QtTest runs init before every test, so each
 * test starts with a fresh Workspace. A RecordingUi created in the test records the messages,
 * takes queued answers and save names, and logs save, open and preview requests. Most tests pass
 * m_outputs, which turns output requests into strings. A few build the window without it, so its
 * real outputs write into a temporary directory.
 */
#include "domain/BackwardUnit.h"
#include "domain/Journal.h"
#include "domain/Project.h"
#include "gui/U_ProtlZpet.h"
#include "output/ChartWorkbook.h"
#include "output/DocumentFiles.h"
#include "output/Protocol.h"
#include "output/TextSave.h"
#include "support/Materials.h"
#include "support/RecordingUi.h"
#include "support/Windows.h"

#include "support/Controls.h"

#include <QBuffer>
#include <QPdfWriter>
#include <QtTest>
#include <QtWidgets>

using namespace prolis;
using prolis::test::child;
using namespace prolis::bwd;
using enum prolis::bwd::Field;
using S = prolis::bwd::SummaryField;
using prolis::test::RecordingUi;

namespace {
// Only the temperature changes between calculations here, so the sorting and deletion tests can
// tell entries apart by their Teplota column.
Data material(int temperature = 20) {
    return test::workedMaterial(temperature);
}

// Writes the texts into Edit1 to Edit6 in order. A shorter list leaves the later fields as they
// were, so a test can change only the dimensions and keep the friction values already typed.
void fill(TProtlZpet& w, const QStringList& t) {
    const QList<QLineEdit*> e{child<QLineEdit>(&w, "Edit1"), child<QLineEdit>(&w, "Edit2"),
                              child<QLineEdit>(&w, "Edit3"), child<QLineEdit>(&w, "Edit4"),
                              child<QLineEdit>(&w, "Edit5"), child<QLineEdit>(&w, "Edit6")};
    for (int i = 0; i < t.size(); ++i)
        e[i]->setText(t[i]);
}

// Returns an empty array when the file cannot be opened, so a missing output file fails the byte
// comparison instead of stopping the test.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The worked example's inputs, written with decimal commas. workedExampleInWindow checks the
// results they give at 20 degrees.
const QStringList Example{"40", "30", "30", "40", "0,1", "0,05"};

// Runs one full calculation in the order the window checks its inputs: material, equation 0, the
// six fields, then the calculate slot. When nothing fails, each call appends one history entry.
void calculateAt(TProtlZpet& w, int temperature) {
    w.MaterialChosen(material(temperature));
    w.selectEquation(0);
    fill(w, Example);
    w.VypocetClick();
}

} // namespace

// QtTest runs these private slots in declaration order, each one between init and cleanup.
class TestBackwardWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void materialBesideUlozitJako();
    void cleanup();
    void sequenceWarnings();
    void workedExampleInWindow();
    void epsilonRefused();
    void phi1RefusedKeepsRecords();
    void latestAfterSorting();
    void failureMend();
    void deletion();
    void journalHoldsWhatTheListShows();
    void summaryOutputsAndStopFlag();
    void textProtocolsThroughTheWindow();
    void printedReportsThroughTheWindow();
    void summaryWordThroughTheWindow();
    void chartThroughTheWindow();
    void latestDeletedSkipsOwnSteps();
    void listClickAndChecks();
    void reopenKeepsRecords();
    void keysAndEnter();

private:
    // Stands in for the window's outputs in most tests. Each request is recorded in calls as a
    // string such as "txt 100" or "print summary of 1", and result sets what the request reports
    // back.
    test::RecordingOutputs m_outputs;
    // Recreated in init, so neither the history nor StopFlag carries over from one test to the
    // next.
    std::unique_ptr<Workspace> m_ws;
};

// Puts result back to Done, because summaryOutputsAndStopFlag switches it to Unavailable,
// Cancelled and Failed.
void TestBackwardWindow::init() {
    m_ws = std::make_unique<Workspace>();
    m_outputs.calls.clear();
    m_outputs.result = OutputResult::Done;
}

void TestBackwardWindow::cleanup() {}

// Each press of calculate stops at the next missing input, in this order: no material, a zero
// dimension, no equation, then empty friction fields. Every message is a warning, Edit7 stays
// empty and no entry is stored.
void TestBackwardWindow::sequenceWarnings() {
    RecordingUi ui;
    TProtlZpet w(*m_ws, nullptr, &m_outputs);
    QCOMPARE(w.windowTitle(), QStringLiteral("Protlačování Zpětné"));
    w.VypocetClick();
    w.MaterialChosen(material());
    // Only four fields are filled. Edit2 is zero, and Edit5 and Edit6 stay empty for the last
    // check.
    fill(w, {"40", "0", "30", "40"});
    w.VypocetClick();
    // With Edit2 no longer zero, the next press gets as far as the equation check.
    child<QLineEdit>(&w, "Edit2")->setText(QStringLiteral("30"));
    w.VypocetClick();
    w.selectEquation(0);
    w.VypocetClick();
    QCOMPARE(ui.texts(), (QStringList{MsgNoMaterial, MsgNoDimensions, MsgNoEquation, MsgNoFriction}));
    for (const auto& m : ui.messages)
        QCOMPARE(m.kind, MsgKind::Warning);
    QVERIFY(child<QLineEdit>(&w, "Edit7")->text().isEmpty());
    QVERIFY(m_ws->backward().history.isEmpty());
}

// Checks the worked example from end to end. The labels show three decimals with a comma, one
// history entry carries the result texts in both its record and its summary row, and the list line
// is built from the material, the temperature and the four dimensions.
void TestBackwardWindow::workedExampleInWindow() {
    RecordingUi ui;
    TProtlZpet w(*m_ws, nullptr, &m_outputs);
    calculateAt(w, 20);
    QVERIFY(ui.messages.isEmpty());
    QCOMPARE(child<QLineEdit>(&w, "Edit7")->text(), QStringLiteral("0,075"));
    QCOMPARE(child<QLabel>(&w, "Label20")->text(), QStringLiteral("22,222"));
    QCOMPARE(child<QLabel>(&w, "Label21")->text(), QStringLiteral("0,259"));
    QCOMPARE(child<QLabel>(&w, "Label23")->text(), QStringLiteral("0,300"));
    QCOMPARE(child<QLabel>(&w, "Label24")->text(), QStringLiteral("0,525"));
    QCOMPARE(child<QLabel>(&w, "Label27")->text(), QStringLiteral("0,225"));
    QCOMPARE(m_ws->backward().history.size(), 1);
    const Entry& e = m_ws->backward().history.at(0);
    QCOMPARE(e.record[F], QStringLiteral("1094,66 kN"));
    QCOMPARE(e.record[Fce], QStringLiteral("Polytropa"));
    QCOMPARE(e.row[S::F], QStringLiteral("1094,66"));
    QCOMPARE(test::historyLines(&w),
             QStringList{QStringLiteral("C45 20°  D0 = 40 mm h0 = 30 mm d = 30 mm H = 40 mm")});
    // A successful calculation enables the save, print and chart buttons.
    QVERIFY(child<QPushButton>(&w, "UlozitP")->isEnabled() && child<QPushButton>(&w, "TiskP")->isEnabled() &&
            child<QPushButton>(&w, "GrafBB")->isEnabled());
}

// A second calculation with inputs outside the allowed range. Answering No refuses it, sets
// StopFlag, moves the focus to Edit1 and colours Label21 red, and the history keeps only the first
// entry.
void TestBackwardWindow::epsilonRefused() {
    RecordingUi ui;
    TProtlZpet w(*m_ws, nullptr, &m_outputs);
    // The window must be shown and active before focusWidget can be compared.
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QApplication::setActiveWindow(&w);
    calculateAt(w, 20);
    ui.clear();
    fill(w, {"40", "10", "20", "12,5"}); // eps 0.75
    child<QLineEdit>(&w, "Edit3")->setFocus();
    ui.answers = {Answer::No};
    w.VypocetClick();
    QCOMPARE(ui.texts(), (QStringList{QuestionEpsilon, RefusalEpsilon}));
    QCOMPARE(ui.messages[0].kind, MsgKind::Warning);
    QCOMPARE(ui.messages[1].kind, MsgKind::Information);
    QVERIFY(m_ws->backward().StopFlag);
    QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(&w, "Edit1"));
    QCOMPARE(child<QLabel>(&w, "Label21")->text(), QStringLiteral("0,750"));
    QCOMPARE(child<QLabel>(&w, "Label21")->palette().color(child<QLabel>(&w, "Label21")->backgroundRole()),
             QColor(255, 0, 0));
    QCOMPARE(child<QLabel>(&w, "Label23")->text(), QStringLiteral("0,300")); // the strains were not reached
    QCOMPARE(m_ws->backward().history.size(), 1);
}

// A lower fimax makes the same inputs trip the phi1 question. No stores nothing and leaves the
// earlier record untouched. Yes carries on and appends a second entry.
void TestBackwardWindow::phi1RefusedKeepsRecords() {
    RecordingUi ui;
    TProtlZpet w(*m_ws, nullptr, &m_outputs);
    calculateAt(w, 20);
    const Entry before = m_ws->backward().history.at(0);
    Data d = material();
    d.fimax = 0.2;
    w.MaterialChosen(d);
    ui.clear();
    ui.answers = {Answer::No};
    w.VypocetClick();
    QCOMPARE(ui.texts(), (QStringList{QuestionFi1, RefusalFi1}));
    QVERIFY(m_ws->backward().StopFlag);
    QCOMPARE(m_ws->backward().history.size(), 1);
    QCOMPARE(m_ws->backward().history.at(0).record, before.record);
    // Yes goes on.
    ui.answers = {Answer::Yes};
    w.VypocetClick();
    QVERIFY(!m_ws->backward().StopFlag);
    QCOMPARE(m_ws->backward().history.size(), 2);
}

// Calculated at 200, 20 and 100, the summary rows come out sorted by temperature. The save, print
// and chart actions still act on the latest calculation, the 100 degree one, or on all three rows.
void TestBackwardWindow::latestAfterSorting() {
    RecordingUi ui;
    TProtlZpet w(*m_ws, nullptr, &m_outputs);
    for (int t : {200, 20, 100})
        calculateAt(w, t);
    QStringList temps;
    for (const SouhrnVysl& r : m_ws->backward().summaryRows())
        temps << r[S::Teplota];
    QCOMPARE(temps, (QStringList{"20", "100", "200"}));
    // One answer for each question: the text format first, then the Word format.
    ui.answers = {Answer::Yes, Answer::Yes};
    w.UlozitPClick();
    QCOMPARE(ui.texts(), (QStringList{"Uložit aktuální výpočet ve formátu *.TXT?",
                                      "Uložit aktuální výpočet ve formátu *.DOC? (MS Word)"}));
    QCOMPARE(ui.messages[0].kind, MsgKind::Confirmation);
    QCOMPARE(m_outputs.calls, (QStringList{"txt 100", "doc 100"}));
    // The second question is asked whatever the first answer.
    m_outputs.calls.clear();
    ui.answers = {Answer::No, Answer::Yes};
    w.UlozitPClick();
    QCOMPARE(m_outputs.calls, QStringList{"doc 100"});
    w.TiskPClick();
    w.GrafBBClick();
    // Print and chart ask nothing. Print takes the latest entry, and the chart takes all three
    // summary rows.
    QCOMPARE(m_outputs.calls, (QStringList{"doc 100", "print 100", "chart summary of 3"}));
}

// H equal to h0 makes the calculation fail. Going through the button click shows the error as a
// message. The history, the summary rows and the list keep their single entry.
void TestBackwardWindow::failureMend() {
    RecordingUi ui;
    TProtlZpet w(*m_ws, nullptr, &m_outputs);
    calculateAt(w, 100);
    fill(w, {"40", "30", "30", "30"}); // H = h0: phi1 = 0
    child<QPushButton>(&w, "Vypocet")->click();
    QCOMPARE(ui.texts(), QStringList{QStringLiteral("Invalid floating point operation.")});
    QCOMPARE(m_ws->backward().history.size(), 1);
    QCOMPARE(m_ws->backward().summaryRows().size(), 1);
    QCOMPARE(test::historyLines(&w).size(), 1);
    QCOMPARE(child<QLabel>(&w, "Label23")->text(), QStringLiteral("0,000")); // the values already shown stay
}

// With a Journal and a Keeper attached, every calculation and deletion made through the window is
// written at once. Reading the project file back gives exactly the current units.
void TestBackwardWindow::journalHoldsWhatTheListShows() {
    QTemporaryDir dir;
    journal::Journal run(dir.path());
    journal::Keeper keeper(*m_ws, run);
    // Reads the journal's project file. valueOr({}) turns a read failure into an empty project, so
    // the comparison fails instead of the test stopping.
    const auto kept = [&] { return project::readProjectFile(run.path(), m_ws->units()).valueOr({}); };
    RecordingUi ui;
    TProtlZpet w(*m_ws, nullptr, &m_outputs);
    w.show();
    // Opening the panel shows ListBox1, so the later mouse click lands on a visible line.
    w.OtevriClick();
    // Each calculation through the button, the list sorted: on disk as listed.
    for (int t : {200, 20, 100}) {
        w.MaterialChosen(material(t));
        w.selectEquation(0);
        fill(w, Example);
        child<QPushButton>(&w, "Vypocet")->click();
        // Compared after every click, not only at the end, so each intermediate state on disk is
        // checked.
        QCOMPARE(kept(), project::projectOf(m_ws->units()));
    }
    QCOMPARE(kept().of(u"backward").size(), 3);
    // The 20 degree entry is first although it was calculated second: the stored order is the
    // sorted order.
    QCOMPARE(BackwardUnit::typed(kept().of(u"backward")[0]).row[S::Teplota], QStringLiteral("20"));
    // With its numbers and material.
    QCOMPARE(BackwardUnit::typed(kept().of(u"backward")[0]), m_ws->backward().history.at(0));
    QVERIFY(m_ws->backward().history.at(0).material);
    // An entry deleted by a click on its line with "Vymaž" ticked.
    child<QCheckBox>(&w, "Vymaz")->click();
    QListWidget* list = child<QListWidget>(&w, "ListBox1");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    QCOMPARE(m_ws->backward().history.size(), 2);
    QCOMPARE(kept(), project::projectOf(m_ws->units()));
    QCOMPARE(kept().of(u"backward").size(), 2);
    QCOMPARE(ui.messages.size(), 2); // the deletion's question and report; nothing about the journal
}

// In the sorted history {20, 100, 200}, index 0 is 20. No keeps it and says so. The next deletion
// goes ahead with no answer queued.
void TestBackwardWindow::deletion() {
    RecordingUi ui;
    TProtlZpet w(*m_ws, nullptr, &m_outputs);
    for (int t : {20, 100, 200})
        calculateAt(w, t);
    ui.clear();
    ui.answers = {Answer::No};
    w.DeleteHistoryEntry(0);
    QCOMPARE(ui.texts(), (QStringList{"Opravdu chcete smazat záznam?", "Záznam byl zachován."}));
    QCOMPARE(m_ws->backward().history.size(), 3);
    w.DeleteHistoryEntry(0);
    QStringList temps;
    for (const SouhrnVysl& r : m_ws->backward().summaryRows())
        temps << r[S::Teplota];
    QCOMPARE(temps, (QStringList{"100", "200"}));
    QCOMPARE(ui.texts().last(), QStringLiteral("Záznam byl odstraněn."));
    // After the first deletion the rows are {100, 200}. Deleting index 1 removes 200, then index 0
    // removes 100, which empties the list.
    w.DeleteHistoryEntry(1);
    w.DeleteHistoryEntry(0);
    QCOMPARE(test::historyLines(&w), QStringList{});
    QVERIFY(child<QPushButton>(&w, "UlozitP")->isEnabled() &&
            child<QPushButton>(&w, "GrafBB")->isEnabled()); // stay enabled
    // ... and, with no summary ticked, say that there is nothing, as "Graf"
    // does, instead of doing nothing without a word.
    m_outputs.calls.clear();
    ui.clear();
    child<QPushButton>(&w, "UlozitP")->click();
    child<QPushButton>(&w, "TiskP")->click();
    // One no-rows message from each button, and nothing reaches the outputs.
    QCOMPARE(ui.texts(), QStringList(2, out::MsgNoSummaryRows));
    QCOMPARE(m_outputs.calls, QStringList());
    // A summary ticked is still output (of no rows).
    child<QCheckBox>(&w, "TiskS")->click();
    ui.clear();
    child<QPushButton>(&w, "TiskP")->click();
    QVERIFY(ui.messages.isEmpty());
    QCOMPARE(m_outputs.calls, QStringList{QStringLiteral("print summary of 0")});
}

// Follows StopFlag through the summary outputs. A summary that is handed over, cancelled or failed
// sets the flag, so the latest calculation's output is skipped. An unavailable word processor
// leaves the flag clear, so the questions about the latest calculation follow. Clicking a summary
// box clears the flag.
void TestBackwardWindow::summaryOutputsAndStopFlag() {
    RecordingUi ui;
    TProtlZpet w(*m_ws, nullptr, &m_outputs);
    w.show();
    calculateAt(w, 20);
    // The save-as group is visible only while UlozitS is ticked.
    QVERIFY(!child<QGroupBox>(&w, "Ulozitjako")->isVisible());
    child<QCheckBox>(&w, "UlozitS")->click();
    QVERIFY(child<QGroupBox>(&w, "Ulozitjako")->isVisible());
    // Ulozitjako1 picks the document form, which is recorded as "doc summary".
    child<QRadioButton>(&w, "Ulozitjako1")->setChecked(true);
    ui.clear();
    // The summary document is handed over: the flag is set and "Uložit" asks
    // nothing about the current calculation.
    w.UlozitPClick();
    QCOMPARE(m_outputs.calls, QStringList{"doc summary of 1"});
    QVERIFY(m_ws->backward().StopFlag);
    QVERIFY(ui.messages.isEmpty());
    // No word processor: the flag stays clear and the questions follow.
    child<QCheckBox>(&w, "UlozitS")->click(); // hides the choice, clears the flag
    child<QCheckBox>(&w, "UlozitS")->click();
    QVERIFY(!m_ws->backward().StopFlag);
    m_outputs.calls.clear();
    // Unavailable: the summary attempt is still recorded, and then No and Yes to the two questions
    // add only "doc 20".
    m_outputs.result = OutputResult::Unavailable;
    ui.answers = {Answer::No, Answer::Yes};
    w.UlozitPClick();
    QVERIFY(!m_ws->backward().StopFlag);
    QCOMPARE(m_outputs.calls, (QStringList{"doc summary of 1", "doc 20"}));
    // A summary text that was cancelled or failed still sets the flag.
    for (OutputResult r : {OutputResult::Cancelled, OutputResult::Failed}) {
        // Ulozitjako0 picks the text form.
        child<QRadioButton>(&w, "Ulozitjako0")->setChecked(true);
        child<QCheckBox>(&w, "TiskS")->click(); // clears the flag
        m_outputs.result = r;
        ui.clear();
        w.UlozitPClick();
        QVERIFY(m_ws->backward().StopFlag);
        QVERIFY(ui.messages.isEmpty());
    }
    // The printed summary sets the flag when its preview closes: the report
    // of the latest calculation is skipped.
    m_outputs.result = OutputResult::Done;
    child<QCheckBox>(&w, "TiskS")->click(); // ticks it and clears the flag
    QVERIFY(!m_ws->backward().StopFlag);
    m_outputs.calls.clear();
    w.TiskPClick();
    QCOMPARE(m_outputs.calls, QStringList{"print summary of 1"});
    QVERIFY(m_ws->backward().StopFlag);
    // With the summary boxes clear and the flag set, neither button does anything.
    child<QCheckBox>(&w, "UlozitS")->setChecked(false);
    child<QCheckBox>(&w, "TiskS")->setChecked(false);
    m_outputs.calls.clear();
    ui.clear();
    w.UlozitPClick();
    w.TiskPClick();
    QVERIFY(m_outputs.calls.isEmpty());
    QVERIFY(ui.messages.isEmpty());
}

void TestBackwardWindow::textProtocolsThroughTheWindow() {
    // The window's own outputs: the summary save sets the flag even when
    // cancelled, and the latest calculation is then skipped.
    QTemporaryDir dir;
    RecordingUi ui;
    TProtlZpet w(*m_ws); // its real outputs
    calculateAt(w, 20);
    calculateAt(w, 100);
    child<QCheckBox>(&w, "UlozitS")->click();
    ui.clear();
    // No save name is queued, so the dialog is asked once and comes back empty. StopFlag is set
    // all the same, and no message is shown.
    w.UlozitPClick();
    QVERIFY(m_ws->backward().StopFlag);
    QCOMPARE(ui.log.filter(QStringLiteral("save:")).size(), 1);
    QVERIFY(ui.messages.isEmpty());
    // Chosen: the summary table of both rows, then (flag cleared, summary
    // unticked) the protocol of the latest calculation.
    const QString summary = dir.filePath(QStringLiteral("souhrn"));
    // The name has no extension; the window's output adds ".txt".
    ui.saveAnswers = {summary};
    child<QCheckBox>(&w, "TiskS")->click(); // clears the flag
    w.UlozitPClick();
    // The file must match, byte for byte, the summary table of both rows encoded the way text
    // files are.
    QCOMPARE(out::textFileBytes(out::summaryTable(m_ws->backward().summaryRows())),
             readAll(summary + ".txt"));
    child<QCheckBox>(&w, "UlozitS")->click(); // unticked, flag cleared
    ui.clear();
    // Yes to the text question and No to the Word one, so only one save dialog is opened.
    ui.answers = {Answer::Yes, Answer::No};
    ui.saveAnswers = {dir.filePath(QStringLiteral("posledni.txt"))};
    w.UlozitPClick();
    // That one dialog opens in out::saveDialogFolder with souhrn as the suggested name and the
    // text-file filter.
    QCOMPARE(ui.log.filter(QStringLiteral("save:")),
             QStringList{QStringLiteral("save:%1|souhrn|Text files (*.txt)").arg(out::saveDialogFolder())});
    // latestEntry gives the index of the 100 degree calculation in the sorted history.
    const auto latest = w.latestEntry();
    QVERIFY(latest);
    QCOMPARE(readAll(dir.filePath(QStringLiteral("posledni.txt"))),
             out::textFileBytes(
                 out::backwardProtocol(m_ws->backward().history.at(*latest).record, out::Flavour::Text)));
    // \xB0 is the Latin-1 degree sign. The literal is split because C is a hex digit and would
    // otherwise join the escape.
    QVERIFY(readAll(dir.filePath(QStringLiteral("posledni.txt")))
                .contains("Teplota : 100 \xB0"
                          "C"));
}

void TestBackwardWindow::printedReportsThroughTheWindow() {
    RecordingUi ui;
    int pages = 0;
    // The preview hook paints into an in-memory PDF and counts its page objects, so the printed
    // report can be checked without a printer. pages keeps the count from the last preview.
    ui.onPreview = [&](const std::function<void(QPagedPaintDevice*)>& paint) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        paint(&writer);
        // The trailing newline keeps the "/Type /Pages" node from being counted.
        pages = QString::fromLatin1(buffer.data()).count(QStringLiteral("/Type /Page\n"));
    };
    TProtlZpet w(*m_ws); // its real outputs
    calculateAt(w, 20);
    // The latest calculation's report.
    child<QPushButton>(&w, "TiskP")->click();
    QCOMPARE(ui.log, QStringList{QStringLiteral("preview")});
    QVERIFY(!m_ws->backward().StopFlag);
    // The summary's report: the flag is set when its preview closes, so the
    // latest calculation's report is skipped.
    ui.clear();
    child<QCheckBox>(&w, "TiskS")->click();
    child<QPushButton>(&w, "TiskP")->click();
    QCOMPARE(ui.log, QStringList{QStringLiteral("preview")});
    QVERIFY(m_ws->backward().StopFlag);
    // The summary of one row fills one page.
    QCOMPARE(pages, 1);
}

void TestBackwardWindow::summaryWordThroughTheWindow() {
    // Test mode points QStandardPaths at test locations while the workbook and document files are
    // written.
    QStandardPaths::setTestModeEnabled(true);
    RecordingUi ui;
    TProtlZpet w(*m_ws); // its real outputs
    w.show();
    calculateAt(w, 20);
    ui.answers = {Answer::Yes};
    // Yes deletes the only entry, so no summary rows remain.
    w.DeleteHistoryEntry(0); // no summary rows left
    child<QCheckBox>(&w, "UlozitS")->click();
    child<QRadioButton>(&w, "Ulozitjako1")->setChecked(true);
    // No word processor: the message alone, the flag left alone.
    ui.clear();
    w.UlozitPClick();
    QCOMPARE(ui.texts(), QStringList{out::MsgNoWord});
    QVERIFY(!m_ws->backward().StopFlag);
    // With one: the document (of no rows) is handed over and the flag set.
    ui.clear();
    // With the Word MIME type registered, the output finds a word processor and asks the UI to
    // open the document.
    ui.registeredTypes = {out::WordMimeType};
    w.UlozitPClick();
    QVERIFY(ui.messages.isEmpty());
    QCOMPARE(ui.log.filter(QStringLiteral("open:")).size(), 1);
    QVERIFY(m_ws->backward().StopFlag);
    // Opening fails: the top-level handler says why, the flag stays clear.
    child<QCheckBox>(&w, "TiskS")->click();
    ui.clear();
    // openFailure makes the open request fail with this reason. The click path reports it as one
    // Stop message ending with that reason.
    ui.openFailure = QStringLiteral("no handler");
    child<QPushButton>(&w, "UlozitP")->click();
    QCOMPARE(ui.messages.size(), 1);
    QCOMPARE(ui.messages[0].kind, MsgKind::Stop);
    QVERIFY(ui.messages[0].text.endsWith(QStringLiteral("nelze otevřít: no handler.")));
    QVERIFY(!m_ws->backward().StopFlag);
}

void TestBackwardWindow::chartThroughTheWindow() {
    QStandardPaths::setTestModeEnabled(true);
    RecordingUi ui;
    TProtlZpet w(*m_ws); // its real outputs
    calculateAt(w, 20);
    calculateAt(w, 100);
    // No spreadsheet application: its message, nothing written or opened.
    ui.clear();
    child<QPushButton>(&w, "GrafBB")->click();
    QCOMPARE(ui.texts(), QStringList{out::MsgNoExcel});
    QCOMPARE(ui.messages[0].kind, MsgKind::Plain);
    QVERIFY(ui.log.filter(QStringLiteral("open:")).isEmpty());
    // With one: the workbook of both rows, named after the material, opened.
    ui.clear();
    ui.registeredTypes = {out::SpreadsheetMimeType};
    child<QPushButton>(&w, "GrafBB")->click();
    QVERIFY(ui.messages.isEmpty());
    const QStringList opened = ui.log.filter(QStringLiteral("open:"));
    QCOMPARE(opened.size(), 1);
    // mid(5) drops the "open:" prefix and leaves the path of the opened workbook.
    QVERIFY(QFileInfo(opened[0].mid(5)).fileName().startsWith(QStringLiteral("Graf-C45-")));
    QVERIFY(opened[0].endsWith(QStringLiteral(".xlsx")));
    // Every row deleted: said so, nothing read from a missing row.
    ui.answers = {Answer::Yes, Answer::Yes};
    // Index 1 goes first, so index 0 still points to an entry.
    w.DeleteHistoryEntry(1);
    w.DeleteHistoryEntry(0);
    ui.clear();
    child<QPushButton>(&w, "GrafBB")->click();
    QCOMPARE(ui.texts(), QStringList{out::MsgNoSummaryRows});
    QVERIFY(ui.log.filter(QStringLiteral("open:")).isEmpty());
}

// With the latest entry, the 100 degree one, deleted, both buttons output only the ticked
// summaries of the one row left and ask nothing.
void TestBackwardWindow::latestDeletedSkipsOwnSteps() {
    RecordingUi ui;
    TProtlZpet w(*m_ws, nullptr, &m_outputs);
    calculateAt(w, 20);
    calculateAt(w, 100);
    ui.answers = {Answer::Yes};
    w.DeleteHistoryEntry(1);
    child<QCheckBox>(&w, "UlozitS")->setChecked(true);
    child<QCheckBox>(&w, "TiskS")->setChecked(true);
    ui.clear();
    w.UlozitPClick();
    w.TiskPClick();
    QCOMPARE(m_outputs.calls, (QStringList{"txt summary of 1", "print summary of 1"}));
    QVERIFY(ui.messages.isEmpty());
}

void TestBackwardWindow::listClickAndChecks() {
    RecordingUi ui;
    TProtlZpet w(*m_ws, nullptr, &m_outputs);
    w.show();
    calculateAt(w, 20);
    calculateAt(w, 100);
    w.OtevriClick();
    // Opening the panel widens the window from 310 to 631 pixels to show the list, and Zavri
    // narrows it again.
    QCOMPARE(w.size(), QSize(631, 446));
    child<QCheckBox>(&w, "Ulozit")->click();
    child<QCheckBox>(&w, "txt")->click();
    child<QCheckBox>(&w, "Tisk")->click();
    QTest::mouseClick(child<QListWidget>(&w, "ListBox1")->viewport(), Qt::LeftButton, {},
                      child<QListWidget>(&w, "ListBox1")
                          ->visualItemRect(child<QListWidget>(&w, "ListBox1")->item(1))
                          .center());
    QCOMPARE(m_outputs.calls, (QStringList{"txt 100", "print 100"}));
    // Ticking Vymaz unticks Ulozit and Tisk and hides the format boxes. Ticking Tisk afterwards
    // unticks Vymaz.
    child<QCheckBox>(&w, "Vymaz")->click();
    QVERIFY(!child<QCheckBox>(&w, "Ulozit")->isChecked() && !child<QCheckBox>(&w, "Tisk")->isChecked() &&
            !child<QCheckBox>(&w, "txt")->isVisible());
    child<QCheckBox>(&w, "Tisk")->click();
    QVERIFY(child<QCheckBox>(&w, "Tisk")->isChecked() && !child<QCheckBox>(&w, "Vymaz")->isChecked());
    child<QCheckBox>(&w, "Ulozit")->click();
    w.ZavriClick();
    QCOMPARE(w.size(), QSize(310, 446));
    // Reopening clears every tick and hides the format boxes.
    w.OtevriClick();
    QVERIFY(!child<QCheckBox>(&w, "Ulozit")->isChecked() && !child<QCheckBox>(&w, "Tisk")->isChecked() &&
            !child<QCheckBox>(&w, "Vymaz")->isChecked());
    QVERIFY(!child<QCheckBox>(&w, "txt")->isVisible() && !child<QCheckBox>(&w, "doc")->isVisible());
    QVERIFY(!m_ws->backward().StopFlag); // the panel's boxes do not touch the flag
}

// A new window on the same workspace starts with an empty list, a disabled Uložit and no material,
// although the earlier entry is still in the history. After its first calculation the list shows
// both entries.
void TestBackwardWindow::reopenKeepsRecords() {
    RecordingUi ui;
    {
        TProtlZpet w(*m_ws, nullptr, &m_outputs);
        calculateAt(w, 100);
    }
    TProtlZpet w(*m_ws, nullptr, &m_outputs);
    QCOMPARE(child<QListWidget>(&w, "ListBox1")->count(), 0);
    QVERIFY(!child<QPushButton>(&w, "UlozitP")->isEnabled());
    w.selectEquation(0);
    fill(w, Example);
    w.VypocetClick();
    // An equation and the fields are not enough without a material chosen in this window.
    QCOMPARE(ui.texts().last(), MsgNoMaterial);
    calculateAt(w, 20);
    QCOMPARE(test::historyLines(&w).size(), 2);
}

void TestBackwardWindow::keysAndEnter() {
    RecordingUi ui;
    TProtlZpet w(*m_ws, nullptr, &m_outputs);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QApplication::setActiveWindow(&w);
    child<QLineEdit>(&w, "Edit1")->setFocus();
    // The second comma is refused with a beep, leaving 1,23.
    QTest::keyClicks(child<QLineEdit>(&w, "Edit1"), QStringLiteral("1,2,3"));
    QCOMPARE(child<QLineEdit>(&w, "Edit1")->text(), QStringLiteral("1,23"));
    QCOMPARE(ui.beeps, 1);
    // A minus is refused as well.
    QTest::keyClick(child<QLineEdit>(&w, "Edit1"), Qt::Key_Minus);
    QCOMPARE(ui.beeps, 2);
    child<QLineEdit>(&w, "Edit6")->setFocus();
    // Return in the last input field moves the focus to Vypocet without pressing it.
    QTest::keyClick(child<QLineEdit>(&w, "Edit6"), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), child<QPushButton>(&w, "Vypocet"));
    QVERIFY(ui.messages.isEmpty()); // Enter does not start the calculation
    // Edit7 only shows the result and stays disabled.
    QVERIFY(!child<QLineEdit>(&w, "Edit7")->isEnabled());
}

void TestBackwardWindow::materialBesideUlozitJako() {
    // "Uložit jako" shown beside the material row: a name of every day
    // length stays on the caption's line, whole, and nothing overlaps.
    RecordingUi ui;
    TProtlZpet w(*m_ws);
    w.show();
    child<QCheckBox>(&w, "UlozitS")->click();
    QVERIFY(child<QGroupBox>(&w, "Ulozitjako")->isVisible());
    // Several names of different lengths, ending with a short one, so the label is checked after
    // it both grows and shrinks.
    for (const QString& name :
         {QStringLiteral("C45 (12 050)"), QStringLiteral("42CrMo4 (15 142)"), QStringLiteral("C45")}) {
        w.MaterialChosen(test::workedMaterial(20, name));
        const auto* label = child<QLabel>(&w, "Label30");
        // A height below two line spacings means the name takes a single line.
        QVERIFY2(label->height() < 2 * label->fontMetrics().lineSpacing(), qPrintable(name));
        QCOMPARE(label->y(), child<QLabel>(&w, "Label28")->y());
        // A width of at least the text's advance means the name is not cut.
        QVERIFY2(label->width() >= label->fontMetrics().horizontalAdvance(name), qPrintable(name));
        for (const char* other : {"Ulozitjako", "UlozitP", "Panel3", "Label28", "Label31", "Label29"})
            QVERIFY2(!label->geometry().intersects(child<QWidget>(&w, other)->geometry()),
                     qPrintable(name + QLatin1Char(' ') + QLatin1String(other)));
        QVERIFY(
            !child<QLabel>(&w, "Label31")->geometry().intersects(child<QWidget>(&w, "UlozitP")->geometry()));
    }
    // Without the group the name stands beside the caption again.
    child<QCheckBox>(&w, "UlozitS")->click();
    // Unticking UlozitS hides the group. A long name chosen afterwards goes back level with
    // Label28.
    w.MaterialChosen(test::workedMaterial(20, QStringLiteral("C45 (12 050)")));
    QCOMPARE(child<QLabel>(&w, "Label30")->y(), child<QLabel>(&w, "Label28")->y());
}

// QTEST_MAIN creates the QApplication that the widgets need and runs every private slot.
QTEST_MAIN(TestBackwardWindow)
#include "test_backward_window.moc"
