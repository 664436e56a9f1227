// The calculations kept beyond the run, as the user meets them: a crashed
// run's journal offered back (or set aside), a journal that cannot be read
// or written told in Czech, and the histories saved to and opened from a
// project file with every question and message in order.
#include "domain/Journal.h"
#include "domain/Project.h"
#include "domain/Workspace.h"
#include "support/RecordingUi.h"
#include "support/Records.h"
#include "widgets/ProjectCommands.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace prolis;
using namespace prolis::project;
using prolis::test::RecordingUi;

namespace {
// The question names what it would restore.
QString question(qsizetype forward, qsizetype backward) {
    return QStringLiteral(
               "Program nebyl minule řádně ukončen. Obnovit výpočty z minulého běhu (dopředné: %1, "
               "zpětné: %2)?")
        .arg(forward)
        .arg(backward);
}

fwd::Calculation forwardAt(const QString& temperature) {
    fwd::Souhrn r = test::forwardRecord(QStringLiteral("forward-cone"));
    r[fwd::Field::Teplota] = temperature;
    return fwd::ForwardUnit::typed(test::forwardCalculation(r));
}

bwd::Entry backwardAt(const QString& temperature) {
    bwd::Souhrn r = test::backwardRecord();
    r[bwd::Field::Teplota] = temperature;
    return bwd::BackwardUnit::typed(test::backwardCalculation(r, test::summaryRows().first()));
}

// A project of these calculations.
Project projectOf(const QList<fwd::Calculation>& forward, const QList<bwd::Entry>& backward) {
    Project p;
    p.at(QStringLiteral("forward"));
    p.at(QStringLiteral("backward"));
    for (const fwd::Calculation& c : forward)
        p.at(QStringLiteral("forward")) << fwd::ForwardUnit::erased(c);
    for (const bwd::Entry& e : backward)
        p.at(QStringLiteral("backward")) << bwd::BackwardUnit::erased(e);
    return p;
}

Project sample() {
    return projectOf({forwardAt(QStringLiteral("20")), forwardAt(QStringLiteral("200"))},
                     {backwardAt(QStringLiteral("100"))});
}

// Empty, as a workspace without calculations gives it.
Project none() {
    return projectOf({}, {});
}

const QList<proc::Unit*>& allUnits() {
    static const Workspace w;
    return w.units();
}

QByteArray json(const Project& p) {
    return projectJson(p, allUnits());
}

Project readBack(const QString& path) {
    return readProjectFile(path, allUnits()).valueOr({});
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}
} // namespace

class TestProjectCommands : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void restore_data();
    void restore();
    void unreadableJournalSetAside_data();
    void unreadableJournalSetAside();
    void emptyJournalNotOffered();
    void runsBeyondOneHistory();
    void failingJournalToldOnce();
    void saveAndOpen();
    void stateFolderNeverATarget();
    void unclaimableJournalTold();
    void saveRefusedOrKept();
    void openAsksBeforeReplacing_data();
    void openAsksBeforeReplacing();
    void badFileChangesNothing_data();
    void badFileChangesNothing();

private:
    Project units() const { return project::projectOf(m_ws->units()); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Workspace> m_ws;
};

void TestProjectCommands::init() {
    m_ws = std::make_unique<Workspace>();
    m_dir = std::make_unique<QTemporaryDir>();
}

void TestProjectCommands::cleanup() {
    m_ws.reset();
}

void TestProjectCommands::restore_data() {
    QTest::addColumn<QList<Project>>("crashed");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<Project>("restored");
    QTest::newRow("one run, yes") << QList<Project>{sample()} << Answer::Yes << sample();
    QTest::newRow("one run, no") << QList<Project>{sample()} << Answer::No << none();
    // Two runs that both crashed: offered once, their calculations together
    // and each unit sorted as its history sorts.
    const Project later = projectOf({forwardAt(QStringLiteral("100"))}, {backwardAt(QStringLiteral("20"))});
    const Project both = projectOf(
        {forwardAt(QStringLiteral("20")), forwardAt(QStringLiteral("100")), forwardAt(QStringLiteral("200"))},
        {backwardAt(QStringLiteral("20")), backwardAt(QStringLiteral("100"))});
    QTest::newRow("two runs, yes") << QList<Project>{sample(), later} << Answer::Yes << both;
}

