// Project files: both units' records read back exactly as written, and every
// file that is not one refused in Czech, naming the file.
#include "domain/Project.h"
#include "support/Records.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

using namespace prolis;
using namespace prolis::project;

namespace {
Project sample() {
    Project p;
    fwd::Souhrn f = test::forwardRecord(QStringLiteral("forward-cone"));
    // A name as a database may hold it: quotes, a backslash, accents, a line
    // break, a character beyond the 16 bits.
    f[fwd::Field::Ocel] = QStringLiteral("C45 \"12 050\" \\ žluťoučký\r\n😀");
    p.forward = {f, test::forwardRecord(QStringLiteral("forward-without-cone"))};
    p.forward[1][fwd::Field::Teplota] = QStringLiteral("200");
    p.backward = {bwd::Entry{test::backwardRecord(), test::summaryRows().first()}};
    return p;
}
} // namespace

class TestProject : public QObject {
    Q_OBJECT
private slots:
    void roundTrip();
    void refusals_data();
    void refusals();
    void limitsFromBothSides();
};

void TestProject::roundTrip() {
    for (const Project& p : {sample(), Project{}}) {
        const QByteArray bytes = projectJson(p);
        QVERIFY(bytes.contains("\"format\": \"prolis-project\""));
        QVERIFY(bytes.contains("\"version\": 1"));
        const ReadProject r = readProject(bytes, QStringLiteral("a.prolis"));
        QCOMPARE(r.refusal, QString());
        QVERIFY(r.project && *r.project == p);
        QCOMPARE(projectJson(*r.project), bytes);
    }
    // Saved again by an editor that puts a UTF-8 byte-order mark first.
    const ReadProject marked = readProject("\xEF\xBB\xBF" + projectJson(sample()), QStringLiteral("a.prolis"));
    QVERIFY2(marked.project && *marked.project == sample(), qPrintable(marked.refusal));
}

void TestProject::refusals_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("refusal");
    const QByteArray good = projectJson(sample());
    QTest::newRow("truncated") << good.left(good.size() / 2) << "není platný JSON";
    QTest::newRow("an array") << QByteArray("[]") << "není soubor výpočtů Prolisu.";
    QTest::newRow("another format") << QByteArray(R"({"format": "other", "version": 1})")
                                    << "chybí \"format\": \"prolis-project\"";
    QTest::newRow("a later version") << QByteArray(R"({"format": "prolis-project", "version": 2})")
                                     << "je z novější verze Prolisu (verze 2); tato verze čte verzi 1.";
    QTest::newRow("version as text") << QByteArray(R"({"format": "prolis-project", "version": "1"})")
                                     << "chybí číslo verze";
    QTest::newRow("version 1.0") << QByteArray(R"({"format": "prolis-project", "version": 1.0})")
                                 << "verze souboru není 1.";
    QTest::newRow("unknown key") << QByteArray(R"({"format": "prolis-project", "version": 1, "x": []})")
                                 << "neznámý klíč „x“.";
    QTest::newRow("key twice")
        << QByteArray(R"({"format": "prolis-project", "version": 1, "forward": [], "forward": []})")
        << "klíč „forward“ je zadán vícekrát.";
    QTest::newRow("forward not an array")
        << QByteArray(R"({"format": "prolis-project", "version": 1, "forward": {}})")
        << "„forward“ musí být pole.";
    const fwd::Souhrn cone = test::forwardRecord(QStringLiteral("forward-cone"));
    const auto quoted = [](const QString& t) { return QJsonDocument(QJsonArray{t}).toJson(QJsonDocument::Compact).mid(1).chopped(1); };
    QByteArray number = good;
    number.replace("\"Rm\": " + quoted(cone[fwd::Field::Rm]), "\"Rm\": 1.5");
    QTest::newRow("a number for a text") << number << "dopředný výpočet 1: pole „Rm“ musí být text.";
    QByteArray missing = good;
    missing.replace("\"Rm\"", "\"Rx\"");
    QTest::newRow("an unknown field") << missing << "dopředný výpočet 1: neznámé pole „Rx“.";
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
    const QString f = row[bwd::SummaryField::F];
    QTest::newRow("F of a summary row not a number")
        << edited("F", f, QStringLiteral("C45\u0001"))
        << "zpětný výpočet 1 (souhrn): pole „F“ není číslo (je zde „C45\\u0001“).";
    const QString t = cone[fwd::Field::Teplota];
    for (const QString& bad : {QStringLiteral("abc"), QString(), QStringLiteral("inf"), QStringLiteral("20,5"),
                               QStringLiteral("99999")})
        QTest::addRow("temperature \"%s\"", qPrintable(bad))
            << edited("Teplota", t, bad)
            << QStringLiteral("dopředný výpočet 1: pole „Teplota“ není celé číslo stupňů −32768 až 32767 (je zde „%1“).")
                   .arg(bad);
    QTest::newRow("a stress without its unit")
        << edited("SigmaP3", cone[fwd::Field::SigmaP3], QStringLiteral("1960,00"))
        << "dopředný výpočet 1: pole „SigmaP3“ nekončí jednotkou „MPa“";
    QTest::newRow("a force that is no number")
        << edited("F", cone[fwd::Field::F], QStringLiteral("x kN")) << "pole „F“ není číslo s jednotkou „kN“";
    QTest::newRow("an equation Prolis has not")
        << edited("Fce", cone[fwd::Field::Fce], QStringLiteral("kubická")) << "pole „Fce“ není název rovnice";
    // A lone half of a surrogate pair, as a material file refuses it.
    QTest::newRow("lone surrogate") << QByteArray(good).replace("\"Ocel\": \"", "\"Ocel\": \"A\\ud800B")
                                    << "pole „Ocel“ obsahuje osamocenou polovinu znaku (\\ud800).";
    QTest::newRow("lone low surrogate") << QByteArray(good).replace("\"Ocel\": \"", "\"Ocel\": \"\\uDFFa")
                                        << "obsahuje osamocenou polovinu znaku (\\udffa).";
    QTest::newRow("a backward entry without its row")
        << QByteArray(R"({"format": "prolis-project", "version": 1, "backward": [{"record": {}}]})")
        << "zpětný výpočet 1: chybí „record“ nebo „row“.";
    QTest::newRow("too large") << QByteArray(MaxProjectFileSize + 1, ' ') << "je větší než 256 MiB.";
}

