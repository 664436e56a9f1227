/*
 * Tests the CLI's batch mode, which reads one JSON request per input line and writes one JSON
 * answer line per request. Most tests drive cli::run in-process through run(), which serves a
 * QBuffer as input via the Environment's read callback and captures the output device and the
 * error text. Others build a MaterialDatabase and BatchRunner directly and call runBatch with
 * their own read function, so they decide exactly how bytes arrive; two start the built program as
 * a separate process. The helpers turn single-command arguments into batch lines (with, lineFor),
 * strip JSON layout (compact) and split answer lines (answerOf), so each batch answer can be
 * compared with what the single command prints.
 */
#include "cli/Batch.h"
#include "cli/CalcCli.h"
#include "cli/Calculations.h"
#include "db/ConnectionSettings.h"
#include "domain/DataJson.h"
#include "domain/Project.h"
#include "domain/Workspace.h"
#include "support/FreezingProxy.h"
#include "support/FullDisk.h"
#include "support/TestDb.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace prolis;

namespace {

// The outcome of one in-process run: the exit code, the bytes written to the output device and the
// text written to the error stream.
struct Result {
    int code;
    QByteArray out;
    QString err;
};

// sigma_p = 800 at every strain, Rp = 350 (forward); the worked backward example.
const QByteArray FixedMaterial =
    R"({"nazev": "Vektor", "rp": 350, "teplo": 20, "pol_a": 800, "pol_b": 0, "ppol_a": 0.6, "ppol_b": 1, "fimax": 1.4})";
// Besides the backward rows, the lines and history tests edit this text by matching the exact
// substrings "teplo": 20 and "Ocel", so those spellings must stay.
const QByteArray WorkedMaterial =
    R"({"nazev": "Ocel", "teplo": 20, "pol_a": 800, "pol_b": 0.2, "ppol_a": 0.6667, "ppol_b": 1.2, "fimax": 1.4})";

// Every option is followed by its value, and with() and lineFor() rely on that pairing. Decimal
// values are text with a comma, such as "0,1", and reach the commands as written.
const QStringList Forward{"forward", "--equation", "0",  "--die", "1",   "--D0", "30", "--h0",
                          "100",     "--D1",       "40", "--D2",  "40",  "--D3", "20", "--L1",
                          "50",      "--L3",       "5",  "--f1",  "0,1", "--f3", "0,1"};
// A complete backward command in the same option/value layout as Forward.
const QStringList Backward{"backward", "--equation", "0",  "--D0", "40",  "--h0", "30",  "--d",
                           "30",       "--H",        "40", "--f1", "0,1", "--f2", "0,05"};

// The single command's arguments with one option changed ("" removes it).
QStringList with(QStringList args, const QStringList& changes) {
    // Changes are read as (option, value) pairs; an unpaired last element is skipped by the i + 1
    // bound. An empty value removes the option, "!" appends a bare flag, and any other value
    // replaces an existing one or is appended. For example, with(Forward, {"--equation", ""})
    // drops "--equation" and "0", and {"--yes", "!"} appends "--yes" alone.
    for (int i = 0; i + 1 < changes.size(); i += 2) {
        const int at = args.indexOf(changes[i]);
        if (changes[i + 1].isEmpty() && at >= 0) {
            // Removes two elements, the option and the value after it.
            args.remove(at, 2);
        } else if (changes[i + 1] == QLatin1String("!")) {
            args << changes[i]; // a flag
        } else if (at >= 0) {
            args[at + 1] = changes[i + 1];
        } else {
            args << changes[i] << changes[i + 1];
        }
    }
    return args;
}

// The batch line asking what a single command line asks. The material comes
// inline (`material`) or, with --material, from the database.
QByteArray lineFor(const QStringList& args, const QByteArray& material) {
    // The id is the whole argument list joined by spaces, so a failing row can be read straight
    // from its answer; args[0] is the command name.
    QJsonObject line{{"id", args.join(' ')}, {"command", args[0]}};
    QJsonObject fields;
    QJsonObject db;
    // Each option loses its two leading dashes. "yes" takes no value; every other option consumes
    // the element after it.
    for (int i = 1; i < args.size(); ++i) {
        const QString option = args[i].mid(2);
        if (option == QLatin1String("yes")) {
            line["yes"] = true;
            continue;
        }
        const QString value = args[++i];
        // equation and die become top-level JSON numbers. --material becomes a database selector,
        // "id" for a positive integer and "name" otherwise, and --temperature joins that selector.
        // Everything else goes into "fields" as text.
        if (option == QLatin1String("equation") || option == QLatin1String("die"))
            line[option] = value.toInt();
        else if (option == QLatin1String("material"))
            db[value.toInt() > 0 ? "id" : "name"] = value.toInt() > 0 ? QJsonValue(value.toInt()) : value;
        else if (option == QLatin1String("temperature"))
            db["temperature"] = value.toInt();
        else
            fields[option] = value;
    }
    line["fields"] = fields;
    // The material is spliced in as raw bytes right after the opening brace instead of being set
    // as a member. That way the batch receives the inline material exactly as written, while
    // QJsonObject would reorder and reformat it.
    QByteArray text = QJsonDocument(line).toJson(QJsonDocument::Compact);
    // A database selector takes precedence over an inline material. With neither, the line has no
    // "material" key at all, which the "no material" rows use.
    if (!db.isEmpty())
        text.insert(1, "\"material\":" + QJsonDocument(db).toJson(QJsonDocument::Compact) + ',');
    else if (!material.isEmpty())
        text.insert(1, "\"material\":" + material + ',');
    return text;
}

// JSON text without the blanks outside its strings.
QByteArray compact(const QByteArray& json) {
    // Copies the text but drops spaces and newlines outside strings. Tabs and carriage returns are
    // kept. For example {"a": "b c"} becomes {"a":"b c"}, so an object the single command printed
    // can be compared byte for byte with the one-line result in a batch answer.
    QByteArray out;
    bool inString = false;
    for (qsizetype i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (inString) {
            out += c;
            // Inside a string a backslash also copies the next character, so an escaped quote does
            // not end the string.
            if (c == '\\')
                out += json[++i];
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
            out += c;
        } else if (c != ' ' && c != '\n') {
            out += c;
        }
    }
    return out;
}

// The members of an answer line, "result" kept as its text.
struct Answer {
    QJsonValue id;
    // Stays -1 when the answer has no numeric "exit", because toInt(-1) returns its default then.
    int exit = -1;
    QByteArray result;
    QJsonValue message;
};

// The result is cut out as raw text rather than parsed, so number notation and key order can be
// compared exactly. This relies on the answer keys coming in the order id, exit, result, message,
// which malformedLines checks.
Answer answerOf(const QByteArray& line) {
    Answer a;
    const QJsonObject o = QJsonDocument::fromJson(line).object();
    a.id = o["id"];
    a.exit = o["exit"].toInt(-1);
    a.message = o["message"];
    // The offset 10 is the length of ,"result":. For
    // {"id":1,"exit":0,"result":{"x":1},"message":null} the slice is {"x":1}. The end is searched
    // with lastIndexOf so a result text that happens to contain ,"message": does not cut the slice
    // short.
    const qsizetype from = line.indexOf(",\"result\":") + 10;
    const qsizetype to = line.lastIndexOf(",\"message\":");
    a.result = line.mid(from, to - from);
    return a;
}

} // namespace

