// The outputs of the windows through the UI services: the save dialog of a
// text protocol, and the hand-over of a document to the desktop.
#include "core/Errors.h"
#include "output/DocumentFiles.h"
#include "support/FullDisk.h"
#include "support/RecordingUi.h"
#include "support/Records.h"
#include "widgets/DesktopApps.h"
#include "widgets/WindowOutputs.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace prolis;
using namespace prolis::out;
using test::RecordingUi;

namespace {
// Returns an empty array when the file cannot be opened, so a missing file makes the comparison
// fail rather than the helper.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

// QtTest runs these private slots in declaration order, with initTestCase first, so every later
// slot sees the desktop folders and environment it prepares.
class TestWindowOutputs : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void saveFlow();
    void dialogStartsInAFolderThatIs_data();
    void dialogStartsInAFolderThatIs();
    void unwritableTarget();
    void handOverNotRegistered();
    void handOverOpens();
    void handOverOpenFails();
    void desktopApplications();

private:
    // Lives as long as the test object, so the folders named in the XDG variables stay on disk
    // until every slot has run.
    QTemporaryDir m_desktop; // the desktop's folders of this run
};

void TestWindowOutputs::initTestCase() {
    // A desktop of our own: one application, the default for one type. Set
    // before anything asks the desktop (GLib reads these folders once).
    QDir(m_desktop.path()).mkpath(QStringLiteral("data/applications"));
    QDir(m_desktop.path()).mkpath(QStringLiteral("config"));
    QDir(m_desktop.path()).mkpath(QStringLiteral("system"));
    // The entry's Exec line copies the file passed as %f to the same path with ".opened" appended;
    // desktopApplications waits for that copy as proof the viewer was started with the right file.
    QFile entry(m_desktop.filePath(QStringLiteral("data/applications/prolis-test-viewer.desktop")));
    QVERIFY(entry.open(QIODevice::WriteOnly));
    entry.write("[Desktop Entry]\nType=Application\nName=Test viewer\n"
                "Exec=sh -c 'cp \"$1\" \"$1.opened\"' sh %f\nMimeType=application/x-prolis-test;\n");
    entry.close();
    QFile defaults(m_desktop.filePath(QStringLiteral("config/mimeapps.list")));
    QVERIFY(defaults.open(QIODevice::WriteOnly));
    // Only application/x-prolis-test gets a default; application/x-prolis-nothing is left without
    // one on purpose.
    defaults.write("[Default Applications]\napplication/x-prolis-test=prolis-test-viewer.desktop\n");
    defaults.close();
    // The user and system variables all point into the temporary folder, and the system folder
    // stays empty, so the host machine's own associations cannot answer for these types.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_desktop.filePath(QStringLiteral("data"))));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(m_desktop.filePath(QStringLiteral("system"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_desktop.filePath(QStringLiteral("config"))));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(m_desktop.filePath(QStringLiteral("system"))));
    // Enabled before documentsFolder() is first called here; clearing that folder lets
    // handOverNotRegistered expect it to hold no files.
    QStandardPaths::setTestModeEnabled(true);
    QDir(documentsFolder()).removeRecursively();
}

// The dialog is logged as "save:folder|proposed name|filter"; an empty middle field means no name
// is proposed yet.
void TestWindowOutputs::saveFlow() {
    QTemporaryDir dir;
    RecordingUi ui;
    SaveDialogState dialog;
    const QByteArray bytes("line\r\n");
    // Cancelled: nothing written, nothing said.
    QCOMPARE(saveTextFile(ui, dialog, bytes), OutputResult::Cancelled);
    QVERIFY(ui.messages.isEmpty());
    QCOMPARE(ui.log, QStringList{QStringLiteral("save:%1||Text files (*.txt)").arg(out::saveDialogFolder())});
    // Written, replacing an existing file without a question; the dialog
    // proposes the name chosen last.
    const QString target = dir.filePath(QStringLiteral("vysledek"));
    QFile old(target + ".txt");
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("older and longer content");
    old.close();
    // Two answers for the two saves that follow; the chosen name has no extension and ".txt" is
    // added to it.
    ui.saveAnswers = {target, target};
    QCOMPARE(saveTextFile(ui, dialog, bytes), OutputResult::Done);
    // The old content is longer than the new, so an exact match shows the file was truncated and
    // not overwritten in place.
    QCOMPARE(readFile(target + ".txt"), bytes);
    QCOMPARE(saveTextFile(ui, dialog, "second\r\n"), OutputResult::Done);
    // The second dialog proposes "vysledek", the last chosen name without its folder and
    // extension, kept in the shared SaveDialogState.
    QCOMPARE(ui.log.last(),
             QStringLiteral("save:%1|vysledek|Text files (*.txt)").arg(out::saveDialogFolder()));
    QCOMPARE(readFile(target + ".txt"), QByteArray("second\r\n"));
    QVERIFY(ui.messages.isEmpty());
}

