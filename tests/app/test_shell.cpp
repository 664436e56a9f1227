/*
 * Tests the Prolis application shell: the start-up sequence, the password dialog, the main menu,
 * the About box, the system-facts lines, message boxes, button glyphs, starting the companion
 * program, the top-level error handler and the numeric key rules. Most tests install a
 * RecordingUi, which records calls that would otherwise show a window, open a link or start a
 * program in its log, messages, beeps and answers, so no real window blocks. Only
 * printPreviewFitsTheScreen and messageBoxesOfEachProgram swap in the real QtUiServices through
 * setUi and restore the previous one afterwards. init and cleanup point the settings file into a
 * fresh temporary folder and reset the shared connection settings, so each test starts from the
 * same state.
 */
#include "app/Companion.h"
#include "app/ProlisApplication.h"
#include "app/SystemInfo.h"
#include "app/U_About.h"
#include "app/U_IniData.h"
#include "app/U_MainForm.h"
#include "app/U_Password.h"
#include "core/Errors.h"
#include "core/NumericKey.h"
#include "db/ConnectionSettings.h"
#include "domain/Workspace.h"
#include "gui/U_ProtlDopr.h"
#include "gui/U_ProtlZpet.h"
#include "support/RecordingUi.h"
#include "widgets/Glyphs.h"
#include "widgets/NumericKeyFilter.h"
#include "widgets/ProgramLauncher.h"
#include "widgets/QtUiServices.h"

#include "support/Controls.h"
#include <QLineEdit>
#include <QMenu>
#include <QStyle>
#include <QTemporaryDir>

#include <QMessageBox>
#include <QtTest>
#include <QtWidgets>

using namespace prolis;
using prolis::test::child;
using prolis::test::RecordingUi;

// Each private slot is a Qt Test case, and a slot ending in _data supplies the rows for the slot
// of the same name.
class TestShell : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void startWithoutSettingsFile();
    void startWithSettingsFileAsksPassword();
    void passwordOk();
    void passwordCancelAndEsc_data();
    void passwordCancelAndEsc();
    void passwordCloseBoxSaysNothing();
    void konec();
    void menuTree();
    void linuxLines();
    void memoryLine_data();
    void memoryLine();
    void cpuLines();
    void aboutBoxShowsFactsAndOpensLink_data();
    void aboutBoxShowsFactsAndOpensLink();
    void aboutBoxShowsLongLinesWhole();
    void printPreviewFitsTheScreen();
    void messageBoxesOfEachProgram_data();
    void messageBoxesOfEachProgram();
    void buttonGlyphs();
    void czechQtTexts();
    void startResults_data();
    void startResults();
    void companionRetryOn31();
    void launchResults();
    void topLevelHandler();
    void keyRule_data();
    void keyRule();
    void keyFilterInField();
    void missingRule_data();
    void missingRule();

private:
    // Owns the per-test folder that holds the settings file, and init replaces it before every
    // test.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Runs before each test: the settings path override keeps the tests away from any real prolis.ini,
// and the connection settings are reset because they are shared and earlier tests change the
// password and host.
void TestShell::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    setSettingsFilePathOverride(m_dir->filePath(QStringLiteral("prolis.ini")));
    connectionSettings() = ConnectionSettings{};
}

// Clears the override after each test so a later reader of the settings path gets the default
// location again.
void TestShell::cleanup() {
    setSettingsFilePathOverride({});
}

// The temporary folder starts empty, so the form's constructor fails to load the settings, reports
// MsgSettingsLoadFailed, and asks no password, since the log holds no modal entry.
void TestShell::startWithoutSettingsFile() {
    RecordingUi ui;
    Workspace workspace;
    TMainForm form(workspace);
    QCOMPARE(ui.texts(), QStringList{MsgSettingsLoadFailed});
    QVERIFY(!ui.log.join('|').contains(QStringLiteral("modal:")));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.windowTitle(), QStringLiteral("Prolis"));
    // The central widget's fixed size, 572 by 130, is checked once the window is shown.
    QCOMPARE(child<QWidget>(&form, "centralwidget")->size(), QSize(572, 130));
}