class TestBatch : public QObject {
    Q_OBJECT
private slots:
    void init();
    void sameAsSingleCommands_data();
    void sameAsSingleCommands();
    void databaseMaterials_data();
    void databaseMaterials();
    void malformedLines_data();
    void malformedLines();
    void lines();
    void lineLengthByBytes();
    void longLineKeepsMemoryBounded();
    void reconnects();
    void keptInTheHistoryOrder();
    void projectBeyondAFileRefused();
    void databaseOnlyWhenNeeded();
    void files();
    void answersEachLineOfAPipe();

private:
    Result run(const QStringList& args, const QByteArray& input = {});
    QString writeFile(const QString& name, const QByteArray& text);
    // A fresh directory for every test, replaced in init; its path is the first Environment value
    // run() passes to the CLI.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Counts calls to the password callback in run(); databaseMaterials and databaseOnlyWhenNeeded
    // check it to see how often a connection was attempted.
    int m_passwordAsked = 0;
};

// QtTest calls this before each test function. When a test database is configured, its settings
// are written as prolis.ini into the fresh directory.
void TestBatch::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    m_passwordAsked = 0;
    if (test::haveTestDb()) writeFile(QStringLiteral("prolis.ini"), test::testDbIni());
}

// Runs the CLI in-process. The input buffer is served through the read callback, which returns 0
// once the buffer is exhausted. The password is copied into the callback before the call, and each
// use of the callback is counted.
Result TestBatch::run(const QStringList& args, const QByteArray& input) {
    QBuffer in;
    in.setData(input);
    in.open(QIODevice::ReadOnly);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    QString err;
    QTextStream e(&err);
    const QString password = test::testDbSettings().Password;
    cli::Environment env{m_dir->path(),
                         [this, password] {
                             ++m_passwordAsked;
                             return password;
                         },
                         {},
                         [&in](char* data, qint64 size) { return in.read(data, size); }};
    const int code = cli::run(args, out, e, env);
    return {code, out.data(), err};
}

// Returns the path even when the file cannot be opened; write errors are not checked.
QString TestBatch::writeFile(const QString& name, const QByteArray& text) {
    const QString path = m_dir->filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(text);
    return path;
}

// Each row gives a single command's arguments, its inline material (empty means none) and the exit
// code that command must give. The rows expect 0 for a result, 1 for a missing or refused input,
// and 2 for a number error such as text that is no number, a zero divisor or H equal to h0.
void TestBatch::sameAsSingleCommands_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("material");
    QTest::addColumn<int>("code");
    const auto row = [](const char* name, const QStringList& args, const QByteArray& material, int code) {
        QTest::newRow(name) << args << material << code;
    };
    row("forward without cone", with(Forward, {"--alpha2", "45", "--f2", "0,9"}), FixedMaterial, 0);
    row("forward with cone", with(Forward, {"--die", "0", "--alpha2", "60", "--f2", "0,1"}), FixedMaterial,
        0);
    // With these dimensions the command raises a question. Without --yes it is refused with exit
    // 1; the next row adds --yes and expects 0.
    row("forward question refused", with(Forward, {"--h0", "40", "--D3", "15"}), FixedMaterial, 1);
    row("forward questions answered", with(Forward, {"--h0", "40", "--D3", "15", "--yes", "!"}),
        FixedMaterial, 0);
    row("forward dimension 0", with(Forward, {"--L3", "0"}), FixedMaterial, 1);
    row("forward no equation", with(Forward, {"--equation", ""}), FixedMaterial, 1);
    row("forward no die type", with(Forward, {"--die", ""}), FixedMaterial, 1);
    row("forward no angle", with(Forward, {"--die", "0"}), FixedMaterial, 1);
    row("forward no friction", with(Forward, {"--f1", ""}), FixedMaterial, 1);
    // A lone comma is not a number, so the expected code is 2 rather than the 1 of a missing
    // value.
    row("forward not a number", with(Forward, {"--f1", ","}), FixedMaterial, 2);
    row("forward division by zero", with(Forward, {"--D1", "0,0"}), FixedMaterial, 2);
    row("forward no material", Forward, QByteArray(), 1);
    row("forward equation without constants", with(Forward, {"--equation", "3"}), FixedMaterial, 1);
    row("backward worked example", Backward, WorkedMaterial, 0);
    row("backward eps refused", with(Backward, {"--h0", "10", "--d", "20", "--H", "12,5"}), WorkedMaterial,
        1);
    row("backward eps answered", with(Backward, {"--h0", "10", "--d", "20", "--H", "12,5", "--yes", "!"}),
        WorkedMaterial, 0);
    // Lowers fimax from 1.4 to 0.5. replace() changes every "1.4", and fimax holds the only one in
    // WorkedMaterial.
    row("backward Fi1 refused", with(Backward, {"--h0", "10", "--d", "20", "--H", "11,5"}),
        QByteArray(WorkedMaterial).replace("1.4", "0.5"), 1);
    row("backward H = h0", with(Backward, {"--H", "30"}), WorkedMaterial, 2);
    row("backward d = D0", with(Backward, {"--d", "40"}), WorkedMaterial, 2);
    row("backward no friction", with(Backward, {"--f2", ""}), WorkedMaterial, 1);
    row("backward no material", Backward, QByteArray(), 1);
    // The letter O instead of a zero makes "4O" not a number.
    row("backward not a number", with(Backward, {"--D0", "4O"}), WorkedMaterial, 2);
    row("backward equation without constants", with(Backward, {"--equation", "1"}), WorkedMaterial, 1);
}

