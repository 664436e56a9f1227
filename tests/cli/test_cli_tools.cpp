// prolis-calc's punch and die: the die on its own (proposal, given
// interferences), the members added to a calculation, the tool steels of the
// database, and bad input refused with the command line's exit codes.
#include "cli/CalcCli.h"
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
// Tool steel given as a JSON file, with the fields the die command reads from a layer material
// file; its allowable stress of 2200 is what the punch utilisation check in calculationsTools
// divides by.
const QByteArray Hss = R"({"nazev": "HSS", "e_modul": 217000, "poisson": 0.29, "dovolene_napeti": 2200})";
// The ring steel, used as the outer layer of every die with one ring.
const QByteArray Ring = R"({"nazev": "Objímka", "e_modul": 210000, "poisson": 0.3, "dovolene_napeti": 1300})";
// Workpiece material for the backward and forward calculations; the tests only need it to be
// accepted, and its values are not checked here.
const QByteArray WorkedMaterial =
    R"({"nazev": "Ocel", "teplo": 20, "pol_a": 800, "pol_b": 0.2, "ppol_a": 0.6667, "ppol_b": 1.2, "fimax": 1.4})";
} // namespace

// Runs the command line in a temporary folder and reads its exit code, standard output and
// standard error through test::CliResult.
class TestCliTools : public QObject {
    Q_OBJECT
private slots:
    void init();
    void dieOnItsOwn();
    void refusals_data();
    void refusals();
    void calculationsTools();
    void databaseSteels();

private:
    // Every run goes through the current folder, so file arguments must be paths inside it.
    test::CliResult run(const QStringList& args) const { return m_dir->run(args); }
    QString writeFile(const QString& name, const QByteArray& text) const { return m_dir->write(name, text); }
    // Replaced in init, so each test function starts with a new, empty folder.
    std::unique_ptr<test::CliFolder> m_dir;
};

// QtTest calls init before every test function, so hss.json and ring.json exist again in each
// fresh folder, and no test sees files left by another.
void TestCliTools::init() {
    m_dir = std::make_unique<test::CliFolder>();
    writeFile("hss.json", Hss);
    writeFile("ring.json", Ring);
}

void TestCliTools::dieOnItsOwn() {
    // One ring means two layers, bore and ring, so two layer material files are given in order
    // from the inside out.
    const QString hss = m_dir->path("hss.json"), ring = m_dir->path("ring.json");
    const test::CliResult r = run({"die", "--bore", "40", "--pressure", "1500", "--rings", "1",
                                   "--layer-material-file", hss, "--layer-material-file", ring});
    // Standard error is shown on failure to explain a non-zero exit.
    QVERIFY2(r.code == 0, qPrintable(r.err));
    const QJsonObject o = r.object();
    const QJsonArray layers = o["layers"].toArray();
    QCOMPARE(layers.size(), 2);
    QCOMPARE(layers[0]["dIn"].toDouble(), 40.0);
    // With no --outer the die's outer diameter is proposed as five times the bore, 5 × 40 = 200.
    QCOMPARE(layers[1]["dOut"].toDouble(), 200.0); // 5 × the bore
    // The proposed interface lies at 40·√5 ≈ 89.44 mm, which is √(40 · 200), the geometric mean of
    // the bore and the outer diameter.
    QVERIFY(std::abs(layers[0]["dOut"].toDouble() - 40 * std::sqrt(5.0)) < 1e-9);
    QCOMPARE(layers[0]["material"].toString(), QStringLiteral("HSS"));
    // When the interference is proposed, the second value of the bore load comes out as zero,
    // while the first is minus the bore pressure, checked next.
    QVERIFY(std::abs(layers[0]["load"]["bore"][1].toDouble()) < 1e-6); // the proposal's zero
    QCOMPARE(layers[0]["load"]["bore"][0].toDouble(), -1500.0);
    QVERIFY(o["proposed"].toBool());
    // One ring gives one interface, so there is one interference and one interface pressure under
    // load.
    QCOMPARE(o["interferencesMm"].toArray().size(), 1);
    QCOMPARE(o["interfacePressuresMPa"]["load"].toArray().size(), 1);
    // Given interferences: analysed as they are.
    const test::CliResult given = run({"die", "--bore", "40", "--pressure", "1500", "--rings", "1",
                                       "--diameters", "90", "--interference", "0,1", "--outer", "180",
                                       "--layer-material-file", hss, "--layer-material-file", ring});
    // The interference "0,1" uses the decimal comma and is read as 0.1 mm; the given diameter 90
    // becomes the inner diameter of the ring layer, and proposed is false.
    QVERIFY2(given.code == 0, qPrintable(given.err));
    QCOMPARE(given.object()["interferencesMm"], QJsonValue(QJsonArray{0.1}));
    QVERIFY(!given.object()["proposed"].toBool());
    QCOMPARE(given.object()["layers"][1]["dIn"].toDouble(), 90.0);
}

