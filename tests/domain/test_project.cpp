// Project files: every process's calculations (texts, numbers, materials)
// read back exactly as written, files of the first version read as before,
// and every file that is not one refused in Czech, naming the file.
#include "domain/Project.h"
#include "domain/Workspace.h"
#include "support/Materials.h"
#include "support/Records.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace prolis;
using namespace prolis::project;

namespace {
const Workspace& workspace() {
    static const Workspace w;
    return w;
}
const QList<proc::Unit*>& units() {
    return workspace().units();
}

Project sample() {
    fwd::Souhrn f = test::forwardRecord(QStringLiteral("forward-cone"));
    // A name as a database may hold it: quotes, a backslash, accents, a line
    // break, a character beyond the 16 bits.
    f[fwd::Field::Ocel] = QStringLiteral("C45 \"12 050\" \\ žluťoučký\r\n😀");
    fwd::Souhrn hot = test::forwardRecord(QStringLiteral("forward-without-cone"));
    hot[fwd::Field::Teplota] = QStringLiteral("200");
    // One material shared by two calculations, another with the same
    // values kept once as well, and one calculation of texts only.
    const auto c45 = std::make_shared<const Data>(test::workedMaterial(20, QStringLiteral("C45 \"1\" 😀")));
    const auto same = std::make_shared<const Data>(*c45);
    Project p;
    p.at(QStringLiteral("forward")) = {test::forwardCalculation(f, c45), test::forwardCalculation(hot, same),
                                       fwd::ForwardUnit::erased({hot, {}, {}})};
    p.at(QStringLiteral("backward")) = {
        test::backwardCalculation(test::backwardRecord(), test::summaryRows().first(),
                                  std::make_shared<const Data>(test::workedMaterial(100)))};
    return p;
}

// The same calculations as a file of the first version: texts only.
QByteArray firstVersion(const Project& p) {
    QJsonArray forward, backward;
    const auto texts = [](const QStringList& values, const proc::PartTable& table) {
        QJsonObject o;
        for (qsizetype i = 0; i < table.fields.size(); ++i)
            o.insert(QLatin1String(table.fields[i].name), values[i]);
        return o;
    };
    const auto& ft = workspace().unit(u"forward")->parts();
    const auto& bt = workspace().unit(u"backward")->parts();
    for (const proc::Calculation& c : p.of(u"forward"))
        forward << texts(c.parts[0], ft[0]);
    for (const proc::Calculation& c : p.of(u"backward"))
        backward << QJsonObject{{"record", texts(c.parts[0], bt[0])}, {"row", texts(c.parts[1], bt[1])}};
    return QJsonDocument(QJsonObject{{"format", "prolis-project"},
                                     {"version", 1},
                                     {"forward", forward},
                                     {"backward", backward}})
        .toJson();
}

// Only the texts of `p`'s calculations (as a first version keeps them).
Project textsOnly(Project p) {
    for (auto& [key, list] : p.processes)
        for (proc::Calculation& c : list) {
            c.numbers = QList<std::optional<double>>(workspace().unit(key)->numberNames().size());
            c.material.reset();
        }
    return p;
}
} // namespace

class TestProject : public QObject {
    Q_OBJECT
private slots:
    void roundTrip();
    void sharedMaterialsOnce();
    void firstVersionReadAsBefore();
    void refusals_data();
    void refusals();
    void limitsFromBothSides();
};

void TestProject::roundTrip() {
    for (const Project& p : {sample(), Project{}}) {
        const QByteArray bytes = projectJson(p, units());
        QVERIFY(bytes.contains("\"format\": \"prolis-project\""));
        QVERIFY(bytes.contains("\"version\": 2"));
        const Outcome<Project> r = readProject(bytes, QStringLiteral("a.prolis"), units());
        QVERIFY2(r, qPrintable(r.text()));
        QCOMPARE(r->of(u"forward"), p.of(u"forward"));
        QCOMPARE(r->of(u"backward"), p.of(u"backward"));
        QCOMPARE(projectJson(*r, units()), bytes);
    }
    // Saved again by an editor that puts a UTF-8 byte-order mark first.
    const Outcome<Project> marked =
        readProject("\xEF\xBB\xBF" + projectJson(sample(), units()), QStringLiteral("a.prolis"), units());
    QVERIFY2(marked && marked->of(u"forward") == sample().of(u"forward"), qPrintable(marked.text()));
}