void TestProjectCommands::restore() {
    QFETCH(QList<Project>, crashed);
    QFETCH(Answer, answer);
    QFETCH(Project, restored);
    // Journals of ended runs: no lock of a running program guards them.
    for (int i = 0; i < crashed.size(); ++i)
        writeFile(m_dir->filePath(QStringLiteral("journal-%1.prolis").arg(990001 + i)), json(crashed[i]));
    RecordingUi ui;
    ui.answers = {answer};
    // As the program runs: the run's journal keeps the workspace.
    journal::Journal mine(m_dir->path());
    journal::Keeper keeper(*m_ws, mine);
    restorePreviousRun(mine, *m_ws);
    qsizetype forward = 0, backward = 0;
    for (const Project& p : crashed)
        forward += p.of(u"forward").size(), backward += p.of(u"backward").size();
    QCOMPARE(ui.texts().first(), question(forward, backward));
    QCOMPARE(ui.messages[0].kind, MsgKind::Confirmation);
    QCOMPARE(units(), restored);
    QVERIFY(!m_ws->backward().StopFlag);
    const QStringList files = filesIn(m_dir->path());
    if (answer == Answer::Yes) {
        // This run keeps them now; the old journals are gone.
        QCOMPARE(readBack(mine.path()), restored);
        QCOMPARE(files.filter(QStringLiteral("journal-99")), QStringList());
        QCOMPARE(ui.messages.size(), 1);
    } else {
        // Told where the calculations went, so they can be opened later.
        QCOMPARE(ui.messages.size(), 2);
        QCOMPARE(ui.messages[1].kind, MsgKind::Information);
        QCOMPARE(ui.messages[1].text,
                 QStringLiteral("Výpočty z minulého běhu byly odloženy do souboru\r%1.\rLze je otevřít přes "
                                "Protlačování → Otevřít výpočty…")
                     .arg(m_dir->filePath(files.filter(QStringLiteral("aside")).first())));
        QCOMPARE(files.filter(QStringLiteral("aside")).size(), crashed.size());
        QCOMPARE(test::readFile(m_dir->filePath(files.filter(QStringLiteral("aside")).first())),
                 json(crashed.first()));
    }
    // Decided: not offered again.
    QVERIFY(mine.orphans().isEmpty());
}

void TestProjectCommands::unreadableJournalSetAside_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    const QByteArray good = json(sample());
    QTest::newRow("cut short by the crash") << good.left(good.size() - 10) << "není platný JSON";
    QTest::newRow("from a later Prolis")
        << QByteArray(R"({"format": "prolis-project", "version": 7, "forward": [], "backward": []})")
        << "je z novější verze Prolisu (verze 7)";
    QTest::newRow("empty") << QByteArray() << "není platný JSON";
}

void TestProjectCommands::unreadableJournalSetAside() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    const QString orphan = m_dir->filePath(QStringLiteral("journal-990001.prolis"));
    writeFile(orphan, bytes);
    RecordingUi ui;
    journal::Journal mine(m_dir->path());
    restorePreviousRun(mine, *m_ws);
    // Told, naming the file and where it went; no question, nothing restored.
    QCOMPARE(ui.messages.size(), 1);
    QCOMPARE(ui.messages[0].kind, MsgKind::Warning);
    const QString text = ui.messages[0].text;
    QVERIFY2(text.startsWith(QStringLiteral("Soubor výpočtů %1 nelze otevřít: ").arg(orphan)),
             qPrintable(text));
    QVERIFY2(text.contains(reason), qPrintable(text));
    const QStringList aside = filesIn(m_dir->path()).filter(QStringLiteral("aside"));
    QCOMPARE(aside.size(), 1);
    QVERIFY2(
        text.endsWith(QStringLiteral("\rSoubor byl odložen jako %1.").arg(m_dir->filePath(aside.first()))),
        qPrintable(text));
    QCOMPARE(test::readFile(m_dir->filePath(aside.first())), bytes);
    QCOMPARE(units(), none());
}