// Each row is a command, the expected exit code and a fragment that standard error must contain;
// argument errors give 64, and a material file that is unreadable or has bad values gives 2.
void TestCliTools::refusals_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    // Bare file names here are turned into paths inside the test folder by refusals.
    const QStringList two{"--layer-material-file", "hss.json", "--layer-material-file", "ring.json"};
    QTest::newRow("zero bore") << (QStringList{"die", "--bore", "0", "--pressure", "1", "--rings", "1"} + two)
                               << 64 << "--bore potřebuje číslo větší než 0";
    // 40.5 is refused because numbers are typed with a decimal comma, as textToFloat also
    // requires.
    QTest::newRow("decimal point")
        << (QStringList{"die", "--bore", "40.5", "--pressure", "1", "--rings", "1"} + two) << 64
        << "desetinnou čárkou";
    // An outer diameter equal to the bore is refused; it must be strictly larger.
    QTest::newRow("outer at the bore")
        << (QStringList{"die", "--bore", "40", "--pressure", "1", "--rings", "1", "--outer", "40"} + two)
        << 64 << "Vnější průměr matrice 40 mm musí být větší než vnitřní 40 mm.";
    // With one ring, a single given diameter of 30 lies inside the bore of 40, so the diameters do
    // not increase outwards.
    QTest::newRow("diameters out of order")
        << (QStringList{"die", "--bore", "40", "--pressure", "1", "--rings", "1", "--diameters", "30"} + two)
        << 64 << "Průměry matrice musí od vnitřního k vnějšímu vzrůstat";
    // Two interferences separated by a semicolon, but one ring has only one interface.
    QTest::newRow("interferences") << (QStringList{"die", "--bore", "40", "--pressure", "1", "--rings", "1",
                                                   "--interference", "0,1;0,1"} +
                                       two)
                                   << 64 << "Přesahů je 2, ale rozhraní jen 1.";
    QTest::newRow("three rings") << (QStringList{"die", "--bore", "40", "--pressure", "1", "--rings", "3"} +
                                     two)
                                 << 64 << "--rings potřebuje 0, 1 nebo 2";
    // One ring needs two layer materials and only one is given.
    QTest::newRow("layers missing") << QStringList{"die",     "--bore",  "40", "--pressure",
                                                   "1",       "--rings", "1",  "--layer-material-file",
                                                   "hss.json"}
                                    << 64 << "Materiálů vrstev je 1";
    // With no rings there is one layer; bad.json, written in refusals, has a Poisson's ratio of
    // 0.5, which the file check rejects with exit code 2.
    QTest::newRow("ν out of range") << QStringList{"die",     "--bore",  "40", "--pressure",
                                                   "1",       "--rings", "0",  "--layer-material-file",
                                                   "bad.json"}
                                    << 2 << "Poissonovo číslo (poisson)";
    QTest::newRow("no such file") << QStringList{"die",      "--bore",  "40", "--pressure",
                                                 "1",        "--rings", "0",  "--layer-material-file",
                                                 "none.json"}
                                  << 2 << "nelze číst";
    // A punch material without --punch-length is refused before any calculation.
    QTest::newRow("punch without length") << QStringList{"backward", "--material-file",
                                                         "m.json",   "--equation",
                                                         "0",        "--D0",
                                                         "40",       "--h0",
                                                         "30",       "--d",
                                                         "30",       "--H",
                                                         "40",       "--f1",
                                                         "0,1",      "--f2",
                                                         "0,05",     "--punch-material-file",
                                                         "hss.json"}
                                          << 64 << "chybí --punch-length";
}