void TestWindowOutputs::dialogStartsInAFolderThatIs_data() {
    QTest::addColumn<bool>("dataFolder");
    QTest::newRow("Data there") << true;
    // The dialog would offer "Data" as the name, and Enter write Data.txt.
    QTest::newRow("no Data") << false;
}

// The current directory is switched to a fresh folder, and put back before the comparison so later
// slots run in the original one.
void TestWindowOutputs::dialogStartsInAFolderThatIs() {
    QFETCH(bool, dataFolder);
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
    if (dataFolder) QVERIFY(QDir().mkdir(QStringLiteral("Data")));
    RecordingUi ui;
    SaveDialogState dialog;
    saveTextFile(ui, dialog, "x");
    QDir::setCurrent(previous);
    // With a Data subfolder the dialog starts inside it, otherwise in the current folder;
    // canonicalFilePath resolves symbolic links in the temporary path so it matches the logged
    // folder.
    const QString start = dataFolder ? dir.filePath(QStringLiteral("Data")) : dir.path();
    QCOMPARE(
        ui.log,
        QStringList{QStringLiteral("save:%1||Text files (*.txt)").arg(QFileInfo(start).canonicalFilePath())});
}

void TestWindowOutputs::unwritableTarget() {
    // The write fails: the user is told where and why, and an existing file
    // is left as it was.
    QTemporaryDir dir;
    RecordingUi ui;
    SaveDialogState dialog;
    const QString folder = dir.filePath(QStringLiteral("locked"));
    QVERIFY(QDir().mkpath(folder));
    const QString target = folder + QStringLiteral("/protokol.txt");
    QFile existing(target);
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.write("kept");
    existing.close();
    // Read and execute only: the existing file can be read but nothing in the folder can be
    // created or replaced.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const bool writable = QFileInfo(folder).isWritable(); // root writes anywhere
    // Each pair is the name chosen in the dialog and the path expected in the message; the second
    // case's folders do not exist, and its message names the path with ".txt" added.
    const QList<QPair<QString, QString>> cases{{target, target},
                                               {dir.filePath(QStringLiteral("missing/folder/p")),
                                                dir.filePath(QStringLiteral("missing/folder/p.txt"))}};
    for (const auto& [chosen, written] : cases) {
        // The permission case can only fail if the folder really is unwritable, so it is skipped
        // otherwise.
        if (chosen == target && writable) continue;
        ui.clear();
        ui.saveAnswers = {chosen};
        QCOMPARE(saveTextFile(ui, dialog, "new content\r\n"), OutputResult::Failed);
        QCOMPARE(ui.messages.size(), 1);
        QCOMPARE(ui.messages[0].kind, MsgKind::Error);
        QCOMPARE(ui.messages[0].caption, QStringLiteral("Error"));
        // The message starts with a fixed Czech line, a carriage return, the full path written and
        // ": ", with the reason after it.
        QVERIFY2(ui.messages[0].text.startsWith(QStringLiteral("Protokol nebyl uložen.\r") + written + ": "),
                 qPrintable(ui.messages[0].text));
        // The system's reason in Czech.
        QVERIFY2(ui.messages[0].text.endsWith(chosen == target
                                                  ? QStringLiteral(": chybí oprávnění")
                                                  : QStringLiteral(": soubor nebo složka neexistuje")),
                 qPrintable(ui.messages[0].text));
        // Guards against an empty reason, which would still pass both the prefix and the suffix
        // checks.
        QVERIFY(ui.messages[0].text.size() >
                (QStringLiteral("Protokol nebyl uložen.\r") + written + ": ").size());
    }
    // Write permission comes back so the temporary folder can be removed and the next part can
    // write to the target.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(readFile(target), QByteArray("kept"));
    // The disk fills up while the protocol is written: the error box, and the
    // file that was there left whole.
    const int code = test::withDiskFullAfter(3, [&] {
        RecordingUi childUi;
        childUi.saveAnswers = {target};
        // A hundred bytes, longer than "kept", so a partly written replacement would show in the
        // final read.
        const OutputResult r = saveTextFile(childUi, dialog, QByteArray(100, 'x'));
        return r == OutputResult::Failed && childUi.messages.size() == 1 &&
                       childUi.messages[0].text.startsWith(QStringLiteral("Protokol nebyl uložen.\r") +
                                                           target)
                   ? 7
                   : 8;
    });
    QCOMPARE(code, 7);
    // The target still reads "kept", so the failed write never replaced the file, even partly.
    QCOMPARE(readFile(target), QByteArray("kept"));
}