void TestProjectCommands::runsBeyondOneHistory() {
    // Two crashed runs that together hold more than one history (one file)
    // holds: the first is offered, the second stays whole in its file, set
    // aside to be opened on its own, and the user is told.
    Project big = none();
    big.at(QStringLiteral("forward"))
        .fill(fwd::ForwardUnit::erased(forwardAt(QStringLiteral("20"))), MaxEntries / 2 + 1);
    writeFile(m_dir->filePath(QStringLiteral("journal-990001.prolis")), json(big));
    writeFile(m_dir->filePath(QStringLiteral("journal-990002.prolis")), json(big));
    RecordingUi ui;
    ui.answers = {Answer::Yes};
    // No keeper: the journal is written at once.
    journal::Journal mine(m_dir->path());
    restorePreviousRun(mine, *m_ws);
    QCOMPARE(ui.messages.size(), 2);
    QCOMPARE(ui.messages[0].kind, MsgKind::Warning);
    QVERIFY2(ui.messages[0].text.contains(QStringLiteral("se k ostatním obnoveným nevejdou")),
             qPrintable(ui.messages[0].text));
    QCOMPARE(ui.messages[1].text, question(MaxEntries / 2 + 1, 0));
    QCOMPARE(m_ws->forward().history.size(), MaxEntries / 2 + 1);
    QCOMPARE(readBack(mine.path()).of(u"forward").size(), MaxEntries / 2 + 1);
    const QStringList aside = filesIn(m_dir->path()).filter(QStringLiteral("aside"));
    QCOMPARE(aside.size(), 1);
    QCOMPARE(readBack(m_dir->filePath(aside.first())).of(u"forward").size(), MaxEntries / 2 + 1);
}

void TestProjectCommands::emptyJournalNotOffered() {
    // A run that deleted every calculation before it crashed.
    writeFile(m_dir->filePath(QStringLiteral("journal-990001.prolis")), json(Project{}));
    RecordingUi ui;
    journal::Journal mine(m_dir->path());
    restorePreviousRun(mine, *m_ws);
    QVERIFY(ui.messages.isEmpty());
    QCOMPARE(filesIn(m_dir->path()), QStringList{QFileInfo(mine.path()).completeBaseName() + ".lock"});
}

void TestProjectCommands::failingJournalToldOnce() {
    RecordingUi ui;
    journal::Journal mine(m_dir->path());
    journal::Keeper keeper(*m_ws, mine);
    QVERIFY(QDir().mkdir(mine.path())); // nothing can be written where the journal goes
    m_ws->forward().addCalculation(forwardAt(QStringLiteral("20")));
    keepHistories(*m_ws);
    m_ws->forward().addCalculation(forwardAt(QStringLiteral("100")));
    keepHistories(*m_ws);
    QCOMPARE(ui.messages.size(), 1);
    QCOMPARE(ui.messages[0].kind, MsgKind::Warning);
    QVERIFY2(ui.messages[0].text.startsWith(QStringLiteral("Výpočty nelze průběžně ukládat: ") + mine.path()),
             qPrintable(ui.messages[0].text));
    // Writable again: the next change is kept, and nothing more is told.
    QVERIFY(QDir().rmdir(mine.path()));
    m_ws->backward().addCalculation(backwardAt(QStringLiteral("20")));
    keepHistories(*m_ws);
    QCOMPARE(ui.messages.size(), 1);
    QCOMPARE(readBack(mine.path()), units());
}

