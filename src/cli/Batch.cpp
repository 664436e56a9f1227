/*
 * Answers batch requests, one JSON object per line, with one JSON answer line each.
 * BatchRunner::answer runs prepare, which parses and checks the line into a Job and fetches its
 * material, then complete, which runs the chosen calculator and writes the answer. Last comes
 * keep, which stores a successful calculation per process when keeping is on. Materials are cached
 * by their text and, for database ones, by name or id with temperature. A short recent list lets
 * the parser take a repeated material text as read. project later orders the kept calculations per
 * process, and keeping refuses them once a process went past project::MaxEntries.
 */
#include "Batch.h"

#include "core/FileIo.h"
#include "core/HistoryOrder.h"
#include "domain/DataJson.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>

namespace prolis::cli {

namespace {

// Converts a UTF-8 key view into a QString for use in refusal messages.
QString keyText(std::string_view key) {
    return QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()));
}

// The members of an object by name: each at most once, none unknown.
struct Members {
    // found[i] points at the member whose key equals names[i], or is null when the line lacks it;
    // only the first Max names are matched.
    static constexpr size_t Max = 16;
    std::array<const json::Node*, Max> found{};
};

// A line that is not a request: exit 64 with the reason.
template <class Names>
Outcome<Members> membersOf(const json::Document& doc, const json::Node& object, const Names& names,
                           const QString& unknown) {
    Members members;
    std::optional<Refusal> refused;
    const size_t n = std::min<size_t>(Members::Max, static_cast<size_t>(names.size()));
    doc.forEach(object, [&](const json::Node& m) {
        if (refused) return;
        std::string decoded;
        if (m.keyEscaped) decoded = json::Document::keyOf(m).toStdString();
        const std::string_view key = m.keyEscaped ? std::string_view(decoded) : m.key;
        for (size_t i = 0; i < n; ++i) {
            // An empty key never matches a name, so it is refused as unknown.
            if (key == names[i] && !key.empty()) {
                if (members.found[i])
                    refused = misused(QStringLiteral("Klíč \"%1\" je zadán vícekrát.").arg(keyText(key)));
                members.found[i] = &m;
                return;
            }
        }
        // The unknown message gets the decoded key in its %1.
        refused = misused(unknown.arg(json::Document::keyOf(m)));
    });
    if (refused) return *refused;
    return members;
}

// A JSON integer written without fraction or exponent, within int.
bool integerOf(const json::Node& n, int& value) {
    // Accepts only an optional minus and digits, so "1.0" and "1e2" are refused. The loop stops
    // once v exceeds INT_MAX, which keeps v within long long. For example, "-2147483648" reaches
    // 2147483648 on its last digit, is negated to INT_MIN and is accepted. "2147483648" fails the
    // range check below.
    if (n.kind != json::Node::Number) return false;
    const std::string_view t = n.text;
    const bool negative = t.front() == '-';
    long long v = 0;
    for (size_t i = negative ? 1 : 0; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9' || v > INT_MAX) return false;
        v = 10 * v + (t[i] - '0');
    }
    if (negative) v = -v;
    if (v < INT_MIN || v > INT_MAX) return false;
    value = static_cast<int>(v);
    return true;
}

// The value echoed as "id": the input's JSON on one line.
void writeCompact(const json::Document& doc, const json::Node& n, QByteArray& out) {
    // Strings and object keys are copied with their escapes exactly as written, and numbers and
    // literals keep their text. The echo is therefore the input with its whitespace dropped.
    switch (n.kind) {
    case json::Node::String:
        out += '"';
        out.append(n.text.data(), static_cast<qsizetype>(n.text.size()));
        out += '"';
        break;
    case json::Node::Array:
    case json::Node::Object: {
        const bool object = n.kind == json::Node::Object;
        out += object ? '{' : '[';
        bool first = true;
        doc.forEach(n, [&](const json::Node& c) {
            if (!first) out += ',';
            first = false;
            if (object) {
                out += '"';
                out.append(c.key.data(), static_cast<qsizetype>(c.key.size()));
                out += "\":";
            }
            writeCompact(doc, c, out);
        });
        out += object ? '}' : ']';
        break;
    }
    default:
        out.append(n.text.data(), static_cast<qsizetype>(n.text.size()));
    }
}