// Calculations of one material (shared, or equal records) keep it once in
// the file, and those read back share it again.
void TestProject::sharedMaterialsOnce() {
    const QByteArray bytes = projectJson(sample(), units());
    const QJsonObject o = QJsonDocument::fromJson(bytes).object();
    QCOMPARE(o.value("materials").toArray().size(), 2);
    const QJsonArray forward = o.value("processes").toObject().value("forward").toArray();
    QCOMPARE(forward[0].toObject().value("material").toInt(), 0);
    QCOMPARE(forward[1].toObject().value("material").toInt(), 0);
    QVERIFY(!forward[2].toObject().contains("material"));
    QCOMPARE(
        o.value("processes").toObject().value("backward").toArray()[0].toObject().value("material").toInt(),
        1);
    const Outcome<Project> r = readProject(bytes, QStringLiteral("a.prolis"), units());
    QVERIFY(r);
    QCOMPARE(r->of(u"forward")[0].material.get(), r->of(u"forward")[1].material.get());
}

// A file of the first version opens with the same texts (and no numbers or
// materials); written again it is a file of this version.
void TestProject::firstVersionReadAsBefore() {
    const Outcome<Project> r = readProject(firstVersion(sample()), QStringLiteral("a.prolis"), units());
    QVERIFY2(r, qPrintable(r.text()));
    const Project expected = textsOnly(sample());
    QCOMPARE(r->of(u"forward"), expected.of(u"forward"));
    QCOMPARE(r->of(u"backward"), expected.of(u"backward"));
    // A process the file does not name is there, empty.
    const Outcome<Project> none =
        readProject(R"({"format": "prolis-project", "version": 1})", QStringLiteral("a.prolis"), units());
    QVERIFY(none && none->isEmpty() && none->processes.size() == 2);
}