void TestShell::startWithSettingsFileAsksPassword() {
    QFile f(settingsFilePath());
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Writes the settings with CRLF line ends, and the checks below show they are read back with
    // HostName db and Port 3306.
    f.write("[Database]\r\nHostName=db\r\nPort=3306\r\nDatabase=prolis\r\nUser=u\r\n");
    f.close();
    RecordingUi ui;
    Workspace workspace;
    TMainForm form(workspace);
    // With a readable settings file, constructing the form opens the password form modally, and
    // that is the only entry in the log.
    QCOMPARE(ui.log, QStringList{QStringLiteral("modal:PasswordForm")});
    QCOMPARE(connectionSettings().HostName, QStringLiteral("db"));
    QCOMPARE(connectionSettings().Port, 3306);
}

void TestShell::passwordOk() {
    RecordingUi ui;
    TPassword dialog;
    dialog.show();
    QTest::keyClicks(child<QLineEdit>(&dialog, "Password"), QStringLiteral("abc"));
    // The field masks with '#', so the three typed characters display as "###" while the stored
    // text stays "abc".
    QCOMPARE(child<QLineEdit>(&dialog, "Password")->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter),
             int('#'));
    QCOMPARE(child<QLineEdit>(&dialog, "Password")->displayText(), QStringLiteral("###"));
    // Return accepts the dialog and copies the typed text into the shared connection settings
    // without any message.
    QTest::keyClick(child<QLineEdit>(&dialog, "Password"), Qt::Key_Return);
    QCOMPARE(connectionSettings().Password, QStringLiteral("abc"));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(ui.messages.isEmpty());
}

void TestShell::passwordCancelAndEsc_data() {
    QTest::addColumn<bool>("useEsc");
    QTest::newRow("Cancel") << false;
    QTest::newRow("Esc") << true;
}

void TestShell::passwordCancelAndEsc() {
    QFETCH(bool, useEsc);
    // Sets a previous password first so the check below proves that cancelling clears it rather
    // than leaving it unchanged.
    connectionSettings().Password = QStringLiteral("old");
    RecordingUi ui;
    TPassword dialog;
    dialog.show();
    QTest::keyClicks(child<QLineEdit>(&dialog, "Password"), QStringLiteral("typed"));
    if (useEsc)
        QTest::keyClick(&dialog, Qt::Key_Escape);
    else
        child<QPushButton>(&dialog, "CancelBtn")->click();
    // Both Cancel and Escape clear the password, even though text was typed, and show the plain
    // MsgNoPassword message.
    QVERIFY(connectionSettings().Password.isEmpty());
    QCOMPARE(ui.texts(), QStringList{MsgNoPassword});
    QCOMPARE(ui.messages[0].kind, MsgKind::Plain);
    QVERIFY(!dialog.isVisible());
}

// Closing through the window's close box differs from Cancel: no message is shown, and the typed
// text is not stored, so the password that init reset stays empty.
void TestShell::passwordCloseBoxSaysNothing() {
    RecordingUi ui;
    TPassword dialog;
    dialog.show();
    QTest::keyClicks(child<QLineEdit>(&dialog, "Password"), QStringLiteral("typed"));
    dialog.close();
    QVERIFY(ui.messages.isEmpty());
    QVERIFY(connectionSettings().Password.isEmpty());
}