// Whether the echo of an id is JSON that a strict reader takes: the line's
// reader keeps a number's text as written, and 1e999 is no double; a string
// must decode to whole characters (no lone half of a surrogate pair).
bool strictJson(const json::Document& doc, const json::Node& n) {
    switch (n.kind) {
    case json::Node::String:
        return n.text.find('\\') == std::string_view::npos || json::Document::stringOf(n).isValidUtf16();
    case json::Node::Number: {
        double v = 0;
        // from_chars must consume the whole text and give a finite value. "1e999" reports out of
        // range and fails.
        const auto r = std::from_chars(n.text.data(), n.text.data() + n.text.size(), v);
        return r.ec == std::errc() && r.ptr == n.text.data() + n.text.size() && std::isfinite(v);
    }
    case json::Node::Object:
    case json::Node::Array: {
        bool ok = true;
        doc.forEach(n, [&](const json::Node& child) {
            // Object keys with escapes are checked the same way. Once ok is false, the remaining
            // children are not examined.
            ok = ok && strictJson(doc, child) &&
                 (n.kind != json::Node::Object || child.key.find('\\') == std::string_view::npos ||
                  json::Document::keyOf(child).isValidUtf16());
        });
        return ok;
    }
    default:
        return true;
    }
}

// The keys every request may have, in this order; then each process's own.
constexpr std::array<std::string_view, 6> CommonKeys{"id",       "command", "material",
                                                     "equation", "fields",  "yes"};
// Indexes into Members::found follow CommonKeys. ProcessKeys is the index of the first choice key
// that the constructor appends.
enum RequestKey { Id, CommandKey, MaterialKey, EquationKey, FieldsKey, YesKey, ProcessKeys };

// The field texts of a command that stand in the line's "fields", in the
// order of the command's fields.
Checked fieldTexts(const json::Document& doc, const json::Node* fields, const Calculator& calculator,
                   std::array<QString, MaxFields>& texts) {
    // Cleared first, so a field the line leaves out is an empty text rather than one from an
    // earlier request.
    for (QString& t : texts)
        t.clear();
    // A line without "fields" is not refused; every field stays empty.
    if (!fields) return Done{};
    if (fields->kind != json::Node::Object)
        return misused(QStringLiteral("Klíč \"fields\" musí být objekt."));
    const QList<std::string_view>& names = calculator.fields();
    const Outcome<Members> m = membersOf(
        doc, *fields, names,
        QStringLiteral("Pole \"%1\" příkaz \"%2\" nezná.").replace(QLatin1String("%2"), calculator.key()));
    if (!m) return m.refusal();
    // Fields past MaxFields are never read.
    for (qsizetype i = 0; i < names.size() && i < MaxFields; ++i) {
        const json::Node* found = m->found[static_cast<size_t>(i)];
        if (!found) continue;
        // Every field value must be a JSON string, so {"D0": 50} is refused.
        if (found->kind != json::Node::String)
            return misused(QStringLiteral("Pole \"%1\" musí být text.").arg(keyText(names[i])));
        texts[static_cast<size_t>(i)] = json::Document::stringOf(*found);
    }
    return Done{};
}

// "\"forward\" nebo \"backward\"": the commands, quoted.
QString quotedKeys(const QStringList& keys) {
    // Examples: ["a","b"] gives "\"a\" nebo \"b\"", three keys give "\"a\", \"b\" nebo \"c\"", one
    // key is only quoted, and none gives an empty text.
    QStringList quoted;
    for (const QString& k : keys)
        quoted << QLatin1Char('"') + k + QLatin1Char('"');
    if (quoted.size() < 2) return quoted.join(QString());
    const QString last = quoted.takeLast();
    return quoted.join(QStringLiteral(", ")) + QStringLiteral(" nebo ") + last;
}

} // namespace

