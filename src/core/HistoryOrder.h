#pragma once
// The order a history keeps its entries in: ascending temperature by an
// exchange sort (for i from 0 to n-2 and j from i+1 to n-1, entries i and j
// exchanged when i is warmer). The exchanges decide the order of equal
// temperatures, so every shortcut here gives exactly the order the exchanges
// give; the tests hold each against the exchanges themselves.
#include <QList>

namespace prolis::order {

// The positions of `temperatures` in the order one exchange sort leaves
// them. A sequence already in order is seen in one pass; otherwise the
// exchanges are played on positions.
QList<int> exchangeSorted(const QList<int>& temperatures);

// The positions of `temperatures` in the order a history that starts empty
// has after each of them was appended and the history sorted again, in
// O(n log n) for the whole sequence (a batch keeps a million).
//
// Why it is the same: appending x to a sorted history and sorting once
// moves x behind every entry not warmer than x and moves the first entry of
// every warmer group of equal temperatures to the end of its group (the
// exchanges carry x into the first warmer entry's place, and that entry on
// to the place of the first entry of the next warmer group, and so on).
// Each group is therefore a circle of entries turned by one for every
// colder entry added, with each new entry placed before its head.
QList<int> insertedOrder(const QList<int>& temperatures);

} // namespace prolis::order
