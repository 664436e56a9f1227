// The material editor: a save of a material with four temperatures to the
// local server, the list of 10,000 materials, and the redraw after a
// keystroke. Uses the writable test database (PROLIS_TEST_DB_* and
// PROLIS_TEST_DB_EDIT, as scripts/test sets them).
#include "editor/MaterialStore.h"
#include "editor/U_MatEdit.h"
#include "support/RecordingUi.h"
#include "support/TestDb.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QtTest>

using namespace prolis;
using namespace prolis::edit;

namespace {
// The test database settings are taken from PROLIS_TEST_DB_EDIT and only the user is replaced, so
// every test here connects with the same rights.
ConnectionSettings editor() {
    ConnectionSettings s = test::testDbSettings(qEnvironmentVariable("PROLIS_TEST_DB_EDIT"));
    s.User = QStringLiteral("prolis_editor");
    return s;
}

// Gives one material four temperature rows, 20, 100, 200 and 300, whose pol_a falls with the
// temperature (780 at 20, 500 at 300); only the first rlfd constant is set.
Material fourTemperatures(const QString& name) {
    Material m;
    m.nazev = name;
    m.rm = 650;
    m.rp = 350;
    for (int t : {20, 100, 200, 300}) {
        Data d;
        d.teplo = static_cast<std::int16_t>(t);
        d.pol_a = 800 - t;
        d.pol_b = 0.2;
        d.ppol_a = 0.6;
        d.ppol_b = 1.2;
        d.pn3 = {500, 300, -100, 20};
        d.pn5 = {450, 500, -400, 250, -80, 10};
        d.rlff = {300, 1400, -3000, 4500, -3800, 1700, -310, 0.5, 0.25, 0.125};
        d.rlfd[0] = 35.6824823;
        d.fimax = 1.4;
        m.temperatures.append(d);
    }
    return m;
}
} // namespace

class BenchMatEdit : public QObject {
    Q_OBJECT
    const qint64 m_run = QDateTime::currentMSecsSinceEpoch();
    int m_saved = 0; // the benchmark may run a function more than once
private slots:
    void save() {
        MaterialConnection c;
        c.connect(editor());
        MaterialStore store(c);
        // Each sample saves a material with a new name, so no sample repeats an earlier save.
        QBENCHMARK {
            store.save(std::nullopt,
                       fourTemperatures(QStringLiteral("Bench %1-%2").arg(m_run).arg(++m_saved)));
        }
    }
    // The list at 1,000, 10,000 and 100,000 materials: the cost of a
    // material must not grow with their number.
    void listTenThousand_data() {
        QTest::addColumn<int>("materials");
        QTest::newRow("1,000") << 1000;
        QTest::newRow("10,000") << 10000;
        QTest::newRow("100,000") << 100000;
    }
    void listTenThousand() {
        QFETCH(int, materials);
        MaterialConnection c;
        c.connect(editor());
        QSqlQuery q(c.database());
        // The table keeps its rows between rows of data, so only the shortfall is added, in blocks
        // of 1,000; it can end up to 999 above the target (1,500 present and a target of 10,000
        // give nine blocks, 10,500 rows).
        q.exec(QStringLiteral("select count(*) from materialy"));
        q.next();
        for (int have = q.value(0).toInt(); have < materials; have += 1000) {
            QString values;
            QSqlQuery top(c.database());
            // New ids continue after the current maximum so they do not collide with existing
            // rows; coalesce gives 0 for an empty table.
            top.exec(QStringLiteral("select coalesce(max(id), 0) from materialy"));
            top.next();
            const int base = top.value(0).toInt();
            // Each value after the first is preceded by a comma; with base 1000 the text starts
            // "(1001, 'Mnoho 1001', 600, 350, 20, 50),(1002, ...".
            for (int i = 1; i <= 1000; ++i)
                values += QStringLiteral("%1(%2, 'Mnoho %2', 600, 350, 20, 50)")
                              .arg(i > 1 ? "," : "")
                              .arg(base + i);
            // The insert runs on q, the query that did the count, once for each block of 1,000.
            QVERIFY(
                q.exec(QStringLiteral("insert into materialy (id, nazev, rm, rp, a5, z) values ") + values));
        }
        MaterialStore store(c);
        test::RecordingUi ui;
        TMatEdit w(store);
        // The timer spans all the samples QBENCHMARK takes, so the total is divided by runs; it is
        // also divided by the target count, not by the rows actually present.
        QElapsedTimer t;
        t.start();
        int runs = 0;
        QBENCHMARK {
            w.RefreshList();
            ++runs;
        }
        qInfo("%d materials listed: %.2f us a material", materials,
              t.nsecsElapsed() / 1e3 / runs / materials);
    }
    // A new material with one temperature row and these constants typed in, so each keystroke
    // below has a curve to redraw.
    void replotOnKeystroke() {
        MaterialConnection c;
        c.connect(editor());
        MaterialStore store(c);
        test::RecordingUi ui;
        TMatEdit w(store);
        w.show();
        w.NewMaterial();
        w.AddTemperature(20, false);
        for (const auto& [field, text] : QList<std::pair<const char*, const char*>>{{"pol_a", "800"},
                                                                                    {"pol_b", "0,2"},
                                                                                    {"pn3_0", "500"},
                                                                                    {"pn3_1", "300"},
                                                                                    {"pn5_0", "450"},
                                                                                    {"rlff_0", "300"},
                                                                                    {"rlfd_0", "35,68"},
                                                                                    {"fimax", "1,4"},
                                                                                    {"ppol_a", "0,6"},
                                                                                    {"ppol_b", "1,2"}})
            w.TypeField(field, text);
        // k alternates pol_a between 810 and 800, so each keystroke is a real change.
        int k = 0;
        QBENCHMARK {
            w.TypeField("pol_a", (++k % 2) ? "810" : "800");
            QCoreApplication::processEvents(); // the queued redraw
        }
    }
};

QTEST_MAIN(BenchMatEdit)
#include "bench_matedit.moc"
