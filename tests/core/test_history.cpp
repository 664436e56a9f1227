// The history of a calculation unit: the exchange sort (the order of equal
// temperatures is part of the behaviour), deletion by moving the last entry,
// and following an entry through both.
#include "core/History.h"

#include <QtTest>

using namespace prolis;

namespace {
// An entry: its temperature and the order in which it was created.
struct Item {
    int temperature;
    int created;
};

// What the system does, done literally: the exchanges on the entries.
void exchange(QList<Item>& items) {
    for (int i = 0; i < items.size() - 1; ++i)
        for (int j = i + 1; j < items.size(); ++j)
            if (items[i].temperature > items[j].temperature) std::swap(items[i], items[j]);
}

QList<int> createdOf(const QList<Item>& items) {
    QList<int> order;
    for (const Item& i : items)
        order.append(i.created);
    return order;
}

QList<int> createdOrder(const History<Item>& h) {
    QList<int> order;
    for (int i = 0; i < h.size(); ++i)
        order.append(h.at(i).created);
    return order;
}

// Each temperature added in turn (appended, then sorted).
History<Item> added(const QList<int>& temperatures) {
    History<Item> h;
    for (int i = 0; i < temperatures.size(); ++i)
        h.add(Item{temperatures[i], i}, temperatures[i]);
    return h;
}

QList<int> randomTemperatures(QRandomGenerator& random, int count, int values) {
    QList<int> t;
    for (int i = 0; i < count; ++i)
        t.append(random.bounded(values) * 10 - 50);
    return t;
}
} // namespace

class TestHistory : public QObject {
    Q_OBJECT
private slots:
    void exchangeSort_data();
    void exchangeSort();
    void exchangeSortOfMany_data();
    void exchangeSortOfMany();
    void addedOneByOne_data();
    void addedOneByOne();
    void remove_data();
    void remove();
    void mixedChangesKeepTheExchangeOrder_data();
    void mixedChangesKeepTheExchangeOrder();
    void serialFollowsEntry();
    void temperatureText_data();
    void temperatureText();
};

void TestHistory::exchangeSort_data() {
    QTest::addColumn<QList<int>>("temperatures"); // in the order of creation
    QTest::addColumn<QList<int>>("order");        // the creation numbers after sorting once
    QTest::newRow("empty") << QList<int>{} << QList<int>{};
    QTest::newRow("one") << QList<int>{20} << QList<int>{0};
    QTest::newRow("100, 200, 20") << QList<int>{100, 200, 20} << QList<int>{2, 0, 1};
    QTest::newRow("200, 20, 100") << QList<int>{200, 20, 100} << QList<int>{1, 2, 0};
    // The two entries at 5 change places through their exchanges with others.
    QTest::newRow("5 (A), 3, 5 (B), 1") << QList<int>{5, 3, 5, 1} << QList<int>{3, 1, 2, 0};
    QTest::newRow("100 first, 100 second, 20") << QList<int>{100, 100, 20} << QList<int>{2, 1, 0};
    // Equal temperatures alone are never exchanged.
    QTest::newRow("three equal") << QList<int>{7, 7, 7} << QList<int>{0, 1, 2};
    QTest::newRow("equal after a lower one") << QList<int>{1, 7, 7, 7} << QList<int>{0, 1, 2, 3};
    QTest::newRow("negative") << QList<int>{0, -20, 20} << QList<int>{1, 0, 2};
}

// A history put back whole (a project file, a journal) is sorted once.
void TestHistory::exchangeSort() {
    QFETCH(QList<int>, temperatures);
    QFETCH(QList<int>, order);
    QList<std::pair<Item, int>> records;
    for (int i = 0; i < temperatures.size(); ++i)
        records.append({Item{temperatures[i], i}, temperatures[i]});
    History<Item> h;
    h.assign(records);
    QCOMPARE(createdOrder(h), order);
    QCOMPARE(order::exchangeSorted(temperatures), order);
}

void TestHistory::exchangeSortOfMany_data() {
    // Shapes a restored history takes: journals of several runs (sorted runs
    // one after another), a hand-made file (any order), few or many
    // temperatures, and orders that need a great many exchanges.
    QTest::addColumn<QList<int>>("temperatures");
    QRandomGenerator random(11);
    QTest::newRow("random, 4 values") << randomTemperatures(random, 500, 4);
    QTest::newRow("random, 1000 values") << randomTemperatures(random, 500, 1000);
    QList<int> runs;
    for (int r = 0; r < 3; ++r) {
        QList<int> run = randomTemperatures(random, 150, 6);
        std::sort(run.begin(), run.end());
        runs << run;
    }
    QTest::newRow("three sorted runs") << runs;
    QList<int> reverse;
    for (int i = 600; i > 0; --i)
        reverse << i;
    QTest::newRow("reversed, all different (beyond the budget)") << reverse;
    QList<int> saw;
    for (int i = 0; i < 600; ++i)
        saw << (i % 7) * 10 - (i % 3);
    QTest::newRow("saw teeth") << saw;
}

// The order the one-pass sort gives is the order of the exchanges.
void TestHistory::exchangeSortOfMany() {
    QFETCH(QList<int>, temperatures);
    QList<Item> items;
    for (int i = 0; i < temperatures.size(); ++i)
        items.append(Item{temperatures[i], i});
    exchange(items);
    QCOMPARE(order::exchangeSorted(temperatures), createdOf(items));
}