void TestBatch::sameAsSingleCommands() {
    // Each line answers what the single command gives: its exit code, the
    // very object it prints (on one line) and its message.
    QFETCH(QStringList, args);
    QFETCH(QByteArray, material);
    QFETCH(int, code);
    QStringList single = args;
    // The single command gets the same material through a file, while the batch line carries it
    // inline.
    if (!material.isEmpty()) single << "--material-file" << writeFile(QStringLiteral("m.json"), material);
    const Result expected = run(single);
    QCOMPARE(expected.code, code);

    const QByteArray line = lineFor(args, material);
    // The batch as a whole exits 0 whatever the line's own code is; the line's code travels inside
    // the answer.
    const Result batch = run({"batch"}, line + '\n');
    QCOMPARE(batch.code, 0);
    QCOMPARE(batch.err, QString());
    // Exactly one answer line, ending with a newline.
    QCOMPARE(batch.out.count('\n'), 1);
    QVERIFY(batch.out.endsWith('\n'));
    const Answer a = answerOf(batch.out.chopped(1));
    QCOMPARE(a.id.toString(), args.join(' '));
    QCOMPARE(a.exit, code);
    if (code == 0) {
        // The batch result must be the single command's printed object without its final newline,
        // with its layout stripped.
        QCOMPARE(a.result, compact(expected.out.chopped(1)));
        QVERIFY(a.message.isNull());
    } else {
        QCOMPARE(a.result, QByteArray("null"));
        // On failure the single command prints the message plus a newline to the error stream; the
        // batch carries the same text with no newline.
        QCOMPARE(a.message.toString() + '\n', expected.err);
    }
}

// Each row is a raw selector object, the exit code the answer must carry and, on failure, its
// message. Unlike lineFor, a name made of digits stays a name here, so "1" is looked up by name
// and not found.
void TestBatch::databaseMaterials_data() {
    QTest::addColumn<QByteArray>("material");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("by name") << QByteArray(R"({"name": "Zkušební ocel", "temperature": 20})") << 0
                             << QString();
    QTest::newRow("by id") << QByteArray(R"({"id": 1, "temperature": 20})") << 0 << QString();
    QTest::newRow("a name of digits is a name")
        << QByteArray(R"({"name": "1", "temperature": 20})") << 1 << "Materiál „1“ v databázi není.";
    QTest::newRow("no such id") << QByteArray(R"({"id": 99, "temperature": 20})") << 1
                                << "Materiál „99“ v databázi není.";
    QTest::newRow("no such temperature") << QByteArray(R"({"temperature": 300, "id": 1})") << 1
                                         << "Materiál „1“ nemá v databázi teplotu 300 °C.";
    QTest::newRow("temperature 40000")
        << QByteArray(R"({"name": "Horká", "temperature": 40000})") << 2 << "Range check error.";
}

void TestBatch::databaseMaterials() {
    REQUIRE_TEST_DB();
    QFETCH(QByteArray, material);
    QFETCH(int, code);
    QFETCH(QString, message);
    // Starts from a line with no material and splices the raw selector in after the opening brace,
    // just as lineFor does.
    QByteArray line = lineFor(Backward, QByteArray());
    line.insert(1, "\"material\":" + material + ',');
    // The same pair twice: the second answer comes from the first lookup.
    const Result r = run({"batch"}, line + '\n' + line + '\n');
    QCOMPARE(r.code, 0);
    const QList<QByteArray> lines = r.out.split('\n');
    // Two answers, each ending in a newline, split into three parts; the last part is empty.
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], lines[1]);
    const Answer a = answerOf(lines[0]);
    QCOMPARE(a.exit, code);
    if (code == 0) {
        // The successful selectors must give the same result as the single command with material 1
        // at 20 °C, so the named material is expected to be the one with id 1.
        const Result single = run(with(Backward, {"--material", "1", "--temperature", "20"}));
        QCOMPARE(a.result, compact(single.out.chopped(1)));
    } else {
        QCOMPARE(a.message.toString(), message);
    }
    // On success the single run above asks for the password again, so the count is 2; a failing
    // row runs only the batch, so it is 1.
    QCOMPARE(m_passwordAsked, code == 0 ? 2 : 1); // one connection for the batch
}