void TestShell::konec() {
    RecordingUi ui;
    Workspace workspace;
    TMainForm form(workspace);
    form.show();
    // Clears what the start-up recorded, the settings-load message among it, so only the exit
    // questions are counted.
    ui.clear();
    // Answers are consumed in order, so the first trigger gets No and the form stays, and the
    // second gets Yes and the form closes, giving two identical questions.
    ui.answers = {Answer::No};
    child<QAction>(&form, "Konec")->trigger();
    QVERIFY(form.isVisible());
    ui.answers = {Answer::Yes};
    child<QAction>(&form, "Konec")->trigger();
    QVERIFY(!form.isVisible());
    QCOMPARE(ui.texts(), QStringList(2, QStringLiteral("Skutečně chcete ukončit program ?")));
    QCOMPARE(ui.messages[0].kind, MsgKind::Confirmation);
    // The close box closes without a question.
    form.show();
    ui.clear();
    form.close();
    QVERIFY(ui.messages.isEmpty());
    QVERIFY(!form.isVisible());
}

void TestShell::menuTree() {
    RecordingUi ui;
    Workspace workspace;
    TMainForm form(workspace);
    auto* bar = child<QMenuBar>(&form, "MainMenu1");
    QStringList top;
    for (QAction* a : bar->actions())
        top << a->text();
    // Top-level menu texts in order, and the '&' marks each accelerator letter.
    QCOMPARE(top, (QStringList{"&Databáze", "&Protlačování", "&About", "&Konec"}));
    QStringList db;
    for (QAction* a : child<QMenu>(&form, "Databaze")->actions())
        db << a->text();
    QCOMPARE(db, (QStringList{"&Výpis", "&Nastavení DB"}));
    QStringList pr;
    for (QAction* a : child<QMenu>(&form, "Protlacovani")->actions())
        pr << a->text();
    // The empty entry is the separator between the calculation items and the project items.
    QCOMPARE(pr, (QStringList{"&Dopředné", "&Zpětné", "Průběh &síly a lis…", "", "&Uložit výpočty…",
                              "&Otevřít výpočty…"}));
    // The press check opens its window modally.
    ui.clear();
    child<QAction>(&form, "PrubehSily")->trigger();
    QVERIFY2(ui.log.contains(QStringLiteral("modal:PrubehSily")), qPrintable(ui.log.join('|')));
    // The project items reach their commands: an empty history is said, a
    // cancelled open dialog does nothing.
    ui.clear();
    child<QAction>(&form, "UlozitVypocty")->trigger();
    QCOMPARE(ui.texts(), QStringList{QStringLiteral("Historie neobsahuje žádný výpočet.")});
    child<QAction>(&form, "OtevritVypocty")->trigger();
    // The last log entry holds the open dialog's file filter after its first '|'. The message
    // count staying at one shows that the cancelled dialog added nothing after the empty-history
    // message.
    QCOMPARE(ui.log.last().section(QLatin1Char('|'), 1), QStringLiteral("Výpočty Prolisu (*.prolis)"));
    QCOMPARE(ui.messages.size(), 1);
    ui.clear();
    // The hidden item is in no menu and cannot be triggered by an accelerator.
    QVERIFY(!child<QAction>(&form, "Editace")->isVisible());
    QVERIFY(!child<QAction>(&form, "Editace")->isEnabled());
    for (QMenu* m : form.findChildren<QMenu*>())
        QVERIFY(!m->actions().contains(child<QAction>(&form, "Editace")));
    QVERIFY(child<QAction>(&form, "Editace")->associatedObjects().isEmpty());
    // With MatEdit beside the program the item is the last of "Databáze".
    const QString companion = QCoreApplication::applicationDirPath() + QStringLiteral("/MatEdit");
    // Puts an executable named MatEdit next to the test program, so a form built now finds the
    // companion and shows the Editace item.
    QVERIFY(QFile::copy(QStringLiteral("/bin/true"), companion));
    {
        TMainForm withCompanion(workspace);
        QStringList items;
        for (QAction* a : child<QMenu>(&withCompanion, "Databaze")->actions())
            items << a->text();
        QCOMPARE(items, (QStringList{"&Výpis", "&Nastavení DB", "&Editace"}));
        QVERIFY(child<QAction>(&withCompanion, "Editace")->isEnabled());
        // Triggering the item itself starts the companion.
        RecordingUi starts;
        child<QAction>(&withCompanion, "Editace")->trigger();
        QCOMPARE(starts.log.size(), 1);
        QVERIFY2(starts.log[0].startsWith(QStringLiteral("start:")) &&
                     starts.log[0].endsWith(QStringLiteral("MatEdit")),
                 qPrintable(starts.log[0]));
    }
    // Removes the copy so later tests and forms see no companion again.
    QFile::remove(companion);
}

