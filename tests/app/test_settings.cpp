/*
 * Tests the profile reader and writer, where the settings file is found, and the
 * connection-settings dialog TIniData with its load and save. RecordingUi stands in for the UI
 * services: it records messages and modal windows in messages and log, and plays the answers set
 * in answers or onModal. init points the settings at a fresh temporary prolis.ini and resets the
 * connection settings, so each test starts with no file and empty values; tests of the real lookup
 * clear the override and redirect XDG_CONFIG_HOME instead.
 */
#include "app/U_IniData.h"
#include "core/Errors.h"
#include "core/ProfileFile.h"
#include "db/ConnectionSettings.h"
#include "support/FullDisk.h"
#include "support/RecordingUi.h"

#include "support/Controls.h"
#include <QTemporaryDir>
#include <sys/stat.h>

#include <QtTest>
#include <QtWidgets>

using namespace prolis;
using prolis::test::child;
using prolis::test::RecordingUi;

namespace {
// A file that cannot be opened reads as empty, so an absent file compares equal to QByteArray().
QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
void writeBytes(const QString& path, const QByteArray& data) {
    QFile f(path);
    // A failed open fails the test and returns from this helper only; the caller goes on.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}
} // namespace

class TestSettings : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void profileRead_data();
    void profileRead();
    void profileWrite_data();
    void profileWrite();
    void writeFailure();
    void templateCreatedByDialog();
    void userSettingsFile();
    void readOnlyBesideProgram();
    void templateLoadsEmptyAndAsksPassword();
    void portValues_data();
    void portValues();
    void blankPortAtSave();
    void typedPortWithBlank();
    void saveRoundTripAsksPasswordAgain();
    void passwordNeverWritten();
    void loadErrorClearsAll_data();
    void loadErrorClearsAll();
    void missingFileKeepsValues();
    void ukoncitAsks();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_ini;
};

void TestSettings::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    m_ini = m_dir->filePath(QStringLiteral("prolis.ini"));
    // Every settings access in the code under test now uses m_ini, which does not exist yet.
    setSettingsFilePathOverride(m_ini);
    connectionSettings() = ConnectionSettings{};
}

void TestSettings::cleanup() {
    // The override is cleared before the folder is removed, so the removed path is not left in
    // use.
    setSettingsFilePathOverride({});
    m_dir.reset();
}

void TestSettings::profileRead_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("plain") << QByteArray("[Database]\r\nHostName=db1\r\n") << "Database"
                           << "HostName"
                           << "db1";
    // Section and key names match regardless of case.
    QTest::newRow("case of names") << QByteArray("[DATABASE]\r\nhostname=db1\r\n") << "Database"
                                   << "HostName"
                                   << "db1";
    // Blanks around the key and the value are trimmed and the enclosing quotes removed, keeping
    // the inner blank.
    QTest::newRow("blanks and quotes")
        << QByteArray("[Database]\r\n  HostName =  \"a b\"  \r\n") << "Database"
        << "HostName"
        << "a b";
    QTest::newRow("LF only") << QByteArray("[Database]\nUser=kovar\n") << "Database"
                             << "User"
                             << "kovar";
    // Only keys under the named section count: the same key in an earlier section is skipped.
    QTest::newRow("other section") << QByteArray("[Other]\r\nUser=x\r\n[Database]\r\nUser=y\r\n")
                                   << "Database"
                                   << "User"
                                   << "y";
    QTest::newRow("missing key") << QByteArray("[Database]\r\nUser=y\r\n") << "Database"
                                 << "HostName"
                                 << "dflt";
    QTest::newRow("missing section") << QByteArray("[Other]\r\nHostName=y\r\n") << "Database"
                                     << "HostName"
                                     << "dflt";
    // A key after a later section header belongs to that section, so the default comes back.
    QTest::newRow("key of a later section not taken")
        << QByteArray("[Database]\r\n[Other]\r\nHostName=y\r\n") << "Database"
        << "HostName"
        << "dflt";
    // A file that is not UTF-8 is read as cp1250 and gives the same text as the UTF-8 row below.
    QTest::newRow("cp1250") << QByteArray("[Database]\r\nUser=\x9e\xe1k\r\n") << "Database"
                            << "User"
                            << "žák";
    // The byte-order mark is skipped and the rest is read as UTF-8.
    QTest::newRow("UTF-8 byte-order mark")
        << QByteArray("\xEF\xBB\xBF[Database]\r\nUser=\xC5\xBE\xC3\xA1k\r\n") << "Database"
        << "User"
        << "žák";
    // A 3000-character value comes back cut to its first 2047 characters.
    QTest::newRow("2047 characters at most")
        << QByteArray("[Database]\r\nUser=") + QByteArray(3000, 'a') << "Database"
        << "User" << QString(2047, QLatin1Char('a'));
}

