/*
 * Builds the unit list once in the constructor and hooks each unit's change callback, so a history
 * change marks that unit as lastChanged and then notifies the keeper, if one is set.
 */
#include "Workspace.h"

namespace prolis {

Workspace::Workspace() : m_units{&m_forward, &m_backward} {
    for (proc::Unit* u : m_units)
        u->setChanged([this, u] {
            // Set before the keeper runs, so the keeper can read lastChanged().
            m_lastChanged = u;
            if (m_keeper) m_keeper->changed(*this);
        });
}

proc::Unit* Workspace::unit(QStringView key) const {
    for (proc::Unit* u : m_units)
        if (u->key() == key) return u;
    return nullptr;
}

bool Workspace::isEmpty() const {
    for (const proc::Unit* u : m_units)
        if (!u->isEmpty()) return false;
    return true;
}

WorkspaceKeeper::Settled Workspace::settle() const {
    if (!m_keeper) return {Done{}, {}};
    return m_keeper->settle();
}

QString Workspace::counts() const {
    QStringList parts;
    for (const proc::Unit* u : m_units)
        parts << QStringLiteral("%1: %2").arg(u->plural()).arg(u->size());
    return parts.join(QStringLiteral(", "));
}

} // namespace prolis