// data is shared with the jobs and kept calculations that use it. A set failure is cached like
// data, so every line with the same material text gets the same refusal.
struct BatchRunner::Material {
    SharedData data;
    std::optional<Refusal> failure;
};

// m_requestKeys holds the common keys, then each calculator's choice keys, each listed once even
// when several calculators share it. m_kept and m_temperatures have one slot per calculator, in
// calculators() order.
BatchRunner::BatchRunner(MaterialDatabase& db, bool keep)
    : m_db(db), m_requestKeys(CommonKeys.begin(), CommonKeys.end()), m_keep(keep),
      m_kept(static_cast<size_t>(calculators().size())),
      m_temperatures(static_cast<size_t>(calculators().size())) {
    for (const Calculator* c : calculators())
        m_commands.push_back(c->key().toStdString());
    for (const Calculator* c : calculators())
        for (const Calculator::Choice& choice : c->choices())
            if (std::find(m_requestKeys.begin(), m_requestKeys.end(), choice.key) == m_requestKeys.end())
                m_requestKeys.push_back(choice.key);
    // A line that repeats the text of a recent material is not read again.
    m_doc.knownValues("material", [this](std::string_view rest) -> size_t {
        for (size_t i = 0; i < m_recent.size(); ++i) {
            const std::string_view text = m_recent[i].first;
            if (rest.substr(0, text.size()) != text) continue;
            m_knownMaterial = m_recent[i].second;
            // Moves the hit to the front and shifts the entries before it back by one, so the list
            // stays most recent first.
            std::rotate(m_recent.begin(), m_recent.begin() + static_cast<std::ptrdiff_t>(i),
                        m_recent.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            return text.size();
        }
        return 0;
    });
}
BatchRunner::~BatchRunner() = default;

// The material of a line: inline (the material-file object) or from the
// database; a failure to get it ends that line's calculation.
Outcome<std::shared_ptr<const BatchRunner::Material>> BatchRunner::material(const json::Node* node) {
    // One empty Data with no failure is made once and shared by every line that lacks "material".
    if (!node) {
        // No material counts as none chosen: the first check refuses.
        if (!m_noMaterial)
            m_noMaterial = std::make_shared<const Material>(Material{std::make_shared<const Data>(), {}});
        return m_noMaterial;
    }
    // Set by the knownValues callback while this line was parsed.
    if (node->known) return m_knownMaterial; // its text was read before
    if (node->kind != json::Node::Object)
        return misused(QStringLiteral("Klíč \"material\" musí být objekt."));
    const json::Node* name = m_doc.member(*node, "name");
    const json::Node* id = m_doc.member(*node, "id");
    std::optional<MaterialBy> by;
    int temperature = 0;
    QString key;
    // Naming by "name" or "id" allows only name, id and temperature, requires an integer
    // temperature, and forbids both names together. Any other object is read as an inline
    // material.
    if (name || id) {
        static constexpr std::array<std::string_view, 3> keys{"name", "id", "temperature"};
        const Outcome<Members> m =
            membersOf(m_doc, *node, keys,
                      QStringLiteral("Materiál z databáze se zadává klíči \"name\" nebo "
                                     "\"id\" a \"temperature\", klíč \"%1\" k nim nepatří."));
        if (!m) return m.refusal();
        if (name && id)
            return misused(QStringLiteral("Materiál se zadává buď klíčem \"name\", nebo \"id\"."));
        if (name && name->kind != json::Node::String)
            return misused(QStringLiteral("Klíč \"name\" musí být text."));
        int number = 0;
        if (id && !integerOf(*id, number)) return misused(QStringLiteral("Klíč \"id\" musí být celé číslo."));
        // found[2] is "temperature".
        if (!m->found[2] || !integerOf(*m->found[2], temperature))
            return misused(QStringLiteral("Klíč \"temperature\" musí být celé číslo."));
        by = name ? MaterialBy::Name : MaterialBy::Id;
        key = name ? json::Document::stringOf(*name) : QString::number(number);
    }
    // Materials are kept by their text (a line with the same text does not
    // read it again), those of the database also by what names them; a run
    // of very many distinct materials starts afresh (jobs still waiting keep
    // theirs).
    if (m_byText.size() >= 4096) {
        m_recent.clear();
        m_byText.clear();
        m_byName.clear();
    }
    const std::string_view text = node->text;
    const auto remember = [this](const auto& it) -> Outcome<std::shared_ptr<const Material>> {
        // The recent list holds at most 16 entries; the oldest is dropped first.
        if (m_recent.size() == 16) m_recent.pop_back();
        m_recent.insert(m_recent.begin(), {std::string_view(it->first), it->second});
        return it->second;
    };
    // A text seen before reuses its entry, a cached failure included.
    if (const auto it = m_byText.find(text); it != m_byText.end()) return remember(it);
    std::shared_ptr<const Material> entry;
    std::string nameKey;
    if (by) {
        // (Appended piece by piece: GCC 12 warns of an overlap that "literal
        // + string" at -O3 cannot have.)
        nameKey.push_back(*by == MaterialBy::Name ? 'n' : 'i');
        nameKey += std::to_string(temperature);
        nameKey += ':';
        nameKey += key.toStdString();
        if (const auto it = m_byName.find(nameKey); it != m_byName.end()) entry = it->second;
    }
    if (!entry) {
        auto loaded = std::make_shared<Material>();
        if (by) {
            Outcome<Data> d = m_db.load(key, temperature, *by);
            // The settings or the server: not kept, a later line asks again
            // (and connects again when the server went away).
            if (!d && exitCodeOf(d.kind()) == ExitDatabaseOrFile) {
                loaded->failure = d.refusal();
                return std::shared_ptr<const Material>(std::move(loaded));
            }
            if (d)
                loaded->data = std::make_shared<const Data>(std::move(d).value());
            else
                loaded->failure = d.refusal();
        } else {
            // A throw while reading an inline material becomes a failure cached under its text.
            try {
                // Read once, with the line.
                loaded->data =
                    std::make_shared<const Data>(dataFromJson(m_doc, *node, QStringLiteral("material")));
            } catch (const std::exception& e) {
                loaded->failure = refusalOf(e);
            }
        }
        entry = std::move(loaded);
        // Only database materials are also found by name or id.
        if (by) m_byName.emplace(nameKey, entry);
    }
    // The text is known to be absent here, so emplace inserts it and its iterator feeds remember.
    return remember(m_byText.emplace(std::string(text), entry).first);
}

namespace {
// An answer line: {"id":…,"exit":…,"result":…,"message":…} and its line break;
// `result` writes the result object (or nothing: null).
void writeAnswer(QByteArray& out, QByteArrayView id, int code, const std::function<void(JsonWriter&)>& result,
                 const QString& message) {
    {
        JsonWriter w(out, false);
        w.beginObject();
        w.key(QLatin1StringView("id"));
        // The id is written raw: it is already compact JSON from writeCompact, or null.
        w.raw(id);
        w.key(QLatin1StringView("exit"));
        w.integer(code);
        w.key(QLatin1StringView("result"));
        // Exactly one of result and message is non-null: a result writer means success, otherwise
        // the message carries the refusal.
        if (result)
            result(w);
        else
            w.null();
        w.key(QLatin1StringView("message"));
        if (result)
            w.null();
        else
            w.string(message);
        w.endObject();
    }
    out += '\n';
}
} // namespace

void BatchRunner::answerTooLong(QByteArray& out) {
    // A line too long to read has no id, so the answer echoes null with the usage exit code.
    writeAnswer(out, "null", ExitUsage, {}, MsgLineTooLong);
}

void BatchRunner::answer(std::string_view line, QByteArray& out) {
    Job job;
    // The three steps run in this order. complete is const and writes only into the job; keep is
    // the one step that changes the kept calculations.
    prepare(line, job);
    complete(job);
    keep(job);
    out += job.answer;
}

void BatchRunner::prepare(std::string_view line, Job& job) {
    // Every field a line could leave behind is reset, so a reused Job carries nothing from the
    // previous line.
    job.id = "null";
    job.refused = false;
    job.material.reset();
    job.kept.reset();
    Checked read;
    // Exceptions while reading become refusals like any other, and the id read so far is still
    // echoed.
    try {
        read = readRequest(line, job);
    } catch (const std::exception& e) {
        read = refusalOf(e);
    }
    if (!read) {
        job.refused = true;
        job.code = exitCodeOf(read.kind());
        job.message = read.text();
        // Drops a material fetched before the refusal, for example one whose cached failure
        // refused the line.
        job.material.reset();
    }
}

Checked BatchRunner::readRequest(std::string_view line, Job& job) {
    // A line of only spaces, tabs or carriage returns is refused.
    if (line.find_first_not_of(" \t\r") == std::string_view::npos)
        return misused(QStringLiteral("Řádek je prázdný."));
    if (const Checked parsed = m_doc.parse(line); !parsed)
        return misused(QStringLiteral("Řádek není platný JSON: %1.").arg(parsed.text()));
    const json::Node& root = m_doc.root();
    if (root.kind != json::Node::Object) return misused(QStringLiteral("Řádek musí být objekt JSON."));
    // The id is echoed even when the rest is wrong, when it can be.
    if (const json::Node* idNode = m_doc.member(root, "id")) {
        QByteArray text;
        writeCompact(m_doc, *idNode, text);
        // The id is echoed only if a strict reader would accept it; otherwise job.id stays null.
        if (!strictJson(m_doc, *idNode))
            return misused(QStringLiteral("Klíč \"id\" nelze vrátit jako platný JSON (číslo mimo rozsah nebo "
                                          "osamocená polovina znaku?)."));
        job.id = std::move(text);
    }
    const Outcome<Members> members =
        membersOf(m_doc, root, m_requestKeys, QStringLiteral("Neznámý klíč \"%1\"."));
    if (!members) return members.refusal();
    const Members& m = *members;

    const QList<const Calculator*>& all = calculators();
    const json::Node* command = m.found[CommandKey];
    // The command is compared with its raw text, so a command written with escapes matches none.
    job.process = -1;
    if (command && command->kind == json::Node::String)
        for (size_t i = 0; i < m_commands.size(); ++i)
            if (command->text == m_commands[i]) job.process = int(i);
    if (job.process < 0) {
        QStringList keys;
        for (const Calculator* c : all)
            keys << c->key();
        return misused(QStringLiteral("Klíč \"command\" musí být %1.").arg(quotedKeys(keys)));
    }
    const Calculator& calculator = *all[job.process];
    Request& request = job.request;

    // Equation, choices and yes are reset to their defaults before the line sets them.
    request.equation = EquationKind::None;
    if (const json::Node* e = m.found[EquationKey]) {
        int k = -1;
        // The equation must be an integer from EquationLow to EquationHigh.
        if (!integerOf(*e, k) || k < EquationLow || k > EquationHigh)
            return misused(QStringLiteral("Klíč \"equation\" musí být 0, 1, 2 nebo 3."));
        request.equation = static_cast<EquationKind>(k);
    }
    // The process's own whole numbers (the die); one of another process
    // does not belong.
    request.choices.fill(-1);
    // A choice key of another process is refused, with the names of its owners. A value must be an
    // integer within the choice's low and high, else the choice's own refusal is used. It is
    // stored at the choice's index in this calculator's list.
    for (size_t key = ProcessKeys; key < m_requestKeys.size(); ++key) {
        const json::Node* node = m.found[key];
        if (!node) continue;
        const QList<Calculator::Choice>& choices = calculator.choices();
        const auto own = std::find_if(choices.begin(), choices.end(), [&](const Calculator::Choice& c) {
            return c.key == m_requestKeys[key];
        });
        if (own == choices.end()) {
            QStringList owners;
            for (const Calculator* c : all)
                for (const Calculator::Choice& choice : c->choices())
                    if (choice.key == m_requestKeys[key]) owners << c->key();
            return misused(QStringLiteral("Klíč \"%1\" patří jen k příkazu %2.")
                               .arg(keyText(m_requestKeys[key]), quotedKeys(owners)));
        }
        int k = -1;
        if (!integerOf(*node, k) || k < own->low || k > own->high) return misused(own->refusal);
        request.choices[static_cast<size_t>(own - choices.begin())] = k;
    }
    request.yes = false;
    if (const json::Node* y = m.found[YesKey]) {
        if (y->kind != json::Node::True && y->kind != json::Node::False)
            return misused(QStringLiteral("Klíč \"yes\" musí být true nebo false."));
        request.yes = y->kind == json::Node::True;
    }
    if (const Checked fields = fieldTexts(m_doc, m.found[FieldsKey], calculator, request.texts); !fields)
        return fields;
    // The material comes last, so a malformed request never reaches the database.
    const Outcome<std::shared_ptr<const Material>> material = this->material(m.found[MaterialKey]);
    if (!material) return material.refusal();
    job.material = *material;
    if (job.material->failure) return *job.material->failure;
    return Done{};
}

void BatchRunner::complete(Job& job) const {
    job.answer.resize(0);
    if (job.refused) {
        writeAnswer(job.answer, job.id, job.code, {}, job.message);
        return;
    }
    const Calculator& calculator = *calculators()[job.process];
    // Holds a placeholder until calculate or a caught exception replaces it.
    Outcome<std::unique_ptr<Result>> made = refusal(Refusal::Failed, QString());
    try {
        made = calculator.calculate(*job.material->data, job.request);
        if (made) {
            const Result& result = **made;
            writeAnswer(job.answer, job.id, ExitOk, [&](JsonWriter& w) { result.write(w); }, {});
            // The kept calculation gets the shared material data and the result's temperature,
            // which later orders it.
            if (m_keep) {
                job.kept = result.calculation();
                job.kept->material = job.material->data;
                job.temperature = result.temperature();
            }
            return;
        }
    } catch (const std::exception& e) {
        made = refusalOf(e);
    }
    // Cleared again, since a throw while writing the result may have left part of an answer.
    job.answer.resize(0);
    writeAnswer(job.answer, job.id, exitCodeOf(made.kind()), {}, made.text());
}

void BatchRunner::keep(Job& job) {
    if (!m_keep || !job.kept) return;
    const size_t i = static_cast<size_t>(job.process);
    // More than one file holds: nothing more is kept, and what was goes
    // (the memory of a long batch stays bounded); the file is refused.
    if (m_kept[i].size() == project::MaxEntries) {
        QList<qsizetype> counts;
        for (size_t k = 0; k < m_kept.size(); ++k)
            counts << m_kept[k].size() + (k == i ? 1 : 0);
        m_overflow = counts;
        m_keep = false;
        for (auto& list : m_kept)
            list = {};
        for (auto& list : m_temperatures)
            list = {};
        job.kept.reset();
        return;
    }
    m_temperatures[i].append(job.temperature);
    m_kept[i].append(std::move(*job.kept));
    job.kept.reset();
}

Checked BatchRunner::keeping(const QList<proc::Unit*>& units) const {
    // After an overflow, the recorded counts go to project::fits with the units, which gives the
    // refusal.
    if (m_overflow) return project::fits(*m_overflow, 0, units);
    return Done{};
}

project::Project BatchRunner::project(const QList<proc::Unit*>& units) const {
    // Each process in the order its history would have after every
    // calculation was added to it in turn.
    project::Project p;
    for (const proc::Unit* u : units)
        p.at(u->key());
    const QList<const Calculator*>& all = calculators();
    for (size_t i = 0; i < m_kept.size(); ++i) {
        QList<proc::Calculation>& list = p.at(all[qsizetype(i)]->key());
        list.reserve(m_kept[i].size());
        // insertedOrder turns the temperatures into the indices of the order a history would have,
        // and the kept calculations are appended in that order.
        for (int k : order::insertedOrder(m_temperatures[i]))
            list.append(m_kept[i][k]);
    }
    return p;
}

} // namespace prolis::cli