void TestHistory::addedOneByOne_data() {
    QTest::addColumn<QList<int>>("temperatures");
    QTest::addColumn<QList<int>>("order");
    QTest::newRow("a colder one turns each warmer group")
        << QList<int>{1, 3, 3, 3, 5, 5, 2} << QList<int>{0, 6, 2, 3, 1, 5, 4};
    QTest::newRow("100 first, 100 second, 20") << QList<int>{100, 100, 20} << QList<int>{2, 1, 0};
    QTest::newRow("equal ones keep their order") << QList<int>{7, 7, 7} << QList<int>{0, 1, 2};
    QTest::newRow("each colder than all") << QList<int>{4, 3, 2, 1} << QList<int>{3, 2, 1, 0};
    QTest::newRow("two colder into a group of three")
        << QList<int>{9, 9, 9, 1, 1} << QList<int>{3, 4, 2, 0, 1};
    // Random sequences, checked against the exchanges below.
    for (const auto& [count, values] : {std::pair{300, 4}, {300, 1000}, {400, 7}, {50, 1}}) {
        QRandomGenerator random(count * 31 + values);
        QTest::addRow("%d of %d values", count, values)
            << randomTemperatures(random, count, values) << QList<int>{};
    }
}

// A calculation at a time, as the windows and a batch add them: the order
// is the one the exchanges after each addition leave, in the history and in
// the one-pass order a batch computes at its end.
void TestHistory::addedOneByOne() {
    QFETCH(QList<int>, temperatures);
    QFETCH(QList<int>, order);
    QList<Item> items;
    for (int i = 0; i < temperatures.size(); ++i) {
        items.append(Item{temperatures[i], i});
        exchange(items);
    }
    const QList<int> expected = createdOf(items);
    if (!order.isEmpty()) QCOMPARE(expected, order);
    QCOMPARE(createdOrder(added(temperatures)), expected);
    QCOMPARE(order::insertedOrder(temperatures), expected);
}

void TestHistory::remove_data() {
    QTest::addColumn<QList<int>>("temperatures");
    QTest::addColumn<int>("index");
    QTest::addColumn<QList<int>>("order"); // after the removal and the sort
    QTest::newRow("entry 0 of three: the last moves into its slot")
        << QList<int>{20, 100, 200} << 0 << QList<int>{1, 2};
    QTest::newRow("the last entry: no copy") << QList<int>{20, 100, 200} << 2 << QList<int>{0, 1};
    QTest::newRow("the middle entry") << QList<int>{20, 100, 200} << 1 << QList<int>{0, 2};
    QTest::newRow("the only entry") << QList<int>{20} << 0 << QList<int>{};
    // The last (warmest) stops before the first entry of its own temperature.
    QTest::newRow("stops at its equal") << QList<int>{1, 2, 3, 5, 5} << 1 << QList<int>{0, 2, 4, 3};
}

void TestHistory::remove() {
    QFETCH(QList<int>, temperatures);
    QFETCH(int, index);
    QFETCH(QList<int>, order);
    History<Item> h = added(temperatures);
    QList<Item> items;
    for (int i = 0; i < h.size(); ++i)
        items.append(h.at(i));
    // The system: the last overwrites the removed one, then the exchanges.
    items[index] = items.last();
    items.removeLast();
    exchange(items);
    h.remove(index);
    QCOMPARE(createdOrder(h), createdOf(items));
    QCOMPARE(createdOf(items), order);
}

void TestHistory::mixedChangesKeepTheExchangeOrder_data() {
    QTest::addColumn<int>("values");
    QTest::newRow("few temperatures, many ties") << 3;
    QTest::newRow("many temperatures") << 500;
}

// Calculations and deletions interleaved at random: every step ends where
// the system's literal steps end.
void TestHistory::mixedChangesKeepTheExchangeOrder() {
    QFETCH(int, values);
    QRandomGenerator random(values);
    History<Item> h;
    QList<Item> items;
    for (int step = 0; step < 600; ++step) {
        if (!items.isEmpty() && random.bounded(3) == 0) {
            const int i = random.bounded(int(items.size()));
            items[i] = items.last();
            items.removeLast();
            exchange(items);
            h.remove(i);
        } else {
            const Item item{random.bounded(values), step};
            items.append(item);
            exchange(items);
            h.add(item, item.temperature);
        }
        QCOMPARE(createdOrder(h), createdOf(items));
    }
}

void TestHistory::serialFollowsEntry() {
    History<Item> h;
    h.add(Item{100, 0}, 100);
    h.add(Item{200, 1}, 200);
    QCOMPARE(h.newest(), std::optional<int>(1)); // 200 °C, after 100 °C
    const quint64 latest = h.add(Item{20, 2}, 20);
    QCOMPARE(h.indexOf(latest), std::optional<int>(0));
    QCOMPARE(h.newest(), std::optional<int>(0)); // sorted first, added last
    h.remove(1);                                 // the 100 °C entry: 200 moves into slot 1
    QCOMPARE(h.indexOf(latest), std::optional<int>(0));
    h.remove(0);
    QCOMPARE(h.indexOf(latest), std::nullopt);
    QCOMPARE(h.newest(), std::optional<int>(0)); // the 200 °C entry, the newest left
    QVERIFY(h.add(Item{5, 3}, 5) != latest);     // serial numbers are not reused
    h.clear();
    QCOMPARE(h.newest(), std::nullopt);
    QVERIFY(h.add(Item{5, 4}, 5) != latest);
}

void TestHistory::temperatureText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("20") << "20" << 20;
    QTest::newRow("-40") << "-40" << -40;
    QTest::newRow("blanks around") << " 99 " << 99;
}

void TestHistory::temperatureText() {
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(temperatureValue(text), value);
}

QTEST_GUILESS_MAIN(TestHistory)
#include "test_history.moc"