// The id column holds the id as it must appear in the answer. It is null when the line cannot be
// parsed or has no id. Reported byte positions count from 1: in "{} {}" byte 4 is the second
// brace.
void TestBatch::malformedLines_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("id"); // as echoed
    QTest::addColumn<QString>("message");
    const QByteArray F = R"("command": "forward")";
    QTest::newRow("empty") << QByteArray("") << QByteArray("null") << "Řádek je prázdný.";
    QTest::newRow("blanks") << QByteArray(" \t") << QByteArray("null") << "Řádek je prázdný.";
    QTest::newRow("no JSON") << QByteArray("D0=30") << QByteArray("null")
                             << "Řádek není platný JSON: nečekaný znak (bajt 1).";
    QTest::newRow("cut short") << QByteArray(R"({"id": 1, "command": "forw)") << QByteArray("null")
                               << "Řádek není platný JSON: neplatný řetězec (text končí po bajtu 26).";
    QTest::newRow("two values") << QByteArray("{} {}") << QByteArray("null")
                                << "Řádek není platný JSON: text za hodnotou (bajt 4).";
    // \xe9 alone is not valid UTF-8. In {"id": "\xe9"} it is the ninth byte, hence "bajt 9".
    QTest::newRow("not UTF-8") << QByteArray("{\"id\": \"\xe9\"}") << QByteArray("null")
                               << "Řádek není platný JSON: text není v kódování UTF-8 (bajt 9).";
    QTest::newRow("an array") << QByteArray("[1]") << QByteArray("null") << "Řádek musí být objekt JSON.";
    QTest::newRow("unknown key") << QByteArray(R"({"id": 5, "command": "forward", "D0": "30"})")
                                 << QByteArray("5") << "Neznámý klíč \"D0\".";
    QTest::newRow("key twice") << QByteArray(R"({"id": 5, "command": "forward", "yes": true, "yes": false})")
                               << QByteArray("5") << "Klíč \"yes\" je zadán vícekrát.";
    // An object id is echoed back compactly; the spaces in {"run": [1, 2]} are gone.
    QTest::newRow("no command") << QByteArray(R"({"id": {"run": [1, 2]}})") << QByteArray(R"({"run":[1,2]})")
                                << "Klíč \"command\" musí být \"forward\" nebo \"backward\".";
    QTest::newRow("equation 4") << "{" + F + R"(, "equation": 4})" << QByteArray("null")
                                << "Klíč \"equation\" musí být 0, 1, 2 nebo 3.";
    QTest::newRow("equation as text") << "{" + F + R"(, "equation": "0"})" << QByteArray("null")
                                      << "Klíč \"equation\" musí být 0, 1, 2 nebo 3.";
    QTest::newRow("die 1.0") << "{" + F + R"(, "die": 1.0})" << QByteArray("null")
                             << "Klíč \"die\" musí být 0 nebo 1.";
    QTest::newRow("die of backward") << QByteArray(R"({"command": "backward", "die": 1})")
                                     << QByteArray("null") << "Klíč \"die\" patří jen k příkazu \"forward\".";
    QTest::newRow("yes as 1") << "{" + F + R"(, "yes": 1})" << QByteArray("null")
                              << "Klíč \"yes\" musí být true nebo false.";
    QTest::newRow("fields as array") << "{" + F + R"(, "fields": ["30"]})" << QByteArray("null")
                                     << "Klíč \"fields\" musí být objekt.";
    QTest::newRow("field as number") << "{" + F + R"(, "fields": {"D0": 30}})" << QByteArray("null")
                                     << "Pole \"D0\" musí být text.";
    QTest::newRow("field of the other command")
        << QByteArray(R"({"command": "backward", "fields": {"D3": "20"}})") << QByteArray("null")
        << "Pole \"D3\" příkaz \"backward\" nezná.";
    QTest::newRow("field twice") << "{" + F + R"(, "fields": {"D0": "30", "D\u0030": "31"}})"
                                 << QByteArray("null") << "Klíč \"D0\" je zadán vícekrát.";
    QTest::newRow("material as a name")
        << "{" + F + R"(, "material": "C10"})" << QByteArray("null") << "Klíč \"material\" musí být objekt.";
    QTest::newRow("name and id") << "{" + F + R"(, "material": {"name": "A", "id": 1, "temperature": 20}})"
                                 << QByteArray("null")
                                 << "Materiál se zadává buď klíčem \"name\", nebo \"id\".";
    QTest::newRow("no temperature") << "{" + F + R"(, "material": {"name": "A"}})" << QByteArray("null")
                                    << "Klíč \"temperature\" musí být celé číslo.";
    QTest::newRow("temperature 20.5") << "{" + F + R"(, "material": {"id": 1, "temperature": 20.5}})"
                                      << QByteArray("null") << "Klíč \"temperature\" musí být celé číslo.";
    QTest::newRow("id as text") << "{" + F + R"(, "material": {"id": "1", "temperature": 20}})"
                                << QByteArray("null") << "Klíč \"id\" musí být celé číslo.";
    // An id is echoed as written when a strict reader takes it back, and
    // refused otherwise (a number beyond the doubles).
    QTest::newRow("id beyond the doubles")
        << QByteArray(R"({"id": 1e999, "command": "forward"})") << QByteArray("null")
        << "Klíč \"id\" nelze vrátit jako platný JSON (číslo mimo rozsah nebo osamocená polovina znaku?).";
    QTest::newRow("id array with -1E+400")
        << QByteArray(R"({"id": [1, {"a": -1E+400}]})") << QByteArray("null")
        << "Klíč \"id\" nelze vrátit jako platný JSON (číslo mimo rozsah nebo osamocená polovina znaku?).";
    QTest::newRow("id with a lone surrogate")
        << QByteArray(R"({"id": {"k": "a\ud800b"}, "command": "forward"})") << QByteArray("null")
        << "Klíč \"id\" nelze vrátit jako platný JSON (číslo mimo rozsah nebo osamocená polovina znaku?).";
    // The id must come back with its escape sequences and its 2.5e3 notation as written, not
    // re-encoded as a character or as 2500.
    QTest::newRow("id with a whole escaped pair echoed")
        << QByteArray(R"({"id": "\ud83d\ude00"})") << QByteArray(R"("\ud83d\ude00")")
        << "Klíč \"command\" musí být \"forward\" nebo \"backward\".";
    QTest::newRow("id with an exponent echoed")
        << QByteArray(R"({"id": [2.5e3, "a\"b"]})") << QByteArray(R"([2.5e3,"a\"b"])")
        << "Klíč \"command\" musí být \"forward\" nebo \"backward\".";
    // Mixing a database selector with a material property such as "rm" is refused, and the message
    // names the first property that does not belong.
    QTest::newRow("database and file keys")
        << "{" + F + R"(, "material": {"name": "A", "temperature": 20, "rm": 400}})" << QByteArray("null")
        << "Materiál z databáze se zadává klíči \"name\" nebo \"id\" a \"temperature\", klíč \"rm\" k nim "
           "nepatří.";
}