void TestSettings::profileRead() {
    QFETCH(QByteArray, file);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    writeBytes(m_ini, file);
    // Each row's file is written first; "dflt" is what a missing value must return.
    QCOMPARE(profile::readString(m_ini, section, key, QStringLiteral("dflt")), value);
}

void TestSettings::profileWrite_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");
    // Only the value changes: the comment and the mix of LF and CRLF endings survive byte for
    // byte.
    QTest::newRow("replace keeps other lines")
        << QByteArray("; note\n[Database]\r\nHostName=old\r\nPort=1\n") << "HostName"
        << "new" << QByteArray("; note\n[Database]\r\nHostName=new\r\nPort=1\n");
    // A new key goes after the last key of its section, before the blank line that ends it.
    QTest::newRow("add key to section")
        << QByteArray("[Database]\r\nHostName=h\r\n\r\n[X]\r\na=1\r\n") << "User"
        << "u" << QByteArray("[Database]\r\nHostName=h\r\nUser=u\r\n\r\n[X]\r\na=1\r\n");
    // The last line has no line end; the writer adds CRLF before it appends the new section.
    QTest::newRow("add section") << QByteArray("[X]\r\na=1") << "User"
                                 << "u" << QByteArray("[X]\r\na=1\r\n[Database]\r\nUser=u\r\n");
    // With no file beforehand, the writer creates one holding the section and the key.
    QTest::newRow("create file") << QByteArray() << "Port"
                                 << "3306" << QByteArray("[Database]\r\nPort=3306\r\n");
    QTest::newRow("UTF-8 file stays UTF-8 with its mark")
        << QByteArray("\xEF\xBB\xBF[Database]\r\nUser=x\r\n") << "User"
        << "žák" << QByteArray("\xEF\xBB\xBF[Database]\r\nUser=\xC5\xBE\xC3\xA1k\r\n");
    // A character that cp1250 lacks becomes '?', and the file stays cp1250 rather than turning
    // into UTF-8.
    QTest::newRow("cp1250 after a character outside it")
        << QByteArray("[Database]\r\nHostName=x\r\n") << "HostName"
        << "ž∑ž-host" << QByteArray("[Database]\r\nHostName=\x9e?\x9e-host\r\n");
    // Filling the template changes only the Port line; 99999 is written as given.
    QTest::newRow("template filled")
        << settingsTemplate() << "Port"
        << "99999" << QByteArray("[Database]\r\nHostName=\r\nPort=99999\r\nDatabase=\r\nUser=\r\n");
}

void TestSettings::profileWrite() {
    QFETCH(QByteArray, before);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);
    // The create-file row leaves the file absent, so writeString must create it.
    if (!before.isEmpty()) writeBytes(m_ini, before);
    profile::writeString(m_ini, SettingsSection, key, value);
    QCOMPARE(readBytes(m_ini), after);
}