void TestProject::refusals_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("refusal");
    const QByteArray good = projectJson(sample(), units());
    const QByteArray old = firstVersion(sample());
    QTest::newRow("truncated") << good.left(good.size() / 2) << "není platný JSON";
    QTest::newRow("an array") << QByteArray("[]") << "není soubor výpočtů Prolisu.";
    QTest::newRow("another format") << QByteArray(R"({"format": "other", "version": 1})")
                                    << "chybí \"format\": \"prolis-project\"";
    QTest::newRow("a later version") << QByteArray(R"({"format": "prolis-project", "version": 3})")
                                     << "je z novější verze Prolisu (verze 3); tato verze čte verze 1 a 2.";
    QTest::newRow("version as text") << QByteArray(R"({"format": "prolis-project", "version": "1"})")
                                     << "chybí číslo verze";
    QTest::newRow("version 1.0") << QByteArray(R"({"format": "prolis-project", "version": 1.0})")
                                 << "verze souboru není 1 ani 2.";
    QTest::newRow("unknown key") << QByteArray(R"({"format": "prolis-project", "version": 1, "x": []})")
                                 << "neznámý klíč „x“.";
    QTest::newRow("processes in version 1")
        << QByteArray(R"({"format": "prolis-project", "version": 1, "processes": {}})")
        << "neznámý klíč „processes“.";
    QTest::newRow("key twice")
        << QByteArray(R"({"format": "prolis-project", "version": 1, "forward": [], "forward": []})")
        << "klíč „forward“ je zadán vícekrát.";
    QTest::newRow("process twice")
        << QByteArray(
               R"({"format": "prolis-project", "version": 2, "processes": {"forward": [], "forward": []}})")
        << "klíč „forward“ je zadán vícekrát.";
    QTest::newRow("forward not an array")
        << QByteArray(R"({"format": "prolis-project", "version": 1, "forward": {}})")
        << "„forward“ musí být pole.";
    QTest::newRow("no processes") << QByteArray(
                                         R"({"format": "prolis-project", "version": 2, "materials": []})")
                                  << "chybí „processes“.";
    QTest::newRow("an unknown process")
        << QByteArray(R"({"format": "prolis-project", "version": 2, "processes": {"upsetting": []}})")
        << "neznámý proces „upsetting“.";
    const fwd::Souhrn cone = test::forwardRecord(QStringLiteral("forward-cone"));
    const auto quoted = [](const QString& t) {
        return QJsonDocument(QJsonArray{t}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
    };
    // (The first version's file has its keys in order: the backward entry first.)
    for (const auto& [name, file, which] :
         {std::tuple{"", good, "dopředný"}, std::tuple{" (version 1)", old, "zpětný"}}) {
        const QByteArray rm = file.contains("\"Rm\": ") ? "\"Rm\": " : "\"Rm\":";
        QByteArray number = file;
        number.replace(rm + quoted(cone[fwd::Field::Rm]), "\"Rm\": 1.5");
        QTest::addRow("a number for a text%s", name)
            << number
            << QStringLiteral("%1 výpočet 1: pole „Rm“ musí být text.").arg(QString::fromUtf8(which));
        QByteArray unknown = file;
        unknown.replace("\"Rm\"", "\"Rx\"");
        QTest::addRow("an unknown field%s", name)
            << unknown << QStringLiteral("%1 výpočet 1: neznámé pole „Rx“.").arg(QString::fromUtf8(which));
        // A field left out, or given twice, is no record Prolis wrote.
        QByteArray missing = file;
        missing.replace(rm + quoted(cone[fwd::Field::Rm]) + ",", "");
        QTest::addRow("a field missing%s", name)
            << missing << QStringLiteral("%1 výpočet 1: chybí pole „Rm“.").arg(QString::fromUtf8(which));
        QByteArray twice = file;
        twice.replace(rm, "\"Rp\": \"1\", \"Rm\": ");
        QTest::addRow("a field twice%s", name)
            << twice
            << QStringLiteral("%1 výpočet 1: pole „Rp“ je zadáno vícekrát.").arg(QString::fromUtf8(which));
    }
    // Texts Prolis could not have written: refused with the entry and the
    // field, before any output chokes on them.
    const auto edited = [&](const char* field, const QString& from, const QString& to) {
        QByteArray b = good;
        const QByteArray was = "\"" + QByteArray(field) + "\": " + quoted(from);
        Q_ASSERT(b.contains(was));
        b.replace(was, "\"" + QByteArray(field) + "\": " + quoted(to));
        return b;
    };
    const bwd::SouhrnVysl row = test::summaryRows().first();
    QTest::newRow("F of a summary row not a number")
        << edited("F", row[bwd::SummaryField::F], QStringLiteral("C45\u0001"))
        << "zpětný výpočet 1 (souhrn): pole „F“ není číslo (je zde „C45\\u0001“).";
    const QString t = cone[fwd::Field::Teplota];
    for (const QString& bad :
         {QStringLiteral("abc"), QString(), QStringLiteral("inf"), QStringLiteral("20,5"),
          QStringLiteral("99999"), QStringLiteral("32768"), QStringLiteral("-32769")})
        QTest::addRow("temperature \"%s\"", qPrintable(bad))
            << edited("Teplota", t, bad)
            << QStringLiteral(
                   "dopředný výpočet 1: pole „Teplota“ není celé číslo stupňů −32768 až 32767 (je zde „%1“).")
                   .arg(bad);
    QTest::newRow("a stress without its unit")
        << edited("SigmaP3", cone[fwd::Field::SigmaP3], QStringLiteral("1960,00"))
        << "dopředný výpočet 1: pole „SigmaP3“ nekončí jednotkou „MPa“";
    QTest::newRow("a force that is no number")
        << edited("F", cone[fwd::Field::F], QStringLiteral("x kN")) << "pole „F“ není číslo s jednotkou „kN“";
    QTest::newRow("an equation Prolis has not")
        << edited("Fce", cone[fwd::Field::Fce], QStringLiteral("kubická")) << "pole „Fce“ není název rovnice";
    QTest::newRow("a die Prolis has not")
        << edited("TypVypoctu", cone[fwd::Field::TypVypoctu], QStringLiteral("s dvěma kužely"))
        << "pole „TypVypoctu“ není typ výpočtu";
    // A lone half of a surrogate pair, as a material file refuses it.
    QTest::newRow("lone surrogate") << QByteArray(good).replace("\"Ocel\": \"", "\"Ocel\": \"A\\ud800B")
                                    << "pole „Ocel“ obsahuje osamocenou polovinu znaku (\\ud800).";
    QTest::newRow("lone low surrogate") << QByteArray(good).replace("\"Ocel\": \"", "\"Ocel\": \"\\uDFFa")
                                        << "obsahuje osamocenou polovinu znaku (\\udffa).";
    QTest::newRow("a backward entry without its row")
        << QByteArray(R"({"format": "prolis-project", "version": 1, "backward": [{"record": {}}]})")
        << "zpětný výpočet 1: chybí „record“ nebo „row“.";
    // The numbers and the material of version 2.
    Q_ASSERT(good.count("\"numbers\": {}") == 1); // the calculation of texts only
    QTest::newRow("numbers not an object") << QByteArray(good).replace("\"numbers\": {}", "\"numbers\": []")
                                           << "dopředný výpočet 3: „numbers“ musí být objekt.";
    QTest::newRow("an unknown number")
        << QByteArray(good).replace("\"D0\": 30", "\"Dx\": 30") << "dopředný výpočet 1: neznámé číslo „Dx“.";
    QTest::newRow("a number twice") << QByteArray(good).replace("\"D0\": 30", "\"D0\": 30, \"D0\": 31")
                                    << "dopředný výpočet 1: číslo „D0“ je zadáno vícekrát.";
    QTest::newRow("a number that is a text") << QByteArray(good).replace("\"D0\": 30", "\"D0\": \"30\"")
                                             << "dopředný výpočet 1: „D0“ nemá číselnou hodnotu.";
    QTest::newRow("a number beyond a double") << QByteArray(good).replace("\"D0\": 30", "\"D0\": 1e999")
                                              << "dopředný výpočet 1: „D0“ nemá číselnou hodnotu.";
    QTest::newRow("a material not in the list")
        << QByteArray(good).replace("\"material\": 1", "\"material\": 2")
        << "zpětný výpočet 1: „material“ není číslo materiálu ze seznamu.";
    QTest::newRow("a material by name")
        << QByteArray(good).replace("\"material\": 1", "\"material\": \"C45\"")
        << "zpětný výpočet 1: „material“ není číslo materiálu ze seznamu.";
    QTest::newRow("materials not an array")
        << QByteArray(R"({"format": "prolis-project", "version": 2, "materials": {}, "processes": {}})")
        << "„materials“ musí být pole.";
    QTest::newRow("numbers in version 1")
        << QByteArray(
               R"({"format": "prolis-project", "version": 1, "backward": [{"record": {}, "row": {}, "numbers": {}}]})")
        << "zpětný výpočet 1: neznámý nebo opakovaný klíč „numbers“.";
    QTest::newRow("too large") << QByteArray(MaxProjectFileSize + 1, ' ') << "je větší než 256 MiB.";
}