void TestProjectCommands::saveAndOpen() {
    RecordingUi ui;
    journal::Journal mine(m_dir->path());
    journal::Keeper keeper(*m_ws, mine);
    project::restore(sample(), m_ws->units());
    // A name without an extension gets ".prolis".
    ui.saveAnswers = {m_dir->filePath(QStringLiteral("díl 7"))};
    saveCalculations(*m_ws);
    const QString file = m_dir->filePath(QStringLiteral("díl 7.prolis"));
    QCOMPARE(ui.texts(),
             QStringList{
                 QStringLiteral("Výpočty (dopředné: 2, zpětné: 1) byly uloženy do souboru\r%1.").arg(file)});
    QCOMPARE(ui.messages[0].kind, MsgKind::Information);
    QVERIFY(ui.log[0].endsWith(QStringLiteral("|vypocty.prolis|Výpočty Prolisu (*.prolis)")));
    QCOMPARE(test::readFile(file), json(sample()));

    // Opened in a new run: the same calculations, byte for byte, and kept in the journal.
    Workspace next;
    journal::Keeper nextKeeper(next, mine);
    ui.clear();
    ui.openAnswers = {file};
    openCalculations(next);
    QCOMPARE(ui.texts(),
             QStringList{
                 QStringLiteral("Výpočty (dopředné: 2, zpětné: 1) byly načteny ze souboru\r%1.").arg(file)});
    QCOMPARE(json(project::projectOf(next.units())), json(sample()));
    QCOMPARE(test::readFile(mine.path()), projectJson(sample(), allUnits(), Layout::Compact));
    // The dialog starts where the file was.
    QVERIFY(ui.log[0].startsWith(QStringLiteral("open file:") + m_dir->path() + QLatin1Char('|')));
}

void TestProjectCommands::stateFolderNeverATarget() {
    // A set-aside journal opened from the state folder: the next save does
    // not start there, and a journal or lock file of it is no target.
    qputenv("XDG_STATE_HOME", QFile::encodeName(m_dir->filePath(QStringLiteral("state"))));
    RecordingUi ui;
    journal::Journal mine(journal::stateFolder());
    journal::Keeper keeper(*m_ws, mine);
    const QString aside =
        journal::stateFolder() + QStringLiteral("/journal-aside-20261201-101010.prolis.old");
    writeFile(aside, json(sample()));
    ui.openAnswers = {aside};
    openCalculations(*m_ws);
    QCOMPARE(units(), sample());
    for (const QString& target : {mine.path(), QFileInfo(mine.path()).path() + "/journal-4242.lock", aside}) {
        ui.clear();
        const QByteArray before = test::readFile(target);
        ui.saveAnswers = {target};
        saveCalculations(*m_ws);
        QVERIFY2(!ui.log[0].startsWith(QStringLiteral("save:") + journal::stateFolder()),
                 qPrintable(ui.log[0]));
        QCOMPARE(ui.messages.size(), 1);
        QCOMPARE(ui.messages[0].kind, MsgKind::Warning);
        QCOMPARE(ui.messages[0].text,
                 QStringLiteral("Výpočty nelze uložit do souboru\r%1:\rten patří průběžnému "
                                "ukládání výpočtů Prolisu. Zvolte jiný soubor.")
                     .arg(target));
        QCOMPARE(test::readFile(target), before);
    }
    qunsetenv("XDG_STATE_HOME");
}

void TestProjectCommands::unclaimableJournalTold() {
    // A crashed run's journal whose lock this program cannot make (here a
    // folder stands where the lock file goes; a read-only state folder does
    // the same): told, and left where it is.
    const QString orphan = m_dir->filePath(QStringLiteral("journal-990001.prolis"));
    writeFile(orphan, json(sample()));
    QVERIFY(QDir().mkdir(m_dir->filePath(QStringLiteral("journal-990001.lock"))));
    RecordingUi ui;
    journal::Journal mine(m_dir->path());
    restorePreviousRun(mine, *m_ws);
    QCOMPARE(ui.messages.size(), 1);
    QCOMPARE(ui.messages[0].kind, MsgKind::Warning);
    QVERIFY2(ui.messages[0].text.contains(orphan), qPrintable(ui.messages[0].text));
    QVERIFY2(ui.messages[0].text.contains(QStringLiteral("nelze zapisovat")),
             qPrintable(ui.messages[0].text));
    QCOMPARE(test::readFile(orphan), json(sample()));
    QCOMPARE(units(), none());
}

