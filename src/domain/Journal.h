#pragma once
// The journal of a running Prolis: every unit's calculations kept on disk (a
// project file written whole or not at all) after every change of a history,
// whoever changed it, so that a crash loses nothing. One journal per running
// program, each guarded by a lock file; a journal whose program is gone is
// offered back.
#include "Project.h"
#include "Workspace.h"

#include <QLockFile>
#include <QString>
#include <QStringList>
#include <future>
#include <memory>
#include <vector>

namespace prolis::journal {

// The user's state folder of Prolis: $XDG_STATE_HOME/Prolis, or
// ~/.local/state/Prolis when that is unset or not an absolute path.
QString stateFolder();

class Journal {
public:
    // This program's journal in `folder` (created when missing).
    explicit Journal(QString folder);
    ~Journal();
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    const QString& path() const { return m_path; }
    // The journals of earlier runs whose program has ended without closing
    // them, never one of a program still running. Each is claimed: its lock
    // is held by this program until it is adopted or set aside, so that a
    // second Prolis started meanwhile does not offer it as well.
    QStringList orphans();
    // The same among journal file names of the folder as listed a moment
    // ago: one gone since (adopted by another Prolis) is not offered.
    QStringList orphansAmong(const QStringList& names);
    // The journals of ended runs that orphans() could not claim because
    // their lock cannot be made (a state folder this program may not write
    // in): they cannot be adopted or set aside, only told.
    const QStringList& unclaimable() const { return m_unclaimable; }
    // Keeps the calculations of `units`: done, or refused with "Výpočty
    // nelze průběžně ukládat: <journal>: <reason>" (Unwritable, or TooLarge
    // for what this version could not read back).
    Checked write(const project::Project& p, const QList<proc::Unit*>& units);
    // A clean end: the journal and its lock are removed.
    void close();

    // An orphan's calculations are read with project::readProjectFile.
    // An orphan whose calculations this program now keeps: removed.
    void adopt(const QString& orphan);
    // An orphan set aside (No to restoring it, or not readable): renamed with
    // its date, the last five set aside kept. The name it got.
    QString putAside(const QString& orphan);

private:
    void release(const QString& orphan);

    QString m_folder, m_path;
    std::unique_ptr<QLockFile> m_lock;
    std::vector<std::pair<QString, std::unique_ptr<QLockFile>>> m_claimed;
    QStringList m_unclaimable;
    QByteArray m_buffer; // the last journal's bytes; its memory serves the next
};

// A workspace kept in a journal for as long as this object lives: after every
// change of a history a copy of every unit is taken and written by a worker
// thread while the program goes on; the next change, settle() and the end
// wait for it. Of a run of failed writes the first is told, the next one
// after a write that succeeded again.
class Keeper final : public WorkspaceKeeper {
public:
    Keeper(Workspace& workspace, Journal& journal);
    ~Keeper() override;
    Keeper(const Keeper&) = delete;
    Keeper& operator=(const Keeper&) = delete;

    void changed(const Workspace& workspace) override;
    Settled settle() override;

private:
    void collect();

    Workspace& m_workspace;
    Journal& m_journal;
    std::future<Checked> m_write;
    Checked m_last;
    QString m_untold;
    bool m_failing = false;
};

} // namespace prolis::journal
