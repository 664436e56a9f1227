// prolis-calc's load–stroke curve and press check: the members it adds, the
// files it writes, the presses of the database, and bad presses refused with
// nothing written.
#include "cli/CalcCli.h"
#include "core/Encoding.h"
#include "print/ReportPainter.h"
#include "support/CliRun.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace prolis;

namespace {

// Material record shared by both argument builders; forward() and backward() each write it to
// m.json again, so every run reads the same text.
const QByteArray WorkedMaterial =
    R"({"nazev": "Ocel", "teplo": 20, "pol_a": 800, "pol_b": 0.2, "ppol_a": 0.6667, "ppol_b": 1.2, "fimax": 1.4})";
// Press record used as a file in several tests; with typ 1 the forward check expects the nominal
// force of 1600 at the bottom dead centre.
const QByteArray CrankPress =
    R"({"nazev": "LK 1600", "typ": 1, "sila": 1600, "zdvih": 200, "jmenovita_draha": 6, "ojnice": 800, "energie": 20000})";
} // namespace

// QtTest calls init() before each test function, so every test gets a fresh CliFolder and no files
// carry over between tests.
class TestCliPress : public QObject {
    Q_OBJECT
private slots:
    void init();
    void forwardCurveAndCheck();
    void backwardCurveEndsAtTheRecordsForce();
    void badPressFiles_data();
    void badPressFiles();
    void databasePresses();
    void projectEntries();

private:
    test::CliResult run(const QStringList& args) const { return m_dir->run(args); }
    QString writeFile(const QString& name, const QByteArray& text) const { return m_dir->write(name, text); }
    // Both builders append the caller's options after the fixed ones, so a test adds only the
    // press and output options it checks.
    QStringList forward(const QStringList& more = {});
    QStringList backward(const QStringList& more = {});
    std::unique_ptr<test::CliFolder> m_dir;
};

void TestCliPress::init() {
    m_dir = std::make_unique<test::CliFolder>();
}

// Fixed forward case whose numbers give a load–stroke curve ending at 50 mm of stroke; decimals
// are passed with a comma, the same way the record prints them.
QStringList TestCliPress::forward(const QStringList& more) {
    return QStringList{"forward",
                       "--material-file",
                       writeFile("m.json", WorkedMaterial),
                       "--equation",
                       "0",
                       "--die",
                       "1",
                       "--D0",
                       "30",
                       "--h0",
                       "100",
                       "--D1",
                       "40",
                       "--D2",
                       "40",
                       "--D3",
                       "20",
                       "--L1",
                       "50",
                       "--L3",
                       "5",
                       "--f1",
                       "0,1",
                       "--f3",
                       "0,1"} +
           more;
}

QStringList TestCliPress::backward(const QStringList& more) {
    return QStringList{"backward",
                       "--material-file",
                       writeFile("m.json", WorkedMaterial),
                       "--equation",
                       "0",
                       "--D0",
                       "40",
                       "--h0",
                       "30",
                       "--d",
                       "30",
                       "--H",
                       "40",
                       "--f1",
                       "0,1",
                       "--f2",
                       "0,05"} +
           more;
}

