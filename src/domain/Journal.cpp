#include "Journal.h"

#include "Workspace.h"
#include "core/FileIo.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <cerrno>
#include <optional>
#include <signal.h>
#include <utility>

namespace prolis::journal {

namespace {
QString lockOf(const QString& journal) {
    return journal.left(journal.size() - QStringLiteral(".prolis").size()) + QStringLiteral(".lock");
}

bool processRuns(qint64 pid) {
    return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}
} // namespace

QString stateFolder() {
    const QString xdg = qEnvironmentVariable("XDG_STATE_HOME");
    const QString base = !xdg.isEmpty() && QDir::isAbsolutePath(xdg)
                             ? xdg
                             : QDir::homePath() + QStringLiteral("/.local/state");
    return base + QStringLiteral("/Prolis");
}

Journal::Journal(QString folder) : m_folder(std::move(folder)) {
    QDir().mkpath(m_folder);
    const qint64 pid = QCoreApplication::applicationPid();
    m_path = QStringLiteral("%1/journal-%2.prolis").arg(m_folder).arg(pid);
    // Only this program can hold the lock of its own process number; one
    // left there belongs to an ended run that had the same number.
    m_lock = std::make_unique<QLockFile>(lockOf(m_path));
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0)) {
        m_lock->removeStaleLockFile();
        QFile::remove(lockOf(m_path));
        m_lock->tryLock(0);
    }
    // That run's journal is not ours to overwrite: it is moved where it is
    // offered like any other.
    if (QFileInfo::exists(m_path)) {
        QString moved;
        for (int n = 1; moved.isEmpty() || QFileInfo::exists(moved); ++n)
            moved = QStringLiteral("%1/journal-%2-%3.prolis").arg(m_folder).arg(pid).arg(n);
        QFile::rename(m_path, moved);
    }
}

Journal::~Journal() = default;

QStringList Journal::orphans() {
    return orphansAmong(
        QDir(m_folder).entryList({QStringLiteral("journal-*.prolis")}, QDir::Files, QDir::Name));
}

QStringList Journal::orphansAmong(const QStringList& names) {
    QStringList out;
    for (const auto& [path, lock] : m_claimed)
        out << path;
    const QDir dir(m_folder);
    for (const QString& name : names) {
        const QString path = dir.filePath(name);
        if (path == m_path || out.contains(path)) continue;
        // A lock whose program runs is held; one of a program that is gone
        // (or no lock at all) is taken here and kept.
        auto lock = std::make_unique<QLockFile>(lockOf(path));
        lock->setStaleLockTime(0);
        if (!lock->tryLock(0)) {
            // Held by a running program, or not to be made (or a stale one
            // not to be removed) here at all.
            // A lock being made this instant may not be readable yet: looked
            // at once more before it counts as no program's.
            const auto holder = [&]() -> std::optional<qint64> {
                qint64 pid = 0;
                QString host, application;
                if (lock->getLockInfo(&pid, &host, &application)) return pid;
                return std::nullopt;
            };
            std::optional<qint64> pid = holder();
            if (!pid) {
                QThread::msleep(50);
                pid = holder();
            }
            const bool held = lock->error() == QLockFile::LockFailedError && pid && processRuns(*pid);
            if (!held && !m_unclaimable.contains(path)) m_unclaimable << path;
            continue;
        }
        // Claimed: is it still there (another Prolis may have just taken it)?
        if (!QFileInfo::exists(path)) continue;
        out << path;
        m_claimed.emplace_back(path, std::move(lock));
    }
    out.sort();
    return out;
}

Checked Journal::write(const project::Project& p, const QList<proc::Unit*>& units) {
    m_buffer.resize(0);
    project::appendProjectJson(p, units, m_buffer, project::Layout::Compact);
    // A journal this version could not read back is not written.
    Checked written = project::fits(p, m_buffer.size(), units);
    if (written) written = writeWholeFile(m_path, m_buffer);
    if (written) return written;
    return refusal(written.kind(),
                   QStringLiteral("Výpočty nelze průběžně ukládat: %1: %2").arg(m_path, written.text()));
}

void Journal::close() {
    QFile::remove(m_path);
    if (m_lock) m_lock->unlock();
}

void Journal::adopt(const QString& orphan) {
    QFile::remove(orphan);
    release(orphan);
}

QString Journal::putAside(const QString& orphan) {
    const QString stamp = QFileInfo(orphan).lastModified().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = QStringLiteral("%1/journal-aside-%2.prolis.old").arg(m_folder, stamp);
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = QStringLiteral("%1/journal-aside-%2-%3.prolis.old").arg(m_folder, stamp).arg(n);
    QFile::rename(orphan, target);
    release(orphan);
    const QDir dir(m_folder);
    const QStringList aside = dir.entryList({QStringLiteral("journal-aside-*.prolis.old")}, QDir::Files,
                                            QDir::Name | QDir::Reversed);
    for (qsizetype i = 5; i < aside.size(); ++i)
        QFile::remove(dir.filePath(aside[i]));
    return target;
}

void Journal::release(const QString& orphan) {
    for (auto it = m_claimed.begin(); it != m_claimed.end(); ++it)
        if (it->first == orphan) {
            it->second->unlock(); // removes the lock file
            m_claimed.erase(it);
            return;
        }
    QFile::remove(lockOf(orphan));
}

Keeper::Keeper(Workspace& workspace, Journal& journal) : m_workspace(workspace), m_journal(journal) {
    m_workspace.keepBy(this);
}

Keeper::~Keeper() {
    if (m_workspace.keeper() == this) m_workspace.keepBy(nullptr);
    collect();
}

void Keeper::changed(const Workspace& workspace) {
    // One write at a time, in the order of the changes: the last one
    // written is always the histories as they are now.
    collect();
    // The copy shares the texts with the histories; the journal is only
    // ever written from here.
    m_write = std::async(std::launch::async,
                         [journal = &m_journal, units = workspace.units(),
                          p = project::projectOf(workspace.units())] { return journal->write(p, units); });
}

void Keeper::collect() {
    if (!m_write.valid()) return;
    m_last = m_write.get();
    if (m_last) {
        m_failing = false;
    } else if (!m_failing) {
        m_failing = true;
        m_untold = m_last.text();
    }
}

WorkspaceKeeper::Settled Keeper::settle() {
    collect();
    return {m_last, std::exchange(m_untold, QString())};
}

} // namespace prolis::journal