// WordMimeType is not among the registered types here, so the hand-over ends Unavailable, with
// MsgNoWord as a plain message.
void TestWindowOutputs::handOverNotRegistered() {
    RecordingUi ui;
    bool built = false;
    QCOMPARE(handOverDocument(ui, WordMimeType, MsgNoWord, "Dopredne", "docx",
                              [&] {
                                  built = true;
                                  return QByteArray("x");
                              }),
             OutputResult::Unavailable);
    QCOMPARE(ui.texts(), QStringList{MsgNoWord});
    QCOMPARE(ui.messages[0].kind, MsgKind::Plain);
    // The document builder is never called when no application takes the type.
    QVERIFY(!built);
    QVERIFY(ui.log.filter(QStringLiteral("open:")).isEmpty());
    QVERIFY(QDir(documentsFolder()).entryList(QDir::Files).isEmpty());
}

void TestWindowOutputs::handOverOpens() {
    RecordingUi ui;
    ui.registeredTypes = {WordMimeType};
    // Two hand-overs in a row must each produce their own file and open request.
    for (int i = 0; i < 2; ++i)
        QCOMPARE(handOverDocument(ui, WordMimeType, MsgNoWord, "Zpetne-souhrn", "docx",
                                  [] { return QByteArray("doc"); }),
                 OutputResult::Done);
    QVERIFY(ui.messages.isEmpty());
    const QStringList opened = ui.log.filter(QStringLiteral("open:"));
    QCOMPARE(opened.size(), 2);
    QVERIFY(opened[0] != opened[1]); // never the same file twice
    for (const QString& o : opened) {
        const QString path = o.mid(5);
        // The name is the given prefix, the date, a six-digit time and an optional numeric suffix,
        // which keeps two files made within the same second apart.
        QVERIFY2(QFileInfo(path).fileName().contains(QRegularExpression(
                     QStringLiteral("^Zpetne-souhrn-\\d{4}-\\d\\d-\\d\\d-\\d{6}(-\\d+)?\\.docx$"))),
                 qPrintable(path));
        QCOMPARE(test::readFile(path), QByteArray("doc"));
        QCOMPARE(QFileInfo(path).absolutePath(), documentsFolder());
    }
    // Spaces, the slash and the colon become underscores; letters, digits and parentheses stay as
    // they are.
    QCOMPARE(safeFileName(QStringLiteral("16MnCr5 (14 220)/x:y")), QStringLiteral("16MnCr5_(14_220)_x_y"));
}

void TestWindowOutputs::handOverOpenFails() {
    RecordingUi ui;
    ui.registeredTypes = {WordMimeType};
    // With an opening failure set, the hand-over throws instead of returning a result.
    ui.openFailure = QStringLiteral("no handler started");
    try {
        handOverDocument(ui, WordMimeType, MsgNoWord, "Dopredne", "docx", [] { return QByteArray("doc"); });
        QFAIL("no error");
    } catch (const Error& e) {
        QVERIFY(e.message().startsWith(QStringLiteral("Dokument ")));
        QVERIFY(e.message().endsWith(QStringLiteral("nelze otevřít: no handler started")));
    }
}

void TestWindowOutputs::desktopApplications() {
    // The desktop's associations read in-process: the default application of
    // a type, none for another, and the file handed to that application.
    QCOMPARE(defaultApplicationFor(QStringLiteral("application/x-prolis-test")),
             QStringLiteral("prolis-test-viewer.desktop"));
    QCOMPARE(defaultApplicationFor(QStringLiteral("application/x-prolis-nothing")), QString());
    QTemporaryDir dir;
    const QString document = dir.filePath(QStringLiteral("Dopredne-test.docx"));
    QFile f(document);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("the document");
    f.close();
    // Returns true because the type has a default application; the viewer runs on its own, so its
    // copy appears later.
    QVERIFY(openWithDefaultApplication(document, QStringLiteral("application/x-prolis-test")));
    // Polls for up to ten seconds while the started viewer creates the copy.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(document + QStringLiteral(".opened")), 10000);
    QCOMPARE(readFile(document + QStringLiteral(".opened")), QByteArray("the document"));
    // Returns false for a type with no default application.
    QVERIFY(!openWithDefaultApplication(document, QStringLiteral("application/x-prolis-nothing")));
}

// Runs the tests under a core application without a GUI, so no display is needed.
QTEST_GUILESS_MAIN(TestWindowOutputs)
#include "test_windowoutputs.moc"