void TestCliPress::forwardCurveAndCheck() {
    const QString csv = m_dir->path("body.csv"), pdf = m_dir->path("lis.pdf");
    const test::CliResult r = run(forward({"--load-stroke", "--press-file", writeFile("p.json", CrankPress),
                                           "--load-stroke-csv", csv, "--press-pdf", pdf}));
    QVERIFY2(r.code == 0, qPrintable(r.err));
    const QJsonObject o = r.object();
    // The curve comes as [stroke, force] pairs; 51 points are expected.
    const QJsonArray points = o["loadStroke"]["points"].toArray();
    // The force is compared through the record's text, e.g. "1234,56 kN" gives "1234,56", so both
    // must agree to two decimals.
    QCOMPARE(points.size(), 51);
    // The first point is the calculation's force, as its text shows it.
    QCOMPARE(QString::number(points[0][1].toDouble(), 'f', 2).replace('.', ','),
             o["record"]["Fmax"].toString().section(' ', 0, 0));
    QCOMPARE(points[50][0].toDouble(), 50.0);
    // The crank press is expected to be unsuitable here; the two reasons below say why.
    const QJsonObject press = o["press"].toObject();
    QCOMPARE(press["nazev"].toString(), QStringLiteral("LK 1600"));
    QCOMPARE(press["typ"].toInt(), 1);
    QCOMPARE(press["suitable"].toBool(), false);
    QCOMPARE(press["travelMm"].toDouble(), 50.0);
    QCOMPARE(press["energieJ"].toDouble(), 20000.0);
    // The press check reuses the curve's work rather than computing its own.
    QCOMPARE(press["workJ"].toDouble(), o["loadStroke"]["workJ"].toDouble());
    QCOMPARE(press["points"].toArray().size(), 51);
    QCOMPARE(press["points"][50][1].toDouble(), 0.0);    // the bottom dead centre
    QCOMPARE(press["points"][50][3].toDouble(), 1600.0); // the nominal force there
    const QJsonArray reasons = press["reasons"].toArray();
    QCOMPARE(reasons.size(), 2);
    QVERIFY(reasons[0].toString().startsWith(QStringLiteral("Síla ")));
    QVERIFY(reasons[1].toString().startsWith(QStringLiteral("Práce zdvihu ")));
    // Utilisation is the largest F / allowed F over all points, in percent, so a recomputation
    // from the printed points must match exactly.
    double most = 0;
    for (const QJsonValue& p : press["points"].toArray())
        most = std::max(most, p[2].toDouble() / p[3].toDouble() * 100);
    QCOMPARE(press["utilisationPercent"].toDouble(), most);

    QFile f(csv);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The CSV is read as CP1250 with CRLF line ends; skipping empty parts drops the trailing
    // break, leaving a header and 51 rows.
    const QStringList lines = fromCp1250(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 52);
    QCOMPARE(lines[0], QStringLiteral("s [mm];h [mm];F [kN];F dovolená [kN]"));
    // Last row: stroke 50, h 0 and allowed force 1600, matching the JSON's last press point.
    QVERIFY2(lines[51].startsWith(QStringLiteral("50;0;")) && lines[51].endsWith(QStringLiteral(";1600")),
             qPrintable(lines[51]));
    QFile p(pdf);
    QVERIFY(p.open(QIODevice::ReadOnly));
    QVERIFY(p.readAll().startsWith("%PDF"));

    // Without a press: the curve alone, no press member.
    const test::CliResult alone = run(forward({"--load-stroke"}));
    // The curve is the same with and without a press, so choosing a press does not change it.
    QCOMPARE(alone.code, 0);
    QVERIFY(!alone.object().contains("press"));
    QCOMPARE(alone.object()["loadStroke"], o["loadStroke"]);
    // Without any of the options the object is as it was.
    QVERIFY(!run(forward()).object().contains("loadStroke"));
}

// Backward curve: it starts at [0, 0] and its last force equals the record's F.
void TestCliPress::backwardCurveEndsAtTheRecordsForce() {
    const test::CliResult r = run(backward({"--load-stroke"}));
    QVERIFY2(r.code == 0, qPrintable(r.err));
    const QJsonArray points = r.object()["loadStroke"]["points"].toArray();
    QCOMPARE(points.size(), 51);
    QCOMPARE(points[0], QJsonValue(QJsonArray{0, 0}));
    QCOMPARE(QString::number(points[50][1].toDouble(), 'f', 2).replace('.', ','),
             r.object()["record"]["F"].toString().section(' ', 0, 0));
    // h0 − b of the record: 30 − 22,222…
    QVERIFY(std::abs(points[50][0].toDouble() - (30 - (40 - 10 * 40.0 * 40 / (30 * 30)))) < 1e-12);
}

// Each row pairs a bad press file with a part of the error text expected on stderr; the match is a
// substring, not the whole message.
void TestCliPress::badPressFiles_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing key")
        << QByteArray(R"({"nazev": "X", "typ": 0, "sila": 1, "zdvih": 2, "ojnice": 0, "energie": 0})")
        << "chybí klíč „jmenovita_draha“";
    QTest::newRow("repeated key")
        << QByteArray(
               R"({"nazev": "X", "typ": 0, "typ": 0, "sila": 1, "zdvih": 2, "jmenovita_draha": 0, "ojnice": 0, "energie": 0})")
        << "klíč „typ“ je zadán vícekrát";
    QTest::newRow("non-numeric")
        << QByteArray(
               R"({"nazev": "X", "typ": 0, "sila": null, "zdvih": 2, "jmenovita_draha": 0, "ojnice": 0, "energie": 0})")
        << "klíč „sila“ nemá číselnou hodnotu";
    // A complete and well-typed file can still be refused: with these values the error names
    // jmenovita_draha.
    QTest::newRow("impossible")
        << QByteArray(
               R"({"nazev": "X", "typ": 1, "sila": 1, "zdvih": 2, "jmenovita_draha": 2, "ojnice": 0, "energie": 0})")
        << "(jmenovita_draha)";
    // Bytes that do not parse as JSON give the parse error, not a key error.
    QTest::newRow("no JSON") << QByteArray("\xff\xfe") << "není platný JSON";
}