void TestShell::linuxLines() {
    // The kernel release is split after its second dot-separated part: "6.1.0-18-amd64" gives
    // Version 6.1 and Build 0-18-amd64, and "5.10" gives an empty Build.
    QCOMPARE(linuxOsLine(QStringLiteral("Debian GNU/Linux 12 (bookworm)"), QStringLiteral("6.1.0-18-amd64")),
             QStringLiteral("Debian GNU/Linux 12 (bookworm) Version: 6.1 Build: 0-18-amd64"));
    QCOMPARE(linuxOsLine(QStringLiteral("Linux"), QStringLiteral("5.10")),
             QStringLiteral("Linux Version: 5.10 Build: "));
    // PRETTY_NAME wins over NAME and loses its quotes. With only NAME, its unquoted value is used.
    QCOMPARE(parseOsRelease(QStringLiteral(
                 "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n")),
             QStringLiteral("Debian GNU/Linux 12 (bookworm)"));
    QCOMPARE(parseOsRelease(QStringLiteral("NAME=Alpine\n")), QStringLiteral("Alpine"));
    // Reads the real machine, so only the fixed prefixes and the " Version: " marker are checked.
    const SystemFacts facts = readSystemFacts();
    QVERIFY(facts.memoryLine.startsWith(QStringLiteral("Memory ")));
    QVERIFY(facts.cpuLine.startsWith(QStringLiteral("CPU ")));
    QVERIFY(facts.osLine.contains(QStringLiteral(" Version: ")));
}

void TestShell::memoryLine_data() {
    QTest::addColumn<quint64>("bytes");
    QTest::addColumn<QString>("line");
    const QChar nb(0x00A0);
    // 16 GiB is 17,179,869,184 bytes, above 32 bits, and divides to 16,777,216 KB, grouped with
    // non-breaking spaces.
    QTest::newRow("above 4 GiB does not wrap")
        << quint64(16) * 1024 * 1024 * 1024 << QString("Memory 16_777_216 KB").replace(QLatin1Char('_'), nb);
    // 1536 bytes is 1.5 KB, which rounds up to 2.
    QTest::newRow("rounded half up") << quint64(1536) << "Memory 2 KB";
    QTest::newRow("below a thousand") << quint64(512 * 1024) << "Memory 512 KB";
    QTest::newRow("exact thousand") << quint64(1000 * 1024)
                                    << QString("Memory 1_000 KB").replace(QLatin1Char('_'), nb);
    // Zero bytes prints no number at all, leaving two spaces between "Memory" and "KB".
    QTest::newRow("zero shows no digits") << quint64(0) << "Memory  KB";
}

void TestShell::memoryLine() {
    QFETCH(quint64, bytes);
    QFETCH(QString, line);
    QCOMPARE(prolis::memoryLine(bytes), line);
}

void TestShell::cpuLines() {
    // Empty vendor and model still keep both separating spaces.
    QCOMPARE(cpuLine({}, {}), QStringLiteral("CPU  "));
    // Only the first processor block is used: the second block's vendor Other does not replace
    // GenuineIntel.
    const CpuFacts f =
        parseCpuInfo(QStringLiteral("processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t: Intel(R) "
                                    "Xeon(R)\n\nprocessor\t: 1\nvendor_id\t: Other\n"));
    QCOMPARE(cpuLine(f.vendor, f.model), QStringLiteral("CPU GenuineIntel Intel(R) Xeon(R)"));
    const CpuFacts none = parseCpuInfo(QString());
    QCOMPARE(cpuLine(none.vendor, none.model), QStringLiteral("CPU  "));
}