void TestProjectCommands::saveRefusedOrKept() {
    RecordingUi ui;
    // Nothing to save: said, and no dialog.
    saveCalculations(*m_ws);
    QCOMPARE(ui.log, QStringList{QStringLiteral("message:Historie neobsahuje žádný výpočet.")});
    // An existing file is replaced only after Yes.
    project::restore(sample(), m_ws->units());
    const QString file = m_dir->filePath(QStringLiteral("a.prolis"));
    writeFile(file, "kolegův soubor");
    ui.clear();
    ui.saveAnswers = {file};
    ui.answers = {Answer::No};
    saveCalculations(*m_ws);
    QCOMPARE(ui.texts(), QStringList{QStringLiteral("Soubor %1 již existuje.\rPřepsat?").arg(file)});
    QCOMPARE(test::readFile(file), QByteArray("kolegův soubor"));
    // A file that cannot be written: the reason, and the old file kept.
    const QString inFolder = m_dir->filePath(QStringLiteral("není/b.prolis"));
    ui.clear();
    ui.saveAnswers = {inFolder};
    saveCalculations(*m_ws);
    QCOMPARE(ui.messages.size(), 1);
    QCOMPARE(ui.messages[0].kind, MsgKind::Error);
    QVERIFY2(ui.messages[0].text.startsWith(QStringLiteral("Výpočty nebyly uloženy.\r%1: ").arg(inFolder)),
             qPrintable(ui.messages[0].text));
}

void TestProjectCommands::openAsksBeforeReplacing_data() {
    QTest::addColumn<Answer>("answer");
    QTest::newRow("yes: replaced") << Answer::Yes;
    QTest::newRow("no: kept") << Answer::No;
}

void TestProjectCommands::openAsksBeforeReplacing() {
    QFETCH(Answer, answer);
    const QString file = m_dir->filePath(QStringLiteral("kolega.prolis"));
    writeFile(file, json(sample()));
    m_ws->forward().addCalculation(forwardAt(QStringLiteral("300")));
    m_ws->backward().StopFlag = true;
    const Project before = units();
    RecordingUi ui;
    ui.openAnswers = {file};
    ui.answers = {answer};
    openCalculations(*m_ws);
    const QString question =
        QStringLiteral("Výpočty v historii (dopředné: 1, zpětné: 0) budou nahrazeny výpočty ze souboru\r%1.\r"
                       "Pokračovat?")
            .arg(file);
    QCOMPARE(ui.texts().first(), question);
    QCOMPARE(ui.messages[0].kind, MsgKind::Confirmation);
    if (answer == Answer::Yes) {
        QCOMPARE(ui.texts().size(), 2);
        QCOMPARE(units(), sample());
        QVERIFY(!m_ws->backward().StopFlag);
    } else {
        QCOMPARE(ui.texts().size(), 1);
        QCOMPARE(units(), before);
        QVERIFY(m_ws->backward().StopFlag);
    }
}

void TestProjectCommands::badFileChangesNothing_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    const QByteArray good = json(sample());
    QTest::newRow("truncated") << "cut.prolis" << good.left(good.size() / 2) << "není platný JSON";
    QTest::newRow("hand-edited: a field too many")
        << "edited.prolis" << QByteArray(good).replace("\"Ocel\"", "\"Ocel2\"") << "Ocel2";
    QTest::newRow("a later version") << "new.prolis"
                                     << QByteArray(R"({"format": "prolis-project", "version": 3})")
                                     << "je z novější verze Prolisu (verze 3)";
    QTest::newRow("a material file") << "mat.prolis" << QByteArray(R"({"nazev": "C45"})")
                                     << "chybí \"format\": \"prolis-project\"";
    QTest::newRow("a folder") << "folder.prolis" << QByteArray() << "";
}

void TestProjectCommands::badFileChangesNothing() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    const QString file = m_dir->filePath(name);
    if (name.startsWith(QLatin1String("folder")))
        QVERIFY(QDir().mkdir(file));
    else
        writeFile(file, bytes);
    m_ws->forward().addCalculation(forwardAt(QStringLiteral("300")));
    const Project before = units();
    RecordingUi ui;
    ui.openAnswers = {file};
    openCalculations(*m_ws);
    // Refused before any question, naming the file; the histories as they were.
    QCOMPARE(ui.messages.size(), 1);
    QCOMPARE(ui.messages[0].kind, MsgKind::Error);
    QVERIFY2(ui.messages[0].text.contains(file), qPrintable(ui.messages[0].text));
    QVERIFY2(ui.messages[0].text.contains(reason), qPrintable(ui.messages[0].text));
    QCOMPARE(units(), before);
}

QTEST_MAIN(TestProjectCommands)
#include "test_projectcommands.moc"