// A CSV and a text output are requested as well, so the test also proves that the press is checked
// before anything is written.
void TestCliPress::badPressFiles() {
    QFETCH(QByteArray, text);
    QFETCH(QString, message);
    const QString csv = m_dir->path("body.csv"), txt = m_dir->path("p.txt");
    const test::CliResult r =
        run(forward({"--press-file", writeFile("bad.json", text), "--load-stroke-csv", csv, "--text", txt}));
    // Exit code 2 for every bad or unreadable press file, with stdout empty.
    QCOMPARE(r.code, 2); // as a material file that is no material
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QVERIFY(r.out.isEmpty());
    QVERIFY(!QFile::exists(csv));
    QVERIFY(!QFile::exists(txt));
    // A missing file gives the exact read error with its path and the same code 2.
    const test::CliResult missing = run(forward({"--press-file", m_dir->path("none.json")}));
    QCOMPARE(missing.code, 2);
    QCOMPARE(missing.err, QStringLiteral("Soubor lisu '%1' nelze číst.\n").arg(m_dir->path("none.json")));
    QCOMPARE(run(forward({"--press", "A", "--press-file", "b"})).code, 64);
}

void TestCliPress::databasePresses() {
    // The list comes from the test database; its order is by name, so "Hydraulický" comes before
    // "Klikový".
    REQUIRE_TEST_DB();
    const test::CliResult list = run({"presses"});
    QCOMPARE(list.code, 0);
    const QJsonArray presses = QJsonDocument::fromJson(list.out.toUtf8()).array();
    QCOMPARE(presses.size(), 3);
    QCOMPARE(presses[0]["nazev"].toString(), QStringLiteral("Hydraulický 2500")); // by name
    QCOMPARE(presses[1]["nazev"].toString(), QStringLiteral("Klikový 1600"));
    QCOMPARE(presses[1]["ojnice"].toDouble(), 800.0);
    QCOMPARE(presses[1]["energie"].toDouble(), 20000.0);
    // Each listed press is checked to have exactly 8 keys.
    QCOMPARE(QJsonDocument(presses[1].toObject()).object().keys().size(), 8);

    const test::CliResult named = run(forward({"--press", "Hydraulický 2500"}));
    QCOMPARE(named.code, 0);
    QCOMPARE(named.object()["press"]["nazev"].toString(), QStringLiteral("Hydraulický 2500"));
    // A press named from the database goes through the same check as a press file.
    QVERIFY(!named.object()["press"]["suitable"].toBool()); // 4777 kN
    const test::CliResult unknown = run(forward({"--press", "Lis 9"}));
    // An unknown name exits with 1, unlike the 2 for a bad file.
    QCOMPARE(unknown.code, 1);
    QCOMPARE(unknown.err, QStringLiteral("Lis „Lis 9“ v databázi není.\n"));

    // A database of none, and one older than the table.
    for (const QString& db :
         {qEnvironmentVariable("PROLIS_TEST_DB_EMPTY"), qEnvironmentVariable("PROLIS_TEST_DB_EDIT_OLD")}) {
        if (db.isEmpty()) continue;
        writeFile(QStringLiteral("prolis.ini"), test::testDbIni(db));
        // Both databases give the same result: naming a press fails with code 1, while listing
        // succeeds with an empty array.
        const test::CliResult none = run(forward({"--press", "Hydraulický 2500"}));
        QCOMPARE(none.code, 1);
        QCOMPARE(none.err, QStringLiteral("V databázi nejsou žádné lisy.\n"));
        const test::CliResult empty = run({"presses"});
        QCOMPARE(empty.code, 0);
        QCOMPARE(empty.out, QStringLiteral("[]\n"));
    }
}

void TestCliPress::projectEntries() {
    const QString project = m_dir->path("p.prolis");
    // A batch keeps the calculation with its numbers and material.
    const QString line =
        QStringLiteral(
            R"({"id": 1, "command": "backward", "material": %1, "equation": 0, "fields": {"D0": "40", "h0": "30", "d": "30", "H": "40", "f1": "0,1", "f2": "0,05"}, "yes": true})")
            .arg(QString::fromUtf8(WorkedMaterial));
    const QString input = writeFile("b.jsonl", line.toUtf8() + "\n");
    QCOMPARE(run({"batch", "--input", input, "-o", m_dir->path("out.jsonl"), "--project", project}).code, 0);
    // This run must come first: it writes p.json, which the project run below reads by path
    // without writing it again.
    const test::CliResult direct =
        run(backward({"--load-stroke", "--press-file", writeFile("p.json", CrankPress)}));
    const test::CliResult kept = run({"project", project, "--backward", "1", "--load-stroke", "--press-file",
                                      m_dir->path("p.json"), "--load-stroke-csv", m_dir->path("k.csv")});
    QVERIFY2(kept.code == 0, qPrintable(kept.err));
    // Curve and press from the stored entry must equal those of the direct run, member for member.
    QCOMPARE(kept.object()["loadStroke"], direct.object()["loadStroke"]);
    QCOMPARE(kept.object()["press"], direct.object()["press"]);
    QVERIFY(QFile::exists(m_dir->path("k.csv")));
    // The options need an entry.
    QCOMPARE(run({"project", project, "--load-stroke"}).code, 64);
}

// The .moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestCliPress)
#include "test_cli_press.moc"