// The ini path names a file that does not exist, so any database access would fail. Every row must
// still get exit 64 without trying it.
void TestBatch::malformedLines() {
    // A line that is no request is answered 64 with the reason; nothing is
    // calculated and the database is not asked.
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, id);
    QFETCH(QString, message);
    const Result r = run({"batch", "--ini", m_dir->filePath("none.ini")}, line + '\n');
    QCOMPARE(r.code, 0);
    // Wrapping the message in a one-element array and stripping the brackets gives the message as
    // a JSON string with Qt's escaping. For example ["a \"b\""] becomes "a \"b\"". The expected
    // answer is byte-exact, key order included.
    QCOMPARE(r.out, "{\"id\":" + id + ",\"exit\":64,\"result\":null,\"message\":" +
                        QJsonDocument(QJsonArray{message}).toJson(QJsonDocument::Compact).mid(1).chopped(1) +
                        "}\n");
}

void TestBatch::lines() {
    // One answer per line in input order: CRLF ends, a last line without a
    // break, a line beyond 2 MiB answered and skipped, the rest go on. A
    // material repeated word for word gives what it gave the first time.
    QByteArray hot = WorkedMaterial;
    // The same material at 100 °C, so the second answer must differ from the first.
    hot.replace("\"teplo\": 20", "\"teplo\": 100");
    const QByteArray materials[] = {WorkedMaterial, hot, WorkedMaterial};
    QByteArray input;
    // Each id becomes the number i in place of the joined arguments, and every line ends with CR
    // LF.
    for (int i = 0; i < 3; ++i)
        input += lineFor(Backward, materials[i])
                     .replace(QByteArray("\"id\":\"") + Backward.join(' ').toUtf8() + '"',
                              "\"id\":" + QByteArray::number(i)) +
                 "\r\n";
    // Ten bytes over the limit; it must be answered as too long while the lines after it still
    // run.
    input += QByteArray(cli::MaxBatchLine + 10, 'x') + '\n';
    // A forward command with no fields, so it is answered 1. Having no final newline, it is ended
    // by the end of input.
    input += "{\"id\": \"last\", \"command\": \"forward\"}"; // no line break
    const Result r = run({"batch"}, input);
    QCOMPARE(r.code, 0);
    const QList<QByteArray> lines = r.out.split('\n');
    // Five answers, each ending with a newline, plus the empty part after the last one. So even
    // the unterminated last line gets a newline in its answer.
    QCOMPARE(lines.size(), 6);
    QList<Answer> answers;
    for (int i = 0; i < 3; ++i) {
        answers << answerOf(lines[i]);
        QCOMPARE(answers[i].id.toInt(), i);
        QCOMPARE(answers[i].exit, 0);
    }
    QCOMPARE(answers[2].result, answers[0].result);
    // The results carry the material temperature as the text field "Teplota", which tells the 100
    // °C answer apart.
    QVERIFY(answers[1].result.contains("\"Teplota\":\"100\""));
    QVERIFY(answers[0].result.contains("\"Teplota\":\"20\""));
    QCOMPARE(
        lines[3],
        QByteArray("{\"id\":null,\"exit\":64,\"result\":null,\"message\":\"Řádek je delší než 2 MiB.\"}"));
    QCOMPARE(answerOf(lines[4]).id.toString(), QStringLiteral("last"));
    QCOMPARE(answerOf(lines[4]).exit, 1);
    QVERIFY(lines[5].isEmpty());
}