void TestProject::refusals() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, refusal);
    const Outcome<Project> r = readProject(bytes, QStringLiteral("/tmp/x.prolis"), units());
    QVERIFY(!r);
    QVERIFY2(r.text().startsWith(QStringLiteral("Soubor výpočtů /tmp/x.prolis nelze otevřít: ")),
             qPrintable(r.text()));
    QVERIFY2(r.text().contains(refusal), qPrintable(r.text()));
}

// What a writer may write is exactly what the reader reads: the most
// entries of a unit and the most bytes pass, one more of either is refused
// by the writer's check and by the reader.
void TestProject::limitsFromBothSides() {
    Project p;
    const proc::Calculation one = sample().of(u"forward").first();
    p.at(QStringLiteral("forward")).fill(one, MaxEntries);
    QByteArray bytes = projectJson(p, units());
    QVERIFY(fits(p, bytes.size(), units()));
    const Outcome<Project> full = readProject(bytes, QStringLiteral("a.prolis"), units());
    QVERIFY2(full, qPrintable(full.text()));
    QCOMPARE(full->of(u"forward").size(), MaxEntries);
    p.at(QStringLiteral("forward")).append(one);
    const Checked over = fits(p, 0, units());
    QCOMPARE(over.kind(), Refusal::TooLarge);
    QCOMPARE(over.text(),
             QStringLiteral("Soubor výpočtů pojme nejvýše 50 000 dopředných a 50 000 zpětných výpočtů."));
    const Outcome<Project> read = readProject(projectJson(p, units()), QStringLiteral("a.prolis"), units());
    QVERIFY(!read);
    QCOMPARE(read.kind(), Refusal::TooLarge);
    QVERIFY2(read.text().endsWith(MsgTooManyEntries), qPrintable(read.text()));
    // Bytes: a file of exactly the most is read, one byte more is not.
    p = Project{};
    bytes = projectJson(p, units());
    bytes.insert(1, QByteArray(MaxProjectFileSize - bytes.size(), ' '));
    QCOMPARE(bytes.size(), MaxProjectFileSize);
    QVERIFY(fits(p, bytes.size(), units()));
    QVERIFY(readProject(bytes, QStringLiteral("a.prolis"), units()));
    bytes.insert(1, ' ');
    QCOMPARE(fits(p, bytes.size(), units()).text(), QStringLiteral("Soubor výpočtů pojme nejvýše 256 MiB."));
    QVERIFY(readProject(bytes, QStringLiteral("a.prolis"), units()).text().endsWith(MsgTooLarge));
}

QTEST_GUILESS_MAIN(TestProject)
#include "test_project.moc"