void TestShell::aboutBoxShowsFactsAndOpensLink_data() {
    QTest::addColumn<QString>("link");
    QTest::newRow("plain") << "https://www.example.org";
    QTest::newRow("ending in slash") << "https://www.example.org/";
}

void TestShell::aboutBoxShowsFactsAndOpensLink() {
    QFETCH(QString, link);
    RecordingUi ui;
    SystemFacts facts{QStringLiteral("OS line"), QStringLiteral("Memory 1 KB"), QStringLiteral("CPU  ")};
    TAboutBox box(facts);
    QCOMPARE(child<QLabel>(&box, "OperSys")->text(), QStringLiteral("OS line"));
    QCOMPARE(child<QLabel>(&box, "Memory")->text(), QStringLiteral("Memory 1 KB"));
    QCOMPARE(child<QLabel>(&box, "CPU")->text(), QStringLiteral("CPU  "));
    QCOMPARE(child<QLabel>(&box, "Version")->text(), QStringLiteral("Version 4"));
    QCOMPARE(box.windowTitle(), QStringLiteral("About"));
    // Replaces the link label's text so each data row tests its own address.
    child<QLabel>(&box, "Label2")->setText(link);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // Escape is not bound in the About box, so the box stays open.
    QTest::keyClick(&box, Qt::Key_Escape); // not a key of the box
    QVERIFY(box.isVisible());
    QTest::mouseClick(child<QLabel>(&box, "Label2"), Qt::LeftButton);
    // Clicking the label asks the UI to open the address, and the expected log entry is the
    // label's text followed by one '/'.
    QCOMPARE(ui.log, QStringList{QStringLiteral("open:") + link + QLatin1Char('/')});
}

void TestShell::aboutBoxShowsLongLinesWhole() {
    RecordingUi ui;
    const SystemFacts facts{
        QStringLiteral("Debian GNU/Linux 12 (bookworm) Version: 6.18 Build: 44-fc-v1300-generic-rt"),
        QStringLiteral("Memory 25 165 824 KB"),
        QStringLiteral("CPU GenuineIntel Intel(R) Xeon(R) Platinum 8481C CPU @ 2.70GHz")};
    TAboutBox box(facts);
    // Width of a box built with empty facts, the baseline that long lines must widen.
    const int plainWidth = TAboutBox(SystemFacts{}).width();
    for (const char* name : {"OperSys", "Memory", "CPU"}) {
        const QLabel* l = child<QLabel>(&box, name);
        // Each fact label is at least as wide as its text and ends inside Panel1, so no line is
        // cut.
        QVERIFY2(l->width() >= l->fontMetrics().horizontalAdvance(l->text()), name);
        QVERIFY2(l->geometry().right() < child<QFrame>(&box, "Panel1")->width(), name);
    }
    QVERIFY(box.width() > plainWidth);
    QVERIFY(child<QFrame>(&box, "Panel1")->geometry().right() < box.width());
    const QPushButton* ok = child<QPushButton>(&box, "OKButton");
    // The OK button stays centred in the widened box to within two pixels.
    QVERIFY(qAbs(ok->geometry().center().x() - box.width() / 2) <= 2);
}

void TestShell::printPreviewFitsTheScreen() {
    // The preview is large, but within the screen's available area, its
    // frame included, whatever the screen's height.
    QtUiServices services;
    UiServices* before = setUi(&services);
    QRect shown, area;
    // The zero-delay timer fires only once the preview's modal loop runs. It records the frame and
    // the available screen area, then rejects the dialog so printPreview returns.
    QTimer::singleShot(0, [&] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            shown = d->frameGeometry();
            area = d->screen()->availableGeometry();
            d->reject();
        }
    });
    ui().printPreview([](QPagedPaintDevice*) {});
    setUi(before);
    QVERIFY(!shown.isNull());
    // (Its tool bar gives it a least width: on a narrow screen it may be
    // wider, never taller.)
    QVERIFY2(shown.top() >= area.top() && shown.bottom() <= area.bottom() && shown.left() >= area.left(),
             qPrintable(QStringLiteral("%1,%2 %3x%4 in %5x%6")
                            .arg(shown.x())
                            .arg(shown.y())
                            .arg(shown.width())
                            .arg(shown.height())
                            .arg(area.width())
                            .arg(area.height())));
    // The preview must be tall: at least the available height less 40 pixels, capped at 1000. For
    // example, a 900 pixel area needs 860.
    QVERIFY(shown.height() >= std::min(area.height() - 40, 1000));
}