void TestBatch::lineLengthByBytes() {
    // A line of exactly the longest length, ended by CR LF: answered (not
    // refused as too long) however the reads fall, also when its LF comes in
    // a later read than its CR. One byte more is too long either way.
    QByteArray exact = R"({"id":")";
    // The 7-byte prefix {"id":" and the 2-byte "} surround MaxBatchLine - 9 letters, so the line
    // is exactly MaxBatchLine bytes.
    exact += QByteArray(cli::MaxBatchLine - exact.size() - 2, 'a') + "\"}";
    QCOMPARE(exact.size(), cli::MaxBatchLine);
    // Built from "{"id":"a" and exact.mid(6), this line is MaxBatchLine + 2 bytes long.
    const QByteArray tooLong = R"({"id":"a)" + exact.mid(6);
    cli::Environment env;
    cli::MaterialDatabase db(m_dir->filePath("none.ini"), env);
    // Each call uses a fresh runner, so no answer is remembered from a previous call. It returns
    // "end" whenever runBatch ends in any way other than Done.
    const auto answers = [&](const QList<QByteArray>& pieces) {
        cli::BatchRunner runner(db);
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        qsizetype piece = 0, at = 0;
        // Serves at most n bytes from the current piece and never runs into the next piece in the
        // same read, so the pieces set exactly where the reads split.
        const auto read = [&](char* to, qint64 n) -> qint64 {
            if (piece == pieces.size()) return 0;
            const qint64 k = std::min<qint64>(n, pieces[piece].size() - at);
            std::memcpy(to, pieces[piece].constData() + at, static_cast<size_t>(k));
            at += k;
            if (at == pieces[piece].size()) ++piece, at = 0;
            return k;
        };
        return cli::runBatch(read, out, false, runner) == cli::BatchEnd::Done ? out.data()
                                                                              : QByteArray("end");
    };
    // The exact-length line has an id but no command. Getting the command error rather than the
    // too-long error shows it was accepted and parsed.
    const QByteArray accepted = answers({exact + "\r\n"});
    QVERIFY(accepted.startsWith("{\"id\":\"aaa"));
    QVERIFY(accepted.endsWith(",\"exit\":64,\"result\":null,\"message\":\"Klíč \\\"command\\\" musí být "
                              "\\\"forward\\\" nebo \\\"backward\\\".\"}\n"));
    QCOMPARE(answers({exact + "\r", "\n"}), accepted);
    QCOMPARE(answers({exact, "\r", "\n"}), accepted);
    // A CR at the very end of input, with no LF after it, still ends the line without counting
    // toward its length.
    QCOMPARE(answers({exact + "\r"}), accepted); // the last line, without LF
    const QByteArray refused =
        "{\"id\":null,\"exit\":64,\"result\":null,\"message\":\"Řádek je delší než 2 MiB.\"}\n";
    QCOMPARE(answers({tooLong + "\r\n"}), refused);
    QCOMPARE(answers({tooLong + "\r", "\n"}), refused);
    // A CR followed by x is not a line end, so the CR and the x count as line bytes and the line
    // goes over the limit.
    QCOMPARE(answers({exact + "\rx\n"}), refused);
}

void TestBatch::longLineKeepsMemoryBounded() {
    // A line of 100 MB through a pipe is answered as too long without being
    // held: the program's peak resident size stays far below the line.
    QProcess p;
    // Starts from the test's own environment and appends only the sanitizer quarantine option.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The sanitizer keeps freed blocks for a while; without that, the
    // resident size is what the program holds.
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":quarantine_size_mb=1"));
    p.setProcessEnvironment(env);
    // PROLIS_CALC_PATH is a build-time macro giving the program's path.
    p.start(QStringLiteral(PROLIS_CALC_PATH), {QStringLiteral("batch")});
    QVERIFY(p.waitForStarted());
    // The peak of the running program (its own, since it started).
    const auto peakKiB = [&] {
        QFile status(QStringLiteral("/proc/%1/status").arg(p.processId()));
        qint64 kiB = -1;
        if (status.open(QIODevice::ReadOnly))
            for (const QByteArray& line : status.readAll().split('\n'))
                if (line.startsWith("VmHWM:")) kiB = line.mid(6).trimmed().split(' ').first().toLongLong();
        return kiB;
    };
    // What the program holds once it answered a short line (a build with
    // the sanitizer holds some 80 MB before any line).
    p.write("x\n");
    QByteArray first;
    while (!first.endsWith('\n') && p.waitForReadyRead(30000))
        first += p.readAllStandardOutput();
    const qint64 started = peakKiB();
    const QByteArray piece(1024 * 1024, 'x');
    // Writes 100 MiB in 1 MiB pieces and waits for each piece to drain, so the data really flows
    // through the pipe instead of piling up in this process.
    for (int i = 0; i < 100; ++i) {
        p.write(piece);
        while (p.bytesToWrite() > 0)
            QVERIFY(p.waitForBytesWritten(30000));
    }
    p.write("\n");
    QVERIFY(p.waitForBytesWritten(30000));
    // (The answer comes as soon as the line is known to be too long.)
    QByteArray answer = p.readAllStandardOutput();
    while (!answer.endsWith('\n') && p.waitForReadyRead(30000))
        answer += p.readAllStandardOutput();
    QCOMPARE(
        answer,
        QByteArray("{\"id\":null,\"exit\":64,\"result\":null,\"message\":\"Řádek je delší než 2 MiB.\"}\n"));
    const qint64 peak = peakKiB();
    p.closeWriteChannel();
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
    // The 100 MB line added at most a few of the 2 MiB a line may hold.
    QVERIFY2(started > 0 && peak - started < 16 * 1024,
             qPrintable(QStringLiteral("%1 KiB after a short line, %2 KiB after the long one").arg(started).arg(peak)));
}

