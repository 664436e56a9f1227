/*
 * Moves calculations between the two process units and a Project. projectOf copies each unit's
 * history, in history order, into the project's forward and backward lists. restoreUnits does the
 * reverse, pairing each record with temperatureValue of its temperature field before assigning
 * each list.
 */
#include "UnitsProject.h"

namespace prolis::project {

Project projectOf(const fwd::ForwardUnit& forward, const bwd::BackwardUnit& backward) {
    Project p;
    p.forward.reserve(forward.history.size());
    for (int i = 0; i < forward.history.size(); ++i)
        p.forward << forward.history.at(i);
    p.backward.reserve(backward.history.size());
    for (int i = 0; i < backward.history.size(); ++i)
        p.backward << backward.history.at(i);
    return p;
}

void restoreUnits(const Project& p, fwd::ForwardUnit& forward, bwd::BackwardUnit& backward) {
    // Each list is built in full before assign, so each history is replaced by a single call.
    QList<std::pair<fwd::Souhrn, int>> records;
    records.reserve(p.forward.size());
    for (const fwd::Souhrn& r : p.forward)
        records.append({r, temperatureValue(r[fwd::Field::Teplota])});
    forward.history.assign(std::move(records));
    QList<std::pair<bwd::Entry, int>> entries;
    entries.reserve(p.backward.size());
    for (const bwd::Entry& e : p.backward)
        entries.append({e, temperatureValue(e.record[bwd::Field::Teplota])});
    backward.history.assign(std::move(entries));
    backward.StopFlag = false;
}

bool unitsEmpty(const fwd::ForwardUnit& forward, const bwd::BackwardUnit& backward) {
    return forward.history.isEmpty() && backward.history.isEmpty();
}

} // namespace prolis::project