void TestCliTools::refusals() {
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, message);
    // Written before the arguments are resolved, so the rows can name these files as well as
    // hss.json and ring.json.
    writeFile("bad.json", R"({"nazev": "Guma", "e_modul": 10, "poisson": 0.5, "dovolene_napeti": 1})");
    writeFile("m.json", WorkedMaterial);
    // Any argument ending in .json is taken as a file name in the test folder, including
    // none.json, which is never written and so tests the unreadable file.
    for (QString& a : args)
        if (a.endsWith(".json")) a = m_dir->path(a);
    const test::CliResult r = run(args);
    QCOMPARE(r.code, code);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    // A refused command prints nothing on standard output, only the message on standard error.
    QVERIFY(r.out.isEmpty());
}

void TestCliTools::calculationsTools() {
    const QString m = writeFile("m.json", WorkedMaterial), hss = m_dir->path("hss.json"),
                  ring = m_dir->path("ring.json");
    // One backward calculation asks for the punch and for a die with one ring, whose two layers
    // are the HSS and the ring steel.
    const test::CliResult r = run({"backward", "--material-file",
                                   m,          "--equation",
                                   "0",        "--D0",
                                   "40",       "--h0",
                                   "30",       "--d",
                                   "30",       "--H",
                                   "40",       "--f1",
                                   "0,1",      "--f2",
                                   "0,05",     "--punch-length",
                                   "120",      "--punch-material-file",
                                   hss,        "--die-rings",
                                   "1",        "--die-material-file",
                                   hss,        "--die-material-file",
                                   ring});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    const QJsonObject o = r.object();
    // The record holds the pressure as text with a decimal comma and a unit after a space; the
    // first word is taken and its comma turned into a point to get the number.
    const double p = o["record"]["SigmaZ1str"].toString().section(' ', 0, 0).replace(',', '.').toDouble();
    // The tolerance of half a hundredth lets the record text be rounded to two decimals.
    QVERIFY(std::abs(o["punch"]["pressureMPa"].toDouble() - p) < 0.005);
    // Utilisation in percent is pressure / 2200 · 100, that is pressure / 22, from the HSS
    // allowable stress.
    QVERIFY(std::abs(o["punch"]["utilisationPercent"].toDouble() -
                     o["punch"]["pressureMPa"].toDouble() / 22) < 1e-9);
    QCOMPARE(o["die"]["layers"][0]["dIn"].toDouble(), 40.0); // D0 of the cup
    // Without --die-pressure the die's bore is loaded with the punch pressure, with a negative
    // sign.
    QCOMPARE(o["die"]["layers"][0]["load"]["bore"][0].toDouble(), -o["punch"]["pressureMPa"].toDouble());
    // Another pressure typed; and a forward calculation.
    const test::CliResult typed = run({"backward", "--material-file",
                                       m,          "--equation",
                                       "0",        "--D0",
                                       "40",       "--h0",
                                       "30",       "--d",
                                       "30",       "--H",
                                       "40",       "--f1",
                                       "0,1",      "--f2",
                                       "0,05",     "--die-rings",
                                       "0",        "--die-pressure",
                                       "1000",     "--die-material-file",
                                       hss});
    // A typed --die-pressure of 1000 replaces the punch pressure on the bore.
    QCOMPARE(typed.object()["die"]["layers"][0]["load"]["bore"][0].toDouble(), -1000.0);
    // The forward calculation takes --punch-beta and reports a buckling force for the punch.
    const test::CliResult f = run({"forward", "--material-file",
                                   m,         "--equation",
                                   "0",       "--die",
                                   "1",       "--D0",
                                   "30",      "--h0",
                                   "100",     "--D1",
                                   "40",      "--D2",
                                   "40",      "--D3",
                                   "20",      "--L1",
                                   "50",      "--L3",
                                   "5",       "--f1",
                                   "0,1",     "--f3",
                                   "0,1",     "--punch-length",
                                   "150",     "--punch-beta",
                                   "2",       "--punch-material-file",
                                   hss});
    QVERIFY2(f.code == 0, qPrintable(f.err));
    QVERIFY(f.object()["punch"]["bucklingForceKN"].toDouble() > 0);
    // The report: the press's page, then the tools'.
    const QString pdf = m_dir->path("r.pdf");
    // With --press-pdf and a punch, the report gets the press page and then a page for the tools.
    const test::CliResult printed = run({"backward", "--material-file",
                                         m,          "--equation",
                                         "0",        "--D0",
                                         "40",       "--h0",
                                         "30",       "--d",
                                         "30",       "--H",
                                         "40",       "--f1",
                                         "0,1",      "--f2",
                                         "0,05",     "--press-pdf",
                                         pdf,        "--punch-length",
                                         "120",      "--punch-material-file",
                                         hss});
    QVERIFY2(printed.code == 0, qPrintable(printed.err));
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Each "/Type /Pages" also contains "/Type /Page", so subtracting the Pages count leaves the
    // number of page objects, here two.
    QCOMPARE(bytes.count("/Type /Page") - bytes.count("/Type /Pages"), 2);
}