void TestSettings::writeFailure() {
    // A folder that does not exist makes the write fail with a SettingsError naming the path.
    const QString path = m_dir->filePath(QStringLiteral("missing/prolis.ini"));
    try {
        profile::writeString(path, SettingsSection, QStringLiteral("User"), QStringLiteral("x"));
        QFAIL("no error");
    } catch (const SettingsError& e) {
        QCOMPARE(e.message(), QStringLiteral("Unable to write to %1").arg(path));
    }
    // The disk fills up during the save: the message, and the old file whole.
    const QByteArray before(
        "[Database]\r\nHostName=db.example.lan\r\nPort=3306\r\nDatabase=prolis\r\nUser=u\r\n");
    writeBytes(m_ini, before);
    // The lambda returns 1 for the expected message, 2 for another message and 0 for no error, so
    // the comparison shows which case happened.
    const int code = test::withDiskFullAfter(40, [&] {
        try {
            profile::writeString(m_ini, SettingsSection, QStringLiteral("User"), QStringLiteral("technolog"));
        } catch (const SettingsError& e) {
            return e.message() == QStringLiteral("Unable to write to %1").arg(m_ini) ? 1 : 2;
        }
        return 0;
    });
    QCOMPARE(code, 1);
    // The failed write leaves the old file byte for byte, not half written.
    QCOMPARE(readBytes(m_ini), before);
}

void TestSettings::templateCreatedByDialog() {
    RecordingUi ui;
    TIniData dialog;
    // Showing the dialog with no file writes the template: 48 bytes with every key empty.
    dialog.FormShow();
    const QByteArray bytes = readBytes(m_ini);
    QCOMPARE(bytes.size(), 48);
    QCOMPARE(bytes, QByteArray("[Database]\r\nHostName=\r\nPort=\r\nDatabase=\r\nUser=\r\n"));
    QCOMPARE(child<QLineEdit>(&dialog, "Host")->text(), QString());
    // For the empty template the port field shows five blanks, while a loaded Port of 0 shows "0
    // " (see portValues).
    QCOMPARE(child<QLineEdit>(&dialog, "Port")->displayText(), QStringLiteral("     "));
    QVERIFY(ui.messages.isEmpty());
}

void TestSettings::userSettingsFile() {
    // No settings file beside the program (an installed one): the user's
    // $XDG_CONFIG_HOME/Prolis/prolis.ini, its folder made by the first start's
    // template; one beside the program comes first when there is one.
    setSettingsFilePathOverride({});
    // The variable is saved, null when unset, so it can be put back at the end.
    const QByteArray home = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir->filePath(QStringLiteral("config"))));
    const QString user = m_dir->filePath(QStringLiteral("config/Prolis/prolis.ini"));
    // With no file beside the program, the path is the user's file under the redirected config
    // folder.
    QCOMPARE(settingsFilePath(), user);
    RecordingUi ui;
    {
        TIniData dialog;
        // The dialog is destroyed at the end of the block; its FormShow has already written the
        // template, folders included.
        dialog.FormShow();
    }
    QCOMPARE(readBytes(user), settingsTemplate());
    QVERIFY(ui.messages.isEmpty());
    const QString beside = m_dir->filePath(QStringLiteral("prog/x.ini"));
    QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("prog"))));
    // settingsFileIn takes the file in the given folder only once it exists: first the user's file
    // is returned, then, after x.ini is written, the one beside.
    QCOMPARE(settingsFileIn(m_dir->filePath(QStringLiteral("prog")), QStringLiteral("x.ini")), user);
    writeBytes(beside, settingsTemplate());
    QCOMPARE(settingsFileIn(m_dir->filePath(QStringLiteral("prog")), QStringLiteral("x.ini")), beside);
    // When restoring, a variable that was unset is removed rather than set empty.
    if (home.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", home);
}