void TestShell::messageBoxesOfEachProgram_data() {
    QTest::addColumn<bool>("matEdit");
    QTest::addColumn<QStringList>("seen"); // caption, then the button texts
    QTest::newRow("Prolis") << false << QStringList{"Confirm", "&Yes", "&No"};
    QTest::newRow("MatEdit") << true << QStringList{"Potvrzení", "&Ano", "&Ne"};
}

// The real box: the caption and the buttons of the program that shows it.
void TestShell::messageBoxesOfEachProgram() {
    QFETCH(bool, matEdit);
    QFETCH(QStringList, seen);
    QtUiServices services;
    UiServices* before = setUi(&services);
    // Chooses the caption set of the program under test. The Prolis set is restored below before
    // the comparison, so a failed check leaves later tests with Prolis captions.
    setMessageCaptions(matEdit ? matEditCaptions() : prolisCaptions());
    QStringList shown;
    // Reads the real message box once it is modal, collecting its caption and then its button
    // texts, and rejects it so confirm returns.
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown << box->windowTitle();
            for (QAbstractButton* b : box->buttons())
                shown << b->text();
            box->reject();
        }
    });
    confirm(QStringLiteral("Smazat?"));
    setMessageCaptions(prolisCaptions());
    setUi(before);
    QCOMPARE(shown, seen);
}

void TestShell::buttonGlyphs() {
    // Every button the windows give a picture has one of the set, in two
    // states (grey while disabled), and its caption stays whole beside it.
    RecordingUi ui;
    Workspace workspace;
    TProtlDopr forward(workspace);
    TProtlZpet backward(workspace);
    TIniData settings;
    TPassword password;
    TAboutBox about(SystemFacts{});
    int withGlyph = 0;
    for (QWidget* window :
         std::initializer_list<QWidget*>{&forward, &backward, &settings, &password, &about}) {
        for (const QPushButton* b : window->findChildren<QPushButton*>()) {
            // Buttons whose name has no glyph are skipped. A named glyph must exist even when the
            // button shows none.
            const QString glyph = glyphNameFor(b->objectName());
            if (glyph.isEmpty()) continue;
            const QString where = window->objectName() + QLatin1Char('.') + b->objectName();
            QVERIFY2(!glyphIcon(glyph).isNull(), qPrintable(where));
            // A button too narrow for both the picture and its caption shows no icon and is not
            // counted.
            if (b->icon().isNull()) continue; // too narrow for both: the caption wins
            ++withGlyph;
            const QImage normal = b->icon().pixmap(14, QIcon::Normal).toImage();
            const QImage disabled = b->icon().pixmap(14, QIcon::Disabled).toImage();
            // The disabled pixmap at 14 pixels must differ from the normal one, which gives the
            // grey state.
            QVERIFY2(!normal.isNull() && normal != disabled, qPrintable(where));
            const int margin = b->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b);
            // Caption width plus icon width plus both button margins must fit within the button,
            // so the caption is not clipped.
            QVERIFY2(b->fontMetrics().horizontalAdvance(b->text()) + b->iconSize().width() + 2 * margin <=
                         b->width(),
                     qPrintable(where));
        }
    }
    // At least twelve buttons across these five windows must carry a glyph, and the program icon
    // must offer a 256 by 256 size.
    QVERIFY(withGlyph >= 12);
    QVERIFY(!programIcon().isNull());
    QVERIFY(programIcon().availableSizes().contains(QSize(256, 256)));
}