void TestCliTools::databaseSteels() {
    // The tool steels come from the test database, so this test depends on it.
    REQUIRE_TEST_DB();
    const test::CliResult list = run({"tool-materials"});
    QCOMPARE(list.code, 0);
    const QJsonArray steels = QJsonDocument::fromJson(list.out.toUtf8()).array();
    // The database holds four tool steels, and Karbid is listed first.
    QCOMPARE(steels.size(), 4);
    QCOMPARE(steels[0]["nazev"].toString(), QStringLiteral("Karbid"));
    QCOMPARE(steels[0]["poisson"].toDouble(), 0.22);
    // Two rings need three layers; database names and a file can be mixed in one command, in order
    // from the bore outwards.
    const test::CliResult die =
        run({"die", "--bore", "30", "--pressure", "2000", "--rings", "2", "--layer-material", "Karbid",
             "--layer-material-file", m_dir->path("ring.json"), "--layer-material", "Objímka 1100"});
    QVERIFY2(die.code == 0, qPrintable(die.err));
    const QJsonArray layers = die.object()["layers"].toArray();
    QCOMPARE(layers[0]["material"].toString(), QStringLiteral("Karbid"));
    // The middle layer takes its name from the nazev field of ring.json.
    QCOMPARE(layers[1]["material"].toString(), QStringLiteral("Objímka"));
    QCOMPARE(layers[2]["material"].toString(), QStringLiteral("Objímka 1100"));
    const test::CliResult unknown =
        run({"die", "--bore", "30", "--pressure", "2000", "--rings", "0", "--layer-material", "X"});
    // An unknown database name exits with code 1 and exactly this message on standard error.
    QCOMPARE(unknown.code, 1);
    QCOMPARE(unknown.err, QStringLiteral("Nástrojový materiál „X“ v databázi není.\n"));
}

QTEST_MAIN(TestCliTools)
#include "test_cli_tools.moc"