void TestSettings::readOnlyBesideProgram() {
    // A file beside the program that may not be changed: the dialog shows
    // its values, a save goes to the user's file, and that is what is read
    // from then on.
    setSettingsFilePathOverride({});
    const QByteArray home = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir->filePath(QStringLiteral("config"))));
    const QString user = m_dir->filePath(QStringLiteral("config/Prolis/prolis.ini"));
    const QFileInfo exe(QCoreApplication::applicationFilePath());
    // The beside file is named after the executable's complete base name, with .ini added.
    const QString beside =
        exe.absolutePath() + QLatin1Char('/') + exe.completeBaseName() + QStringLiteral(".ini");
    writeBytes(beside, "[Database]\r\nHostName=db.lan\r\nPort=3307\r\nDatabase=prolis\r\nUser=technolog\r\n");
    // The file is made read-only for everyone, so the save cannot write it.
    QVERIFY(QFile::setPermissions(beside,
                                  QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    // An existing beside file is chosen even when it is read-only.
    QCOMPARE(settingsFilePath(), beside);
    {
        RecordingUi ui;
        TIniData dialog;
        dialog.FormShow();
        QCOMPARE(child<QLineEdit>(&dialog, "Host")->text(), QStringLiteral("db.lan"));
        QCOMPARE(child<QLineEdit>(&dialog, "User")->text(), QStringLiteral("technolog"));
        // Showing the dialog reads the beside file and creates no user file.
        QVERIFY(!QFileInfo::exists(user));
        child<QLineEdit>(&dialog, "Host")->setText(QStringLiteral("db2.lan"));
        child<QPushButton>(&dialog, "Ulozit")->click();
        // On failure, the recorded texts are printed joined by '|'.
        QVERIFY2(ui.messages.isEmpty(), qPrintable(ui.texts().join('|')));
    }
    // After the save, the user's file is the settings file from then on.
    QCOMPARE(settingsFilePath(), user);
    QCOMPARE(connectionSettings().HostName, QStringLiteral("db2.lan"));
    QVERIFY(readConnectionSettings().ok());
    QCOMPARE(connectionSettings().HostName, QStringLiteral("db2.lan"));
    // Port 3307 came from the beside file and was carried into the user file by the save.
    QCOMPARE(connectionSettings().Port, 3307);
    QCOMPARE(readBytes(beside).contains("db.lan"), true); // the administrator's file untouched
    // Write permission is given back so that the file can be removed.
    QFile::setPermissions(beside, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QFile::remove(beside);
    if (home.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", home);
}

void TestSettings::templateLoadsEmptyAndAsksPassword() {
    writeBytes(m_ini, settingsTemplate());
    connectionSettings().HostName = QStringLiteral("before");
    RecordingUi ui;
    int asked = 0;
    // The callback counts password prompts; loading the template asks once.
    loadConnectionSettings([&] { ++asked; });
    QCOMPARE(asked, 1);
    // Loading replaces the earlier HostName with the template's empty value, and Port becomes 0.
    QCOMPARE(connectionSettings().HostName, QString());
    QCOMPARE(connectionSettings().Port, 0);
    QVERIFY(ui.messages.isEmpty());
}

void TestSettings::portValues_data() {
    QTest::addColumn<QByteArray>("port");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("shown");
    // 0CEA in hex is 3306; both the 0x and the $ form are read as hexadecimal.
    QTest::newRow("hex 0x") << QByteArray("0x0CEA") << 3306 << "3306 ";
    QTest::newRow("hex $") << QByteArray("$0CEA") << 3306 << "3306 ";
    // Text that does not convert, and an empty value, load as 0.
    QTest::newRow("letters") << QByteArray("abc") << 0 << "0    ";
    QTest::newRow("empty") << QByteArray("") << 0 << "0    ";
    // The field shows five characters, padded with blanks: 3306 appears as "3306 ".
    QTest::newRow("decimal") << QByteArray("33306") << 33306 << "33306";
}

void TestSettings::portValues() {
    QFETCH(QByteArray, port);
    QFETCH(int, value);
    QFETCH(QString, shown);
    writeBytes(m_ini, "[Database]\r\nHostName=h\r\nPort=" + port + "\r\nDatabase=d\r\nUser=u\r\n");
    RecordingUi ui;
    // An empty callback, so no password prompt is involved here.
    loadConnectionSettings({});
    QCOMPARE(connectionSettings().Port, value);
    TIniData dialog;
    dialog.FormShow();
    QCOMPARE(child<QLineEdit>(&dialog, "Port")->displayText(), shown);
}

void TestSettings::blankPortAtSave() {
    const QByteArray before("[Database]\r\nHostName=old\r\nPort=3306\r\nDatabase=db\r\nUser=u\r\n");
    writeBytes(m_ini, before);
    RecordingUi ui;
    TIniData dialog;
    dialog.FormShow();
    child<QLineEdit>(&dialog, "Host")->setText(QStringLiteral("newhost"));
    child<QLineEdit>(&dialog, "Port")->setText(QString());
    child<QLineEdit>(&dialog, "Database")->setText(QStringLiteral("other"));
    child<QPushButton>(&dialog, "Ulozit")->click();
    // The failed port conversion gives exactly one Stop box, with the program's name as caption.
    QCOMPARE(ui.messages.size(), 1);
    QCOMPARE(ui.messages[0].kind, MsgKind::Stop);
    QCOMPARE(ui.messages[0].caption, QStringLiteral("Prolis"));
    QCOMPARE(ui.messages[0].text, QStringLiteral("'' is not a valid integer value."));
    // HostName was written before Port failed; Port keeps 3306 and the new Database is not
    // written, so the save stops at the field that fails.
    QCOMPARE(readBytes(m_ini),
             QByteArray("[Database]\r\nHostName=newhost\r\nPort=3306\r\nDatabase=db\r\nUser=u\r\n"));
    // A failed save does not go on to the password prompt.
    QVERIFY(!ui.log.join('|').contains(QStringLiteral("modal:PasswordForm")));
}

void TestSettings::typedPortWithBlank() {
    // Blanks typed between the digits are not dropped: the text does not
    // convert, and the save stops after the host name.
    const QByteArray before("[Database]\r\nHostName=old\r\nPort=3306\r\nDatabase=db\r\nUser=u\r\n");
    writeBytes(m_ini, before);
    RecordingUi ui;
    TIniData dialog;
    // The dialog is shown for real and waited on until exposed, so that key events reach the
    // field.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* port = child<QLineEdit>(&dialog, "Port");
    port->setFocus();
    port->selectAll();
    // Select all followed by Backspace empties the field; typing then starts at position 0.
    QTest::keyClick(port, Qt::Key_Backspace);
    port->setCursorPosition(0);
    QTest::keyClicks(port, QStringLiteral("33 07"));
    QCOMPARE(port->displayText(), QStringLiteral("33 07"));
    child<QPushButton>(&dialog, "Ulozit")->click();
    // The only message is the conversion error, with the typed text quoted.
    QCOMPARE(ui.texts(), QStringList{QStringLiteral("'33 07' is not a valid integer value.")});
    // The host was not changed, so the file stays as it was.
    QCOMPARE(readBytes(m_ini), before);
}

void TestSettings::saveRoundTripAsksPasswordAgain() {
    RecordingUi ui;
    TIniData dialog;
    dialog.FormShow();
    child<QLineEdit>(&dialog, "Host")->setText(QStringLiteral("127.0.0.1"));
    // 99999 is accepted as a port and saved as typed.
    child<QLineEdit>(&dialog, "Port")->setText(QStringLiteral("99999"));
    child<QLineEdit>(&dialog, "Database")->setText(QStringLiteral("prolis"));
    child<QLineEdit>(&dialog, "User")->setText(QStringLiteral("technolog"));
    child<QPushButton>(&dialog, "Ulozit")->click();
    QVERIFY(ui.messages.isEmpty());
    // The log holds only the password window: no message box and no other modal window.
    QCOMPARE(ui.log, QStringList{QStringLiteral("modal:PasswordForm")});
    QCOMPARE(readBytes(m_ini),
             QByteArray(
                 "[Database]\r\nHostName=127.0.0.1\r\nPort=99999\r\nDatabase=prolis\r\nUser=technolog\r\n"));
    QCOMPARE(connectionSettings().Port, 99999);
    QCOMPARE(connectionSettings().User, QStringLiteral("technolog"));
    // The dialog stays open behind the password prompt: nothing closed it.
    QCOMPARE(dialog.result(), 0);
}

void TestSettings::passwordNeverWritten() {
    RecordingUi ui;
    // The scripted password window types a password, presses OK and returns 1 as the modal result.
    ui.onModal = [](QObject* d) {
        auto* edit = d->findChild<QLineEdit*>(QStringLiteral("Password"));
        edit->setText(QStringLiteral("Tajne-Heslo-42"));
        d->findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
        return 1;
    };
    TIniData dialog;
    dialog.FormShow();
    child<QLineEdit>(&dialog, "Host")->setText(QStringLiteral("h"));
    child<QLineEdit>(&dialog, "Port")->setText(QStringLiteral("1"));
    // Three saves, each checked, so the password stays out of the file on repeated saves too.
    for (int i = 0; i < 3; ++i) {
        child<QPushButton>(&dialog, "Ulozit")->click();
        QVERIFY(!readBytes(m_ini).contains("Tajne"));
    }
    // The password is kept only in memory.
    QCOMPARE(connectionSettings().Password, QStringLiteral("Tajne-Heslo-42"));
    QVERIFY(!readBytes(m_ini).contains("Tajne"));
}

void TestSettings::loadErrorClearsAll_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("a folder") << "folder";
    QTest::newRow("a pipe") << "fifo";
    QTest::newRow("a link to /dev/zero") << "zero";
    QTest::newRow("over 1 MiB") << "large";
}

void TestSettings::loadErrorClearsAll() {
    // The settings path exists but is no settings file: a pipe would block
    // the start for ever, a link to a device would be read without end.
    QFETCH(QString, kind);
    // Each row turns the settings path into something other than a regular file of allowed size.
    if (kind == u"folder")
        QDir().mkpath(m_ini);
    else if (kind == u"fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(m_ini).constData(), 0600), 0);
    else if (kind == u"zero")
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), m_ini));
    else
        writeBytes(m_ini, "[Database]\r\nHostName=h\r\n" + QByteArray(profile::MaxFileSize, ';'));
    // Values are set before loading, so the test can see that a failed load clears every one of
    // them.
    connectionSettings() = ConnectionSettings{QStringLiteral("h"), 5, QStringLiteral("d"),
                                              QStringLiteral("u"), QStringLiteral("p")};
    RecordingUi ui;
    int asked = 0;
    loadConnectionSettings([&] { ++asked; });
    // No password prompt follows a failed load.
    QCOMPARE(asked, 0);
    QCOMPARE(ui.texts(), QStringList{MsgSettingsLoadFailed});
    const ConnectionSettings& s = connectionSettings();
    // All text fields, the password included, are emptied, and Port is 0.
    QVERIFY(s.HostName.isEmpty() && s.Database.isEmpty() && s.User.isEmpty() && s.Password.isEmpty());
    QCOMPARE(s.Port, 0);
}

