// The journal of a running Prolis: kept whole after every change of a
// history whoever made it, offered back only when its program is gone, set
// aside keeping the last five, a run of failing writes told once.
#include "domain/Journal.h"
#include "support/Materials.h"
#include "support/Records.h"

#include <QDir>
#include <QTemporaryDir>

#include <QtTest>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace prolis;
using namespace prolis::journal;

namespace {
const QList<proc::Unit*>& units() {
    static const Workspace w;
    return w.units();
}

fwd::Souhrn record(const QString& steel, const QString& temperature = QStringLiteral("20")) {
    fwd::Souhrn r = test::forwardRecord(QStringLiteral("forward-cone"));
    r[fwd::Field::Ocel] = steel;
    r[fwd::Field::Teplota] = temperature;
    return r;
}

project::Project sample(const QString& steel) {
    project::Project p;
    p.at(QStringLiteral("forward")) = {test::forwardCalculation(record(steel))};
    p.at(QStringLiteral("backward"));
    return p;
}

project::Project readBack(const QString& path) {
    const Outcome<project::Project> p = project::readProjectFile(path, units());
    if (!p) qWarning() << p.text();
    return p.valueOr({});
}

// Another Prolis: writes its journal, then either ends without closing it
// (a crash) or keeps running until killed.
pid_t otherProlis(const QString& folder, bool keepRunning) {
    const pid_t pid = fork();
    if (pid == 0) {
        Journal j(folder);
        static_cast<void>(j.write(sample(QStringLiteral("C45 z jiného běhu")), units()));
        if (keepRunning)
            for (;;)
                pause();
        _exit(0);
    }
    return pid;
}
} // namespace

class TestJournal : public QObject {
    Q_OBJECT
private slots:
    void stateFolder_data();
    void stateFolder();
    void crashedRunOffered();
    void runningProgramNotOffered();
    void claimedNotOfferedTwice();
    void goneSinceListedNotOffered();
    void sameProcessNumberNotOverwritten();
    void fiveSetAside();
    void keptWhoeverChangesAHistory();
    void failingWritesToldOncePerRun();
    void keeperLeavesWithItsWorkspace();
};

void TestJournal::stateFolder_data() {
    QTest::addColumn<QByteArray>("xdg");
    QTest::addColumn<QString>("folder");
    QTest::newRow("set") << QByteArray("/srv/state") << "/srv/state/Prolis";
    QTest::newRow("relative: not used") << QByteArray("state") << QDir::homePath() + "/.local/state/Prolis";
    QTest::newRow("unset") << QByteArray() << QDir::homePath() + "/.local/state/Prolis";
}

void TestJournal::stateFolder() {
    QFETCH(QByteArray, xdg);
    QFETCH(QString, folder);
    const QByteArray old = qgetenv("XDG_STATE_HOME");
    if (xdg.isEmpty())
        qunsetenv("XDG_STATE_HOME");
    else
        qputenv("XDG_STATE_HOME", xdg);
    QCOMPARE(journal::stateFolder(), folder);
    qputenv("XDG_STATE_HOME", old);
}

void TestJournal::crashedRunOffered() {
    QTemporaryDir dir;
    const pid_t pid = otherProlis(dir.path(), false);
    waitpid(pid, nullptr, 0);
    Journal mine(dir.path());
    QVERIFY(mine.write(sample(QStringLiteral("můj")), units()));
    const QStringList orphans = mine.orphans();
    QCOMPARE(orphans, QStringList{QStringLiteral("%1/journal-%2.prolis").arg(dir.path()).arg(pid)});
    QCOMPARE(readBack(orphans.first()), sample(QStringLiteral("C45 z jiného běhu")));
    // Claimed until decided: asked again, the same one.
    QCOMPARE(mine.orphans(), orphans);
    mine.adopt(orphans.first());
    QVERIFY(mine.orphans().isEmpty());
    // Nothing of the other run left: only this run's journal and lock.
    const QString base = QFileInfo(mine.path()).completeBaseName();
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), (QStringList{base + ".lock", base + ".prolis"}));
    mine.close();
    QVERIFY(!QFile::exists(mine.path()));
}