void TestBatch::keptInTheHistoryOrder() {
    // A batch with a project keeps each unit's calculations in the order the
    // unit's history has after adding them one by one (equal temperatures
    // included); without a project it keeps none.
    cli::Environment env;
    cli::MaterialDatabase db(m_dir->filePath("none.ini"), env);
    // The second argument chooses whether the runner keeps a project. Both runners answer the same
    // lines.
    cli::BatchRunner kept(db, true);
    cli::BatchRunner none(db, false);
    Workspace units;
    // A fixed seed makes the 240 random temperatures and commands repeat on every run.
    QRandomGenerator random(7);
    QByteArray answers;
    for (int i = 0; i < 240; ++i) {
        QByteArray material = WorkedMaterial;
        // t is 0, 20, 40 or 60, so many calculations share a temperature, which is the
        // equal-temperature case the history order must handle.
        const int t = 20 * random.bounded(4);
        material.replace("\"teplo\": 20", "\"teplo\": " + QByteArray::number(t));
        // A distinct name per line keeps every material different.
        material.replace("\"Ocel\"", "\"Ocel " + QByteArray::number(i) + "\"");
        const bool isForward = random.bounded(2) == 0;
        const QByteArray line = lineFor(with(isForward ? Forward : Backward, {"--yes", "!"}), material);
        for (cli::BatchRunner* r : {&kept, &none})
            r->answer(std::string_view(line.constData(), size_t(line.size())), answers);
        // Each kept with its numbers and the material it was calculated with.
        const auto d = std::make_shared<const Data>(dataFromJson(material, QStringLiteral("m")));
        if (isForward) {
            fwd::Calculation c =
                cli::forwardCalculation(
                    *d, EquationKind::Polytropa, fwd::DieType::WithoutCone,
                    fwd::Inputs{"30", "100", "40", "40", "20", "50", "5", "", "0,1", "", "0,1"}, true)
                    ->calculation;
            c.material = d;
            units.forward().addCalculation(c);
        } else {
            bwd::Entry e = cli::backwardCalculation(*d, EquationKind::Polytropa,
                                                    bwd::Inputs{"40", "30", "30", "40", "0,1", "0,05"}, true)
                               ->entry;
            e.material = d;
            units.backward().addCalculation(e);
        }
    }
    // 240 lines answered by each of the two runners gives 480 successful answers.
    QCOMPARE(answers.count("\"exit\":0,"), 480);
    // The kept project must equal the project built from the reference units, which received the
    // calculations one by one in input order.
    QCOMPARE(kept.project(units.units()), project::projectOf(units.units()));
    QVERIFY(none.project(units.units()).isEmpty());
}

void TestBatch::projectBeyondAFileRefused() {
    // One calculation more than a project file holds: the file is refused
    // (a file the reader refuses is never written) and nothing more is kept.
    cli::Environment env;
    cli::MaterialDatabase db(m_dir->filePath("none.ini"), env);
    cli::BatchRunner runner(db, true);
    const QByteArray line = lineFor(with(Forward, {"--yes", "!"}), WorkedMaterial);
    QByteArray answers;
    // Exactly MaxEntries forward calculations; the answers buffer is cleared each time only to
    // keep it small.
    for (int i = 0; i < project::MaxEntries; ++i) {
        answers.resize(0);
        runner.answer(std::string_view(line.constData(), size_t(line.size())), answers);
    }
    const Workspace units;
    QVERIFY(runner.keeping(units.units()));
    QCOMPARE(runner.project(units.units()).of(u"forward").size(), project::MaxEntries);
    runner.answer(std::string_view(line.constData(), size_t(line.size())), answers);
    // One more calculation makes keeping report the limit message, and project then returns an
    // empty project.
    QCOMPARE(runner.keeping(units.units()).text(),
             QStringLiteral("Soubor výpočtů pojme nejvýše 50 000 dopředných a 50 000 zpětných výpočtů."));
    QVERIFY(runner.project(units.units()).isEmpty());
}

void TestBatch::reconnects() {
    // The server goes away under a batch and comes back: the lines that need
    // it meanwhile answer 3, and the next one connects again.
    REQUIRE_TEST_DB();
    // The proxy relays to the test database's port and can be switched down. The ini points at the
    // proxy, and the password comes from the env callback.
    test::FreezingProxy proxy(test::testDbSettings().Port);
    ConnectionSettings s = test::testDbSettings();
    const QString ini =
        writeFile(QStringLiteral("proxy.ini"),
                  QStringLiteral("[Database]\r\nHostName=%1\r\nPort=%2\r\nDatabase=%3\r\nUser=%4\r\n")
                      .arg(s.HostName)
                      .arg(proxy.port())
                      .arg(s.Database, s.User)
                      .toUtf8());
    const auto lineAt = [](int temperature) {
        QByteArray line = lineFor(Backward, QByteArray());
        line.insert(1, QStringLiteral(R"("material":{"name":"Zkušební ocel","temperature":%1},)")
                           .arg(temperature)
                           .toUtf8());
        return line + '\n';
    };
    // Each read gives one line; before a line the proxy changes as listed.
    const QList<QPair<QByteArray, int>> steps{{lineAt(20), 0},  // up
                                              {lineAt(100), 1}, // down
                                              {lineAt(100), 1}, // still down: not kept as refused
                                              {lineAt(100), 2}, // back
                                              {lineAt(20), 2}};
    cli::Environment env;
    int asked = 0;
    env.password = [&] {
        ++asked;
        return s.Password;
    };
    cli::MaterialDatabase db(ini, env);
    cli::BatchRunner runner(db);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    int next = 0;
    const auto read = [&](char* to, qint64 n) -> qint64 {
        if (next == steps.size()) return 0;
        proxy.setDown(steps[next].second == 1);
        // Gives the proxy time to close the connections it relays before the line is served.
        if (steps[next].second == 1) QThread::msleep(200); // the proxy closes what it relays
        const QByteArray& line = steps[next++].first;
        // Each step's line must fit in a single read.
        Q_ASSERT(line.size() <= n);
        std::memcpy(to, line.constData(), static_cast<size_t>(line.size()));
        return line.size();
    };
    QCOMPARE(cli::runBatch(read, out, true, runner), cli::BatchEnd::Done);
    const QList<QByteArray> lines = out.data().split('\n');
    QCOMPARE(lines.size(), 6);
    // Both lines sent while the server is down answer 3. The same line at 100 °C then succeeds, so
    // the earlier failure was not kept as an answer for that selector.
    const QList<int> exits{0, 3, 3, 0, 0};
    for (int i = 0; i < 5; ++i)
        QVERIFY2(answerOf(lines[i]).exit == exits[i], lines[i].constData());
    QVERIFY(answerOf(lines[3]).result.contains("\"Teplota\":\"100\""));
    // The reconnect uses the same password without asking again.
    QCOMPARE(asked, 1); // the password is asked once a run
}