void TestProject::refusals() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, refusal);
    const ReadProject r = readProject(bytes, QStringLiteral("/tmp/x.prolis"));
    QVERIFY(!r.project);
    QVERIFY2(r.refusal.startsWith(QStringLiteral("Soubor výpočtů /tmp/x.prolis nelze otevřít: ")),
             qPrintable(r.refusal));
    QVERIFY2(r.refusal.contains(refusal), qPrintable(r.refusal));
}

// What a writer may write is exactly what the reader reads: the most
// entries of a unit and the most bytes pass, one more of either is refused
// by the writer's check and by the reader.
void TestProject::limitsFromBothSides() {
    Project p;
    const fwd::Souhrn one = sample().forward.first();
    p.forward.fill(one, MaxEntries);
    QByteArray bytes = projectJson(p);
    QCOMPARE(tooLarge(p, bytes.size()), QString());
    const ReadProject full = readProject(bytes, QStringLiteral("a.prolis"));
    QVERIFY2(full.project, qPrintable(full.refusal));
    QCOMPARE(full.project->forward.size(), MaxEntries);
    p.forward.append(one);
    QVERIFY(!tooLarge(p, 0).isEmpty());
    const ReadProject over = readProject(projectJson(p), QStringLiteral("a.prolis"));
    QVERIFY(!over.project);
    QVERIFY2(over.refusal.endsWith(MsgTooManyEntries), qPrintable(over.refusal));
    // Bytes: a file of exactly the most is read, one byte more is not.
    p.forward.clear();
    bytes = projectJson(p);
    bytes.insert(1, QByteArray(MaxProjectFileSize - bytes.size(), ' '));
    QCOMPARE(bytes.size(), MaxProjectFileSize);
    QCOMPARE(tooLarge(p, bytes.size()), QString());
    QVERIFY(readProject(bytes, QStringLiteral("a.prolis")).project);
    bytes.insert(1, ' ');
    QVERIFY(!tooLarge(p, bytes.size()).isEmpty());
    QVERIFY(readProject(bytes, QStringLiteral("a.prolis")).refusal.endsWith(MsgTooLarge));
}

QTEST_GUILESS_MAIN(TestProject)
#include "test_project.moc"