void TestJournal::runningProgramNotOffered() {
    QTemporaryDir dir;
    const pid_t pid = otherProlis(dir.path(), true);
    const QString theirs = QStringLiteral("%1/journal-%2.prolis").arg(dir.path()).arg(pid);
    QTRY_VERIFY(QFile::exists(theirs));
    Journal mine(dir.path());
    QVERIFY(mine.orphans().isEmpty());
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    QCOMPARE(mine.orphans(), QStringList{theirs});
}

void TestJournal::claimedNotOfferedTwice() {
    QTemporaryDir dir;
    waitpid(otherProlis(dir.path(), false), nullptr, 0);
    Journal mine(dir.path());
    QCOMPARE(mine.orphans().size(), 1);
    // A second Prolis started while this one asks: offered nothing.
    const pid_t second = fork();
    if (second == 0) {
        Journal theirs(dir.path());
        _exit(static_cast<int>(theirs.orphans().size()));
    }
    int status = -1;
    waitpid(second, &status, 0);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
}

// A journal listed a moment ago that another Prolis has adopted since (its
// file gone, its lock released): nothing to offer, and no lock left of it.
void TestJournal::goneSinceListedNotOffered() {
    QTemporaryDir dir;
    waitpid(otherProlis(dir.path(), false), nullptr, 0);
    Journal mine(dir.path());
    const QStringList listed = QDir(dir.path()).entryList({"journal-*.prolis"}, QDir::Files);
    QCOMPARE(listed.size(), 1);
    QVERIFY(QFile::remove(dir.filePath(listed.first())));
    QVERIFY(mine.orphansAmong(listed).isEmpty());
    QVERIFY(mine.orphans().isEmpty());
}

void TestJournal::sameProcessNumberNotOverwritten() {
    QTemporaryDir dir;
    // An ended run had this program's number and left its journal and lock.
    const QString own =
        dir.filePath(QStringLiteral("journal-%1.prolis").arg(QCoreApplication::applicationPid()));
    QFile f(own);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(project::projectJson(sample(QStringLiteral("stejné číslo")), units()));
    f.close();
    Journal mine(dir.path());
    QVERIFY(mine.write(sample(QStringLiteral("můj")), units()));
    const QStringList orphans = mine.orphans();
    QCOMPARE(orphans.size(), 1);
    QCOMPARE(readBack(orphans.first()), sample(QStringLiteral("stejné číslo")));
    QCOMPARE(readBack(mine.path()), sample(QStringLiteral("můj")));
}

void TestJournal::fiveSetAside() {
    QTemporaryDir dir;
    Journal mine(dir.path());
    for (int i = 0; i < 7; ++i) {
        const QString orphan = dir.filePath(QStringLiteral("journal-%1.prolis").arg(900000 + i));
        QFile f(orphan);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(project::projectJson(sample(QString::number(i)), units()));
        f.flush();
        QVERIFY(
            f.setFileTime(QDateTime(QDate(2026, 12, 1 + i), QTime(8, 0)), QFileDevice::FileModificationTime));
        f.close();
        QCOMPARE(mine.orphans().size(), 1);
        mine.putAside(orphan);
    }
    const QStringList aside = QDir(dir.path()).entryList({"journal-aside-*"}, QDir::Files, QDir::Name);
    QCOMPARE(aside.size(), 5);
    QCOMPARE(aside.first(), QStringLiteral("journal-aside-20261203-080000.prolis.old"));
    QVERIFY(mine.orphans().isEmpty());
}