void TestBatch::databaseOnlyWhenNeeded() {
    // Inline materials never connect; the first line that needs the database
    // connects, and a connection that failed fails the later lines at once.
    const QByteArray inlineLine = lineFor(Backward, WorkedMaterial);
    QByteArray dbLine = lineFor(Backward, QByteArray());
    dbLine.insert(1, R"("material":{"id":1,"temperature":20},)");
    const QString none = m_dir->filePath("none.ini");
    // The last inline line has no final newline, so four answers produce five parts.
    const Result r =
        run({"batch", "--ini", none}, inlineLine + '\n' + dbLine + '\n' + dbLine + '\n' + inlineLine);
    QCOMPARE(r.code, 0);
    const QList<QByteArray> lines = r.out.split('\n');
    QCOMPARE(lines.size(), 5);
    QCOMPARE(answerOf(lines[0]).exit, 0);
    for (int i : {1, 2}) {
        // Both database lines fail with the configuration message naming the missing ini; the
        // second fails without a new attempt.
        QCOMPARE(answerOf(lines[i]).exit, 3);
        QCOMPARE(answerOf(lines[i]).message.toString(),
                 QStringLiteral("Nepodařilo se načíst konfigurační soubor %1.").arg(none));
    }
    // The inline line still gives the same answer after the database failures.
    QCOMPARE(lines[3], lines[0]);
    QCOMPARE(m_passwordAsked, 0);
}

void TestBatch::files() {
    const QByteArray input =
        lineFor(Backward, WorkedMaterial) + '\n' + lineFor(Forward, FixedMaterial) + '\n';
    const Result toStdout = run({"batch"}, input);
    QCOMPARE(toStdout.out.count('\n'), 2);
    const QString in = writeFile(QStringLiteral("in.jsonl"), input);
    const QString out = m_dir->filePath("out.jsonl");
    // With --input and -o the answers go to the file and nothing goes to the output device; the
    // file must hold the same bytes as the run above.
    const Result toFile = run({"batch", "--input", in, "-o", out});
    QCOMPARE(toFile.code, 0);
    QVERIFY(toFile.out.isEmpty());
    QFile f(out);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), toStdout.out);

    const Result noInput = run({"batch", "--input", m_dir->filePath("missing.jsonl")});
    QCOMPARE(noInput.code, 3);
    QVERIFY2(noInput.err.startsWith(
                 QStringLiteral("Soubor %1 nelze číst: ").arg(m_dir->filePath("missing.jsonl"))),
             qPrintable(noInput.err));
    const Result noFolder = run({"batch", "-o", m_dir->filePath("no/out.jsonl")}, input);
    QCOMPARE(noFolder.code, 3);
    QVERIFY(noFolder.err.startsWith(
        QStringLiteral("Soubor %1 nelze zapsat: ").arg(m_dir->filePath("no/out.jsonl"))));

    // Writing to /dev/full always fails on Linux, so the run must end with 3 and a write error.
    const Result full = run({"batch", "-o", "/dev/full"}, input);
    QCOMPARE(full.code, 3);
    QVERIFY2(full.err.startsWith(QStringLiteral("Soubor /dev/full nelze zapsat: ")), qPrintable(full.err));

    // A disk that fills up: exit 3 and the previous file left whole.
    const QString target = writeFile(QStringLiteral("r.jsonl"), "the previous answers\n");
    // Starts from a target file that already has content, which must be left unchanged.
    const int code = test::withDiskFullAfter(1024, [&] { return run({"batch", "-o", target}, input).code; });
    QCOMPARE(code, 3);
    QFile previous(target);
    QVERIFY(previous.open(QIODevice::ReadOnly));
    QCOMPARE(previous.readAll(), QByteArray("the previous answers\n"));
}

void TestBatch::answersEachLineOfAPipe() {
    // A program that writes a line and waits for its answer gets it at once.
    QProcess p;
    // Uses a missing ini, so no database is needed for inline materials.
    p.start(QStringLiteral(PROLIS_CALC_PATH), {"batch", "--ini", m_dir->filePath("none.ini")});
    QVERIFY(p.waitForStarted(10000));
    for (int i = 0; i < 3; ++i) {
        QByteArray line = lineFor(Backward, WorkedMaterial);
        line.replace(QByteArray("\"id\":\"") + Backward.join(' ').toUtf8() + '"',
                     "\"id\":" + QByteArray::number(i));
        p.write(line + '\n');
        QByteArray answer;
        // Waits for each answer before writing the next line. This only passes if every answer is
        // written and flushed as its line is handled, not when input ends.
        while (!answer.endsWith('\n') && p.waitForReadyRead(10000))
            answer += p.readAll();
        QCOMPARE(answer.count('\n'), 1);
        QCOMPARE(answerOf(answer.chopped(1)).id.toInt(), i);
        QCOMPARE(answerOf(answer.chopped(1)).exit, 0);
    }
    // Closing the write channel ends the input; the program must then exit 0 with nothing on its
    // error stream.
    p.closeWriteChannel();
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitCode(), 0);
    QCOMPARE(p.readAllStandardError(), QByteArray());
}

// Generates main() without a GUI application object. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestBatch)
#include "test_batch.moc"
