#pragma once
// The history of one calculation unit: records kept in ascending order of
// temperature by an exchange sort whose exact order of comparisons decides the
// order of equal temperatures (it is not stable, and that is part of the
// behaviour; see HistoryOrder.h). Every change leaves the history in that
// order, reached in one pass instead of by the exchanges. Each entry carries
// a serial number so that the entry of the latest calculation can be
// followed through every reordering and deletion.
#include "HistoryOrder.h"
#include "NumberText.h"

#include <QList>
#include <QStringList>
#include <algorithm>
#include <optional>
#include <utility>

namespace prolis {

template <typename Record> class History {
public:
    struct Entry {
        Record record;
        quint64 serial = 0;
        int temperature = 0; // whole degrees, read once from the record
    };

    int size() const { return static_cast<int>(m_entries.size()); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    const Record& at(int i) const { return m_entries[i].record; }
    int temperatureAt(int i) const { return m_entries[i].temperature; }
    quint64 serialAt(int i) const { return m_entries[i].serial; }

    // Appends a record and sorts: its serial number. As the exchanges do it:
    // the new entry takes the place of the first entry warmer than it, that
    // one the place of the first entry of the next warmer temperature, and
    // so on; the last one carried goes to the end.
    quint64 add(Record r, int temperature) {
        Entry carried{std::move(r), ++m_nextSerial, temperature};
        const int n = size();
        int i = firstWarmer(0, temperature);
        while (i < n) {
            const int t = m_entries[i].temperature;
            std::swap(carried, m_entries[i]);
            i = firstWarmer(i + 1, t);
        }
        m_entries.append(std::move(carried));
        return m_nextSerial;
    }

    // The index of the entry added last (none in an empty history).
    std::optional<int> newest() const {
        std::optional<int> found;
        for (int i = 0; i < size(); ++i)
            if (!found || m_entries[i].serial > m_entries[*found].serial) found = i;
        return found;
    }

    // The index of the entry with this serial number, if it is still there.
    std::optional<int> indexOf(quint64 serial) const {
        for (int i = 0; i < size(); ++i)
            if (m_entries[i].serial == serial) return i;
        return std::nullopt;
    }

    // Deletes entry i and sorts: the last entry is dropped; any other is
    // overwritten by the last, which the exchanges then carry forward past
    // every colder entry up to the first of its own temperature.
    void remove(int i) {
        const int last = size() - 1;
        if (i != last) m_entries[i] = std::move(m_entries[last]);
        m_entries.removeLast();
        if (i >= size()) return;
        // Every colder entry behind it moves up by one.
        const int t = m_entries[i].temperature;
        int end = i + 1;
        while (end < size() && m_entries[end].temperature < t)
            ++end;
        std::rotate(m_entries.begin() + i, m_entries.begin() + i + 1, m_entries.begin() + end);
    }

    // Every entry replaced by `records` with their temperatures, in this
    // order, then sorted once.
    void assign(QList<std::pair<Record, int>> records) {
        QList<int> temperatures;
        temperatures.reserve(records.size());
        for (const auto& r : records)
            temperatures.append(r.second);
        m_entries.clear();
        m_entries.reserve(records.size());
        for (int i : order::exchangeSorted(temperatures))
            m_entries.append(Entry{std::move(records[i].first), ++m_nextSerial, records[i].second});
    }

    // Every entry removed; serial numbers go on from where they were, so a
    // serial held from before never names a new entry.
    void clear() { m_entries.clear(); }

private:
    // The first index from `from` on whose entry is warmer than `t` (the
    // entries from `from` on are in order).
    int firstWarmer(int from, int t) const {
        const auto it = std::upper_bound(m_entries.begin() + from, m_entries.end(), t,
                                         [](int v, const Entry& e) { return v < e.temperature; });
        return static_cast<int>(it - m_entries.begin());
    }

    QList<Entry> m_entries;
    quint64 m_nextSerial = 0;
};

// The whole number of degrees of a record's temperature text.
inline int temperatureValue(const QString& text) {
    return textToInt(text.trimmed());
}

} // namespace prolis