// Every change of a history reaches the journal, made by a window or not:
// a calculation added, one deleted, the histories replaced.
void TestJournal::keptWhoeverChangesAHistory() {
    QTemporaryDir dir;
    Workspace ws;
    Journal mine(dir.path());
    Keeper keeper(ws, mine);
    QCOMPARE(ws.keeper(), &keeper);
    const auto kept = [&] {
        const WorkspaceKeeper::Settled s = ws.settle();
        return s.last && s.tell.isEmpty() && readBack(mine.path()) == project::projectOf(ws.units());
    };
    const auto material = std::make_shared<const Data>(test::workedMaterial());
    ws.forward().addCalculation({record(QStringLiteral("a"), QStringLiteral("200")), {}, material});
    QVERIFY(kept());
    ws.forward().addCalculation({record(QStringLiteral("b"), QStringLiteral("20")), {}, material});
    ws.backward().addCalculation({test::backwardRecord(), test::summaryRows().first(), {}, {}});
    QVERIFY(kept());
    QCOMPARE(readBack(mine.path()).of(u"forward").size(), 2);
    ws.forward().removeCalculation(0);
    QVERIFY(kept());
    project::restore(sample(QStringLiteral("obnovený")), ws.units());
    QVERIFY(kept());
    QCOMPARE(readBack(mine.path()), sample(QStringLiteral("obnovený")));
}

// The first failure of a run of failing writes is told, the next ones are
// not; a write that succeeds again ends the run, so the next failure is told.
void TestJournal::failingWritesToldOncePerRun() {
    QTemporaryDir dir;
    Workspace ws;
    Journal mine(dir.path());
    Keeper keeper(ws, mine);
    const auto change = [&](const QString& steel) {
        ws.forward().addCalculation({record(steel), {}, {}});
        return ws.settle();
    };
    QVERIFY(QDir().mkdir(mine.path())); // the journal's place taken: no file can be written there
    const WorkspaceKeeper::Settled first = change(QStringLiteral("a"));
    QVERIFY(!first.last);
    QVERIFY2(first.tell.startsWith(QStringLiteral("Výpočty nelze průběžně ukládat: ") + mine.path() + ": "),
             qPrintable(first.tell));
    QCOMPARE(first.tell, first.last.text());
    const WorkspaceKeeper::Settled second = change(QStringLiteral("b"));
    QVERIFY(!second.last);
    QCOMPARE(second.tell, QString());
    QVERIFY(QDir().rmdir(mine.path()));
    const WorkspaceKeeper::Settled recovered = change(QStringLiteral("c"));
    QVERIFY(recovered.last);
    QCOMPARE(recovered.tell, QString());
    QCOMPARE(readBack(mine.path()).of(u"forward").size(), 3);
    QVERIFY(QFile::remove(mine.path()) && QDir().mkdir(mine.path()));
    const WorkspaceKeeper::Settled again = change(QStringLiteral("d"));
    QVERIFY(!again.last);
    QCOMPARE(again.tell, first.tell);
    // Told once: asked again, nothing more to tell.
    QCOMPARE(ws.settle().tell, QString());
    QVERIFY(QDir().rmdir(mine.path()));
}

// A keeper that ends leaves the workspace: a change after it is not kept.
void TestJournal::keeperLeavesWithItsWorkspace() {
    QTemporaryDir dir;
    Workspace ws;
    Journal mine(dir.path());
    {
        Keeper keeper(ws, mine);
        ws.forward().addCalculation({record(QStringLiteral("a")), {}, {}});
    } // the write under way is waited for
    QCOMPARE(ws.keeper(), nullptr);
    QCOMPARE(readBack(mine.path()).of(u"forward").size(), 1);
    ws.forward().addCalculation({record(QStringLiteral("b")), {}, {}});
    QVERIFY(ws.settle().last);
    QCOMPARE(readBack(mine.path()).of(u"forward").size(), 1);
}

QTEST_GUILESS_MAIN(TestJournal)
#include "test_journal.moc"