void TestSettings::missingFileKeepsValues() {
    connectionSettings() = ConnectionSettings{QStringLiteral("h"), 5, QStringLiteral("d"),
                                              QStringLiteral("u"), QStringLiteral("p")};
    RecordingUi ui;
    // init created no file, so the load finds none; the callback fails the test if the password
    // prompt is reached.
    loadConnectionSettings([] { QFAIL("no password dialog without a settings file"); });
    QCOMPARE(ui.texts(), QStringList{MsgSettingsLoadFailed});
    // A missing file gives a plain box with the program's name, not a Stop box.
    QCOMPARE(ui.messages[0].kind, MsgKind::Plain);
    QCOMPARE(ui.messages[0].caption, QStringLiteral("Prolis"));
    // Unlike a file that cannot be read, a missing file keeps the host and the port; only the
    // password is cleared.
    QCOMPARE(connectionSettings().HostName, QStringLiteral("h"));
    QCOMPARE(connectionSettings().Port, 5);
    QVERIFY(connectionSettings().Password.isEmpty());
}

void TestSettings::ukoncitAsks() {
    RecordingUi ui;
    TIniData dialog;
    dialog.show();
    // Answers are played in order: the first click gets No, the second Yes.
    ui.answers = {Answer::No, Answer::Yes};
    child<QPushButton>(&dialog, "Ukoncit")->click();
    // No keeps the dialog open.
    QVERIFY(dialog.isVisible());
    child<QPushButton>(&dialog, "Ukoncit")->click();
    // Yes closes it.
    QVERIFY(!dialog.isVisible());
    QCOMPARE(ui.texts(), QStringList(2, QStringLiteral("Skutečně chcete konfiguraci programu?")));
    // The confirmation uses the English "Confirm" caption of the default captions.
    QCOMPARE(ui.messages[0].caption, QStringLiteral("Confirm"));
}

QTEST_MAIN(TestSettings)
#include "test_settings.moc"
