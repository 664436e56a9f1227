#pragma once
// Every process unit of one run of the program, owned here and not by any
// global: the windows take theirs from it, and the journal and the project
// commands work on all of its units alike. Whoever changes a history, the
// workspace hears of it and tells its keeper (the run's journal).
#include "BackwardUnit.h"
#include "ForwardUnit.h"
#include "Process.h"
#include "core/Outcome.h"

#include <QList>
#include <functional>

namespace prolis {

class Workspace;

// Who keeps the histories beyond the run (the journal): told after every
// change, it may go on writing meanwhile; settle() waits for what it started.
class WorkspaceKeeper {
public:
    struct Settled {
        Checked last; // the outcome of the latest keeping
        QString tell; // a failure the user has not been told of (a run of failures is told once)
    };
    virtual ~WorkspaceKeeper() = default;
    virtual void changed(const Workspace& workspace) = 0;
    virtual Settled settle() = 0;
};

class Workspace {
public:
    Workspace();
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    fwd::ForwardUnit& forward() { return m_forward; }
    bwd::BackwardUnit& backward() { return m_backward; }

    // The processes, in the order files and messages name them.
    const QList<proc::Unit*>& units() const { return m_units; }
    proc::Unit* unit(QStringView key) const;
    // No unit holds a calculation.
    bool isEmpty() const;
    // The unit whose history changed last (none before any change).
    proc::Unit* lastChanged() const { return m_lastChanged; }
    // "dopředné: 2, zpětné: 1" (every unit, in order).
    QString counts() const;

    // The keeper told after every change of any unit's history (none: the
    // histories are not kept beyond the run).
    void keepBy(WorkspaceKeeper* keeper) { m_keeper = keeper; }
    WorkspaceKeeper* keeper() const { return m_keeper; }
    // Waits for the keeper: what it last did (done when there is none).
    WorkspaceKeeper::Settled settle() const;

private:
    fwd::ForwardUnit m_forward;
    bwd::BackwardUnit m_backward;
    QList<proc::Unit*> m_units;
    WorkspaceKeeper* m_keeper = nullptr;
    proc::Unit* m_lastChanged = nullptr;
};

} // namespace prolis