void TestShell::czechQtTexts() {
    // Qt's own texts (the edit fields' context menu) are Czech; the system's
    // quoted button texts are not translated.
    QVERIFY(installCzechTranslations(*QCoreApplication::instance()));
    // The installed translation turns Qt's own "&Copy" of the line edit into Czech.
    QCOMPARE(QCoreApplication::translate("QLineEdit", "&Copy"), QStringLiteral("&Kopírovat"));
}

void TestShell::startResults_data() {
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("message");
    // Each failing start code maps to a fixed error message. Code 11's text contains a carriage
    // return. Code 33 counts as started and gives no message.
    QTest::newRow("0") << 0 << "The system is out of memory or resources.";
    QTest::newRow("2") << 2 << "The specified file was not found.";
    QTest::newRow("3") << 3 << "The specified path was not found.";
    QTest::newRow("11") << 11 << "The .EXE file is invalid\r(non-Win32 .EXE or error in .EXE image).";
    QTest::newRow("started") << 33 << "";
}

void TestShell::startResults() {
    QFETCH(int, result);
    QFETCH(QString, message);
    RecordingUi ui;
    // RecordingUi returns the queued results for successive start requests.
    ui.startResults = {result};
    startCompanion();
    QCOMPARE(ui.log.first(), QStringLiteral("start:MatEdit"));
    if (message.isEmpty()) {
        QVERIFY(ui.messages.isEmpty());
    } else {
        QCOMPARE(ui.texts(), QStringList{message});
        // Failures are shown as Error messages under the caption "Error".
        QCOMPARE(ui.messages[0].kind, MsgKind::Error);
        QCOMPARE(ui.messages[0].caption, QStringLiteral("Error"));
    }
}

void TestShell::companionRetryOn31() {
    RecordingUi ui;
    // After a first result of 31 the start is tried again. The second result, 2, which on its own
    // gives the file-not-found message, here leads to two starts and no message.
    ui.startResults = {31, 2};
    startCompanion();
    QCOMPARE(ui.log, QStringList(2, QStringLiteral("start:MatEdit")));
    QVERIFY(ui.messages.isEmpty());
}

