#include "HistoryOrder.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <vector>

namespace prolis::order {

namespace {

// The least temperature over ranges of positions, and the first position
// from a given one on whose temperature is below a given value.
class MinTree {
public:
    explicit MinTree(const QList<int>& values) : m_size(1) {
        while (m_size < values.size())
            m_size *= 2;
        m_min.assign(2 * static_cast<size_t>(m_size), std::numeric_limits<int>::max());
        for (qsizetype i = 0; i < values.size(); ++i)
            m_min[static_cast<size_t>(m_size + i)] = values[i];
        for (qsizetype i = m_size - 1; i > 0; --i)
            m_min[static_cast<size_t>(i)] =
                std::min(m_min[2 * static_cast<size_t>(i)], m_min[2 * static_cast<size_t>(i) + 1]);
    }
    void set(qsizetype at, int value) {
        size_t i = static_cast<size_t>(m_size + at);
        m_min[i] = value;
        for (i /= 2; i > 0; i /= 2)
            m_min[i] = std::min(m_min[2 * i], m_min[2 * i + 1]);
    }
    // The first position >= from holding less than `below`, or -1.
    qsizetype firstBelow(qsizetype from, int below) const { return find(1, 0, m_size, from, below); }

private:
    qsizetype find(size_t node, qsizetype lo, qsizetype hi, qsizetype from, int below) const {
        if (hi <= from || m_min[node] >= below) return -1;
        if (hi - lo == 1) return lo;
        const qsizetype mid = (lo + hi) / 2;
        const qsizetype left = find(2 * node, lo, mid, from, below);
        return left >= 0 ? left : find(2 * node + 1, mid, hi, from, below);
    }

    qsizetype m_size;
    std::vector<int> m_min;
};

} // namespace

QList<int> exchangeSorted(const QList<int>& temperatures) {
    const qsizetype n = temperatures.size();
    QList<int> at(n);
    std::iota(at.begin(), at.end(), 0);
    if (std::is_sorted(temperatures.begin(), temperatures.end())) return at; // nothing is exchanged
    QList<int> t = temperatures;
    // Step i keeps its entry (the carrier) at i and exchanges it with each
    // later entry colder than it, in order: those are the successive
    // minima after i, found one by one in the tree. Histories put together
    // from sorted runs (journals of several runs) need few per step; when
    // the exchanges grow beyond a budget the remaining steps are played
    // plainly, which is the same algorithm.
    MinTree tree(t);
    qint64 budget = 64 * n + 1024;
    qsizetype i = 0;
    for (; i + 1 < n && budget > 0; ++i) {
        int carrier = t[i], who = at[i];
        for (qsizetype p = tree.firstBelow(i + 1, carrier); p >= 0; p = tree.firstBelow(p + 1, carrier)) {
            std::swap(carrier, t[p]);
            std::swap(who, at[p]);
            tree.set(p, t[p]);
            --budget;
        }
        t[i] = carrier;
        at[i] = who;
        tree.set(i, carrier);
    }
    for (; i + 1 < n; ++i)
        for (qsizetype j = i + 1; j < n; ++j)
            if (t[i] > t[j]) {
                std::swap(t[i], t[j]);
                std::swap(at[i], at[j]);
            }
    return at;
}

namespace {

// Counts over 1..n with prefix sums and the search of the k-th counted one.
class Fenwick {
public:
    explicit Fenwick(int n) : m_tree(static_cast<size_t>(n) + 1, 0) {}
    void add(int i, int v) {
        for (++i; i < int(m_tree.size()); i += i & -i)
            m_tree[static_cast<size_t>(i)] += v;
    }
    // The sum over 0..i-1.
    int before(int i) const {
        int s = 0;
        for (; i > 0; i -= i & -i)
            s += m_tree[static_cast<size_t>(i)];
        return s;
    }
    // Every one of 0..n-1 counted once.
    void fill() {
        const int n = int(m_tree.size());
        for (int i = 1; i < n; ++i) {
            m_tree[static_cast<size_t>(i)] += 1;
            const int up = i + (i & -i);
            if (up < n) m_tree[static_cast<size_t>(up)] += m_tree[static_cast<size_t>(i)];
        }
    }
    // The index of the (k+1)-th counted one.
    int kth(int k) const {
        int pos = 0;
        int step = 1;
        while (step * 2 < int(m_tree.size()))
            step *= 2;
        for (; step > 0; step /= 2) {
            const int next = pos + step;
            if (next < int(m_tree.size()) && m_tree[static_cast<size_t>(next)] <= k) {
                pos = next;
                k -= m_tree[static_cast<size_t>(next)];
            }
        }
        return pos; // 0-based: the slot after the `pos` skipped
    }

private:
    std::vector<int> m_tree;
};

} // namespace

QList<int> insertedOrder(const QList<int>& temperatures) {
    const int n = int(temperatures.size());
    // The groups of equal temperature, coldest first.
    std::vector<int> values(temperatures.begin(), temperatures.end());
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    const int groups = int(values.size());
    std::vector<int> rank(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k)
        rank[static_cast<size_t>(k)] =
            int(std::lower_bound(values.begin(), values.end(), temperatures[k]) - values.begin());

    // Per entry: how many colder entries came before it (the turns of its
    // group so far); per group its entries in the order they came.
    std::vector<int> turnsBefore(static_cast<size_t>(n));
    std::vector<std::vector<int>> members(static_cast<size_t>(groups));
    Fenwick counts(groups);
    for (int k = 0; k < n; ++k) {
        const int g = rank[static_cast<size_t>(k)];
        turnsBefore[static_cast<size_t>(k)] = counts.before(g);
        counts.add(g, 1);
        members[static_cast<size_t>(g)].push_back(k);
    }

    QList<int> out;
    out.reserve(n);
    std::vector<int> place, cells;
    for (int g = 0; g < groups; ++g) {
        const std::vector<int>& m = members[static_cast<size_t>(g)];
        const int s = int(m.size());
        // The circle held in an array: its head at `head`, a new entry put
        // in at the head's place (before the head, after the last).
        place.assign(static_cast<size_t>(s), 0);
        int head = 0, size = 0, turned = 0;
        for (int i = 0; i < s; ++i) {
            const int turns = turnsBefore[static_cast<size_t>(m[static_cast<size_t>(i)])];
            if (size > 0) head = int((head + (long long)(turns - turned)) % size);
            turned = turns;
            place[static_cast<size_t>(i)] = head;
            ++size;
            head = (head + 1) % size;
        }
        head = int((head + (long long)(counts.before(g) - turned)) % size);
        // Where each ends in the array: the last put in takes its index among
        // the free cells, and so on backwards.
        Fenwick free(s);
        free.fill();
        cells.assign(static_cast<size_t>(s), 0);
        for (int i = s - 1; i >= 0; --i) {
            const int slot = free.kth(place[static_cast<size_t>(i)]);
            cells[static_cast<size_t>(slot)] = m[static_cast<size_t>(i)];
            free.add(slot, -1);
        }
        for (int i = 0; i < s; ++i)
            out.append(cells[static_cast<size_t>((head + i) % s)]);
    }
    return out;
}

} // namespace prolis::order