void TestShell::launchResults() {
    QTemporaryDir dir;
    const QString folder = dir.path();
    // A bare name that is absent from every search folder gives 2, and a path through a missing
    // folder gives 3.
    QCOMPARE(launchDetached(QStringLiteral("MatEdit"), {folder}), 2);
    QCOMPARE(launchDetached(folder + QStringLiteral("/nowhere/MatEdit"), {}), 3);
    QFile plain(folder + QStringLiteral("/MatEdit"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.write("not a program");
    plain.close();
    // A file named MatEdit that is not a program gives 11.
    QCOMPARE(launchDetached(QStringLiteral("MatEdit"), {folder}), 11);
    // The first copy fails while sub does not exist, so the right side of || creates the folder
    // and copies again.
    QVERIFY(QFile::copy(QStringLiteral("/bin/true"), folder + QStringLiteral("/sub/MatEdit")) ||
            (QDir(folder).mkdir(QStringLiteral("sub")) &&
             QFile::copy(QStringLiteral("/bin/true"), folder + QStringLiteral("/sub/MatEdit"))));
    // The first folder of the search order wins: the program's own before PATH.
    QCOMPARE(launchDetached(QStringLiteral("MatEdit"), {folder + QStringLiteral("/sub"), folder}), 33);
    // Never the current folder, nor a relative PATH entry that means it.
    QCOMPARE(programSearchFolders(QStringLiteral("/app"), QStringLiteral("/a:.::bin:/b")),
             (QStringList{"/app", "/a", "/b"}));
}

void TestShell::topLevelHandler() {
    RecordingUi ui;
    bool after = false;
    // guarded catches each thrown error and shows its text. Setting after between the calls and
    // checking it shows that control continues past both.
    guarded([] { throw MathError(msg::DivByZero); });
    guarded([] { throw ConvertError(QStringLiteral("Abc!")); });
    after = true;
    QVERIFY(after);
    QCOMPARE(ui.texts(), (QStringList{"Floating point division by zero.", "Abc!"}));
    // Caught errors are shown as Stop messages with the caption Prolis and a single OK button.
    QCOMPARE(ui.messages[0].kind, MsgKind::Stop);
    QCOMPARE(ui.messages[0].caption, QStringLiteral("Prolis"));
    QCOMPARE(ui.messages[0].buttons, Buttons::Ok);
}

void TestShell::keyRule_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("ch");
    QTest::addColumn<int>("verdict");
    QTest::newRow("digit") << "" << QChar('7') << int(KeyVerdict::Accept);
    // The comma is the decimal separator and is accepted only while the text has none, so "2,5"
    // rejects a second comma.
    QTest::newRow("first comma") << "2" << QChar(',') << int(KeyVerdict::Accept);
    QTest::newRow("second comma") << "2,5" << QChar(',') << int(KeyVerdict::Discard);
    QTest::newRow("point") << "2" << QChar('.') << int(KeyVerdict::Discard);
    QTest::newRow("minus") << "" << QChar('-') << int(KeyVerdict::Discard);
    QTest::newRow("letter") << "" << QChar('e') << int(KeyVerdict::Discard);
    // Control characters are judged one by one: 22 (Ctrl+V) is discarded, 8 (backspace) is
    // accepted, and 13 (Enter) gets its own Enter verdict.
    QTest::newRow("ctrl+v") << "" << QChar(22) << int(KeyVerdict::Discard);
    QTest::newRow("backspace") << "2,5" << QChar(8) << int(KeyVerdict::Accept);
    QTest::newRow("enter") << "2,5" << QChar(13) << int(KeyVerdict::Enter);
}

void TestShell::keyRule() {
    QFETCH(QString, text);
    QFETCH(QChar, ch);
    QFETCH(int, verdict);
    QCOMPARE(int(filterNumericKey(ch, text)), verdict);
}

void TestShell::keyFilterInField() {
    RecordingUi ui;
    QWidget w;
    auto* edit = new QLineEdit(&w);
    auto* next = new QLineEdit(&w);
    NumericKeyFilter filter;
    // The callback runs on Enter, moving focus to the next field.
    filter.attach(edit, [next] { next->setFocus(); });
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    edit->setFocus();
    // The second comma is dropped and beeps once, so "1,2,3" becomes "1,23".
    QTest::keyClicks(edit, QStringLiteral("1,2,3"));
    QCOMPARE(edit->text(), QStringLiteral("1,23"));
    QCOMPARE(ui.beeps, 1);
    // Minus, point and letter are each dropped with a beep, so the count goes from 1 to 4 and the
    // text is unchanged.
    QTest::keyClicks(edit, QStringLiteral("-.a"));
    QCOMPARE(edit->text(), QStringLiteral("1,23"));
    QCOMPARE(ui.beeps, 4);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(edit->text(), QStringLiteral("1,2"));
    // Return only moves focus, leaving the text as it was.
    QTest::keyClick(edit, Qt::Key_Return);
    QVERIFY(next->hasFocus());
    QCOMPARE(edit->text(), QStringLiteral("1,2"));
}

void TestShell::missingRule_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("missing");
    QTest::newRow("empty") << "" << true;
    // Empty text and a lone "0" count as missing, while "0,0" and "00" count as entered values
    // even though they are zero.
    QTest::newRow("0") << "0" << true;
    QTest::newRow("0,0") << "0,0" << false;
    QTest::newRow("00") << "00" << false;
    QTest::newRow("5") << "5" << false;
}

void TestShell::missingRule() {
    QFETCH(QString, text);
    QFETCH(bool, missing);
    QCOMPARE(isMissing(text), missing);
}

QTEST_MAIN(TestShell)
#include "test_shell.moc"
