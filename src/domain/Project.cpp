/*
 * Reads and writes project files and moves calculations between the process units and a Project,
 * which is a list of process keys, each with its calculations. Writing produces a JSON object
 * tagged "format": "prolis-project" with the number Version. It holds a "materials" array with
 * each distinct material once, and then, under "processes", each unit's calculations: every part
 * as an object of field texts, the computed numbers, and an index into the materials. Reading
 * accepts versions 1 and 2 and checks every field text against its FieldRule. It stops at the
 * first problem with a Czech message that names the source. fits checks the limits on entry count
 * and file size.
 */
#include "Project.h"

#include "DataFields.h"
#include "DataJson.h"
#include "core/Errors.h"
#include "core/FileIo.h"
#include "core/JsonReader.h"
#include "core/JsonWriter.h"
#include "core/NumberText.h"

#include <QHash>
#include <QSet>
#include <charconv>
#include <cmath>
#include <cstring>

namespace prolis::project {

// Returns a copy of the list for the key, or an empty list when no entry has that key; the search
// is linear over the pairs.
QList<proc::Calculation> Project::of(QStringView key) const {
    for (const auto& [k, list] : processes)
        if (k == key) return list;
    return {};
}

// A missing key gets an empty entry appended at the end. The reference returned points into
// processes, so a later append can move that entry.
QList<proc::Calculation>& Project::at(const QString& key) {
    for (auto& [k, list] : processes)
        if (k == key) return list;
    processes.append({key, {}});
    return processes.last().second;
}

// True also when there are no entries at all; an entry with no calculations counts as empty.
bool Project::isEmpty() const {
    for (const auto& entry : processes)
        if (!entry.second.isEmpty()) return false;
    return true;
}

// Counts are checked before bytes, so a file over both limits is refused for its count. The
// message gives the limit once per unit, in the order of units.
Checked fits(const QList<qsizetype>& counts, qint64 bytes, const QList<proc::Unit*>& units) {
    if (std::any_of(counts.begin(), counts.end(), [](qsizetype n) { return n > MaxEntries; })) {
        // "50 000 dopředných a 50 000 zpětných výpočtů"
        QStringList each;
        for (const proc::Unit* u : units)
            each << QStringLiteral("50 000 %1").arg(u->genitive());
        // With genitives x, y and z, last takes z and each keeps x and y, giving "50 000 x, 50 000
        // y a 50 000 z". One unit gives its phrase alone, and no units give an empty text.
        const QString last = each.isEmpty() ? QString() : each.takeLast();
        const QString all =
            each.isEmpty() ? last : each.join(QStringLiteral(", ")) + QStringLiteral(" a ") + last;
        return refusal(Refusal::TooLarge,
                       QStringLiteral("Soubor výpočtů pojme nejvýše %1 výpočtů.").arg(all));
    }
    if (bytes > MaxProjectFileSize)
        return refusal(Refusal::TooLarge, QStringLiteral("Soubor výpočtů pojme nejvýše 256 MiB."));
    return Done{};
}

// Counts follow the order of p.processes, not the units. Only their values matter to the check.
Checked fits(const Project& p, qint64 bytes, const QList<proc::Unit*>& units) {
    QList<qsizetype> counts;
    for (const auto& entry : p.processes)
        counts << entry.second.size();
    return fits(counts, bytes, units);
}

namespace {

Refusal invalid(const QString& why) {
    return refusal(Refusal::Invalid, why);
}

// A text shown in a refusal: short, control characters as \uXXXX.
QString shown(const QString& text) {
    QString out;
    for (QChar c : text.left(40))
        out += c.unicode() < 0x20 || c.unicode() == 0x7F
                   ? QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'))
                   : QString(c);
    return out;
}

// The first half of a surrogate pair without its other half, as 4 hex digits.
QString loneSurrogate(const QString& text) {
    // A high surrogate followed by a low one is skipped as a pair. The first surrogate found
    // outside such a pair is returned, whether it is high or low, for example a high surrogate at
    // the very end.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate()) return QStringLiteral("%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    return {};
}

// Whatever numberFromText accepts, only a finite value counts, so texts that parse to infinity or
// NaN are refused.
bool isNumber(const QString& text) {
    const Outcome<double> v = numberFromText(text);
    return v && std::isfinite(*v);
}

// Why a field's text is not one Prolis writes there; empty when it is.
QString fieldProblem(const proc::FieldRule& rule, const QString& text) {
    using proc::Holds;
    const QString unit = QString::fromUtf8(rule.unit);
    switch (rule.holds) {
    case Holds::Name: // whatever the database holds
        return {};
    case Holds::Degrees: {
        // The text must also equal the canonical form of its value, so "+5" or "05" is refused
        // because QString::number(5) gives "5". The range is that of a 16-bit signed integer.
        const Outcome<int> t = integerFromText(text);
        if (t && *t >= -32768 && *t <= 32767 && text == QString::number(*t)) return {};
        return QStringLiteral("není celé číslo stupňů −32768 až 32767");
    }
    case Holds::OneOf:
        // The match is exact. An empty text passes only when allowed contains the empty text.
        return rule.allowed.contains(text) ? QString() : QString::fromUtf8(rule.notAllowed);
    case Holds::Number:
    case Holds::Typed: {
        // Number accepts an empty text in every case. Typed accepts it only with mayBeEmpty.
        if (text.isEmpty() && (rule.holds == Holds::Number || rule.mayBeEmpty)) return {}; // not computed
        // With unit " mm", "12.5 mm" leaves the number "12.5". An empty unit matches every text,
        // and the unit is trimmed in the message.
        if (!text.endsWith(unit)) return QStringLiteral("nekončí jednotkou „%1“").arg(unit.trimmed());
        const QString number = text.left(text.size() - unit.size());
        // Here a text that is only the unit passes, which differs from the whole text being empty,
        // handled above.
        if (number.isEmpty() && rule.mayBeEmpty) return {}; // an angle the die does not use
        if (!isNumber(number))
            return unit.isEmpty() ? QStringLiteral("není číslo")
                                  : QStringLiteral("není číslo s jednotkou „%1“").arg(unit.trimmed());
        return {};
    }
    }
    // Reached only for a Holds value outside the enum.
    return {};
}

// The texts of one part: an object of its field names, each once and every
// one there, each a text Prolis writes there.
Outcome<QStringList> readTexts(const json::Document& doc, const json::Node& object,
                               const proc::PartTable& table, const QString& where) {
    // texts and seen are indexed by the field's position in the table, so the result keeps the
    // table order whatever the order of the keys in the file.
    if (object.kind != json::Node::Object) return invalid(QStringLiteral("%1 musí být objekt.").arg(where));
    const qsizetype n = table.fields.size();
    QStringList texts(n);
    QList<bool> seen(n, false);
    const Checked read = doc.forEachChecked(object, [&](const json::Node& m) -> Checked {
        const QString key = json::Document::keyOf(m);
        qsizetype i = 0;
        while (i < n && key != QLatin1String(table.fields[i].name))
            ++i;
        if (i == n) return invalid(QStringLiteral("%1: neznámé pole „%2“.").arg(where, key.left(40)));
        // A key met twice in the object is refused instead of being overwritten.
        if (seen[i]) return invalid(QStringLiteral("%1: pole „%2“ je zadáno vícekrát.").arg(where, key));
        if (m.kind != json::Node::String)
            return invalid(QStringLiteral("%1: pole „%2“ musí být text.").arg(where, key));
        seen[i] = true;
        texts[i] = json::Document::stringOf(m);
        // A lone half of a surrogate pair is no character: it would come
        // back as U+FFFD and the file would not be what was read.
        if (!texts[i].isValidUtf16())
            return invalid(QStringLiteral("%1: pole „%2“ obsahuje osamocenou polovinu znaku (\\u%3).")
                               .arg(where, key, loneSurrogate(texts[i])));
        // The message shows at most 40 characters of the text, with control characters escaped.
        if (const QString problem = fieldProblem(table.fields[i], texts[i]); !problem.isEmpty())
            return invalid(
                QStringLiteral("%1: pole „%2“ %3 (je zde „%4“).").arg(where, key, problem, shown(texts[i])));
        return Done{};
    });
    if (!read) return read.refusal();
    // Once every member has passed, the first absent field in table order is named.
    for (qsizetype i = 0; i < n; ++i)
        if (!seen[i])
            return invalid(
                QStringLiteral("%1: chybí pole „%2“.").arg(where, QLatin1String(table.fields[i].name)));
    return texts;
}

// A calculation's parts: version 1 gives a process of one part that part's
// object alone; otherwise an object of the parts by their keys (and, in
// version 2, "numbers" and "material").
struct Members {
    // One slot per part, in the order of unit.parts(). Each slot stays null until its key is met.
    QList<const json::Node*> parts;
    const json::Node* numbers = nullptr;
    const json::Node* material = nullptr;
};

Outcome<Members> membersOf(const json::Document& doc, const json::Node& item, const proc::Unit& unit,
                           int version, const QString& where) {
    const QList<proc::PartTable>& tables = unit.parts();
    Members m;
    m.parts.fill(nullptr, tables.size());
    // A version 1 calculation of a one-part process is that part's object itself, with no numbers
    // and no material.
    if (version == 1 && tables.size() == 1) {
        m.parts[0] = &item;
        return m;
    }
    if (item.kind != json::Node::Object) return invalid(QStringLiteral("%1 musí být objekt.").arg(where));
    const Checked read = doc.forEachChecked(item, [&](const json::Node& part) -> Checked {
        const QString k = json::Document::keyOf(part);
        const json::Node** slot = nullptr;
        // There is no break; if two tables shared a key, the later one would take it.
        for (qsizetype i = 0; i < tables.size(); ++i)
            if (k == QLatin1String(tables[i].key)) slot = &m.parts[i];
        // "numbers" and "material" are known only from version 2, so in version 1 they fall to the
        // refusal below as unknown keys.
        if (version >= 2 && k == u"numbers") slot = &m.numbers;
        if (version >= 2 && k == u"material") slot = &m.material;
        // An unknown key and a key already filled are refused with the same text.
        if (!slot || *slot)
            return invalid(QStringLiteral("%1: neznámý nebo opakovaný klíč „%2“.").arg(where, k.left(40)));
        *slot = &part;
        return Done{};
    });
    if (!read) return read.refusal();
    QStringList keys;
    for (const proc::PartTable& t : tables)
        keys << QStringLiteral("„%1“").arg(QLatin1String(t.key));
    // Any missing part is reported with every part key, for example „a“ nebo „b“.
    for (const json::Node* p : m.parts)
        if (!p)
            return invalid(QStringLiteral("%1: chybí %2.").arg(where, keys.join(QStringLiteral(" nebo "))));
    return m;
}

Outcome<QList<std::optional<double>>> readNumbers(const json::Document& doc, const json::Node* object,
                                                  const proc::Unit& unit, const QString& where) {
    // Every number starts as none. Without a "numbers" object, as in version 1 files, all stay
    // none.
    const QList<const char*> names = unit.numberNames();
    QList<std::optional<double>> numbers(names.size());
    if (!object) return numbers;
    if (object->kind != json::Node::Object)
        return invalid(QStringLiteral("%1: „numbers“ musí být objekt.").arg(where));
    const Checked read = doc.forEachChecked(*object, [&](const json::Node& m) -> Checked {
        const QString key = json::Document::keyOf(m);
        const qsizetype i =
            std::find_if(names.begin(), names.end(), [&](const char* n) { return key == QLatin1String(n); }) -
            names.begin();
        if (i == names.size())
            return invalid(QStringLiteral("%1: neznámé číslo „%2“.").arg(where, key.left(40)));
        if (numbers[i]) return invalid(QStringLiteral("%1: číslo „%2“ je zadáno vícekrát.").arg(where, key));
        double v = 0;
        // Parsed from the raw text of the JSON value. A value beyond the range of double, such as
        // 1e400, gives result_out_of_range and is refused.
        const auto r = std::from_chars(m.text.data(), m.text.data() + m.text.size(), v);
        if (m.kind != json::Node::Number || r.ec != std::errc() || !std::isfinite(v))
            return invalid(QStringLiteral("%1: „%2“ nemá číselnou hodnotu.").arg(where, key));
        numbers[i] = v;
        return Done{};
    });
    if (!read) return read.refusal();
    return numbers;
}

// The key of a material for the table of materials (equal records, one key).
QByteArray materialKey(const Data& d) {
    // The name in UTF-8, a NUL, then the raw bytes of each numeric field and of teplo. Equal keys
    // need bit-identical numbers, so 0.0 and −0.0 give different keys.
    QByteArray key = d.nazev.toUtf8();
    key.append('\0');
    for (const DataField& f : dataFields())
        if (f.kind == FieldKind::Number) {
            const double v = f.of(d);
            key.append(reinterpret_cast<const char*>(&v), sizeof v);
        }
    key.append(reinterpret_cast<const char*>(&d.teplo), sizeof d.teplo);
    return key;
}

} // namespace

QByteArray projectJson(const Project& p, const QList<proc::Unit*>& units, Layout layout) {
    QByteArray out;
    appendProjectJson(p, units, out, layout);
    return out;
}

void appendProjectJson(const Project& p, const QList<proc::Unit*>& units, QByteArray& out, Layout layout) {
    // Each material once, in the order first used: calculations that share
    // a record are looked up by it, equal records of their own by content.
    QList<const Data*> materials;
    QHash<QByteArray, int> byContent;
    QHash<const Data*, int> index;
    for (const auto& [key, list] : p.processes)
        for (const proc::Calculation& c : list)
            if (c.material && !index.contains(c.material.get())) {
                const QByteArray k = materialKey(*c.material);
                auto it = byContent.constFind(k);
                if (it == byContent.cend()) {
                    it = byContent.insert(k, int(materials.size()));
                    materials << c.material.get();
                }
                index.insert(c.material.get(), *it);
            }
    {
        JsonWriter w(out, layout == Layout::Indented);
        w.beginObject();
        w.key(QLatin1StringView("format"));
        w.string(u"prolis-project");
        w.key(QLatin1StringView("version"));
        w.integer(Version);
        w.key(QLatin1StringView("materials"));
        w.beginArray(materials.isEmpty());
        for (const Data* d : materials)
            writeData(w, *d);
        w.endArray();
        w.key(QLatin1StringView("processes"));
        w.beginObject();
        // Processes are written in the order of units, each key even when it has no calculations.
        // An entry of p whose key is no unit's is not written.
        for (const proc::Unit* unit : units) {
            const QList<proc::Calculation> list = p.of(unit->key());
            const QList<proc::PartTable>& tables = unit->parts();
            const QList<const char*> numberNames = unit->numberNames();
            w.key(unit->key());
            w.beginArray(list.isEmpty());
            for (const proc::Calculation& c : list) {
                w.beginObject();
                for (qsizetype part = 0; part < tables.size(); ++part) {
                    w.key(QLatin1StringView(tables[part].key));
                    w.beginObject();
                    for (qsizetype i = 0; i < tables[part].fields.size(); ++i) {
                        w.key(QLatin1StringView(tables[part].fields[i].name));
                        // A field with no text in the calculation is written as an empty string,
                        // so every field of the table is present.
                        w.string(part < c.parts.size() && i < c.parts[part].size() ? c.parts[part][i]
                                                                                   : QString());
                    }
                    w.endObject();
                }
                w.key(QLatin1StringView("numbers"));
                w.beginObject();
                // Only computed numbers are written, under their names. Values past the end of
                // numberNames are dropped.
                for (qsizetype i = 0; i < c.numbers.size() && i < numberNames.size(); ++i)
                    if (c.numbers[i]) {
                        w.key(QLatin1StringView(numberNames[i]));
                        w.number(*c.numbers[i]);
                    }
                w.endObject();
                // The material is written as its index in the "materials" array above; a
                // calculation with no material has no such key.
                if (c.material) {
                    w.key(QLatin1StringView("material"));
                    w.integer(index.value(c.material.get()));
                }
                w.endObject();
            }
            w.endArray();
        }
        w.endObject();
        w.endObject();
    }
    out.append('\n');
}

Outcome<Project> readProjectFile(const QString& path, const QList<proc::Unit*>& units) {
    // The size limit is also passed to the read, and readProject checks it again for bytes given
    // directly.
    const Outcome<QByteArray> file = readFile(path, MaxProjectFileSize);
    if (!file) return file.refusal();
    return readProject(*file, path, units);
}

Outcome<Project> readProject(const QByteArray& bytes, const QString& source,
                             const QList<proc::Unit*>& units) {
    const auto refuse = [&](Refusal::Kind kind, const QString& why) {
        return refusal(kind, QStringLiteral("Soubor výpočtů %1 nelze otevřít: %2").arg(source, why));
    };
    if (bytes.size() > MaxProjectFileSize) return refuse(Refusal::TooLarge, MsgTooLarge);
    // A file saved again by an editor that marks UTF-8 with a byte-order mark.
    const qsizetype start = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    json::Document doc;
    if (const Checked parsed =
            doc.parse(std::string_view(bytes.constData() + start, static_cast<size_t>(bytes.size() - start)));
        !parsed)
        return refuse(Refusal::Invalid, QStringLiteral("není platný JSON (%1).").arg(parsed.text()));
    const json::Node& root = doc.root();
    if (root.kind != json::Node::Object)
        return refuse(Refusal::Invalid, QStringLiteral("není soubor výpočtů Prolisu."));
    const json::Node* format = doc.member(root, "format");
    if (!format || format->kind != json::Node::String ||
        json::Document::stringOf(*format) != u"prolis-project")
        return refuse(Refusal::Invalid,
                      QStringLiteral("není soubor výpočtů Prolisu (chybí \"format\": \"prolis-project\")."));
    const json::Node* versionNode = doc.member(root, "version");
    if (!versionNode || versionNode->kind != json::Node::Number)
        return refuse(Refusal::Invalid, QStringLiteral("chybí číslo verze (\"version\")."));
    const std::string_view v = versionNode->text;
    // The version is compared as raw JSON text, so "2.0" is not version 2.
    if (v != "1" && v != "2") {
        // Only digits, at most nine, and not "0" are taken for a later version: "3" is reported as
        // newer, while "1.5" or "-1" get the plain refusal.
        const bool later =
            v.find_first_not_of("0123456789") == std::string_view::npos && v.size() <= 9 && v != "0";
        return refuse(
            Refusal::Invalid,
            later ? QStringLiteral("je z novější verze Prolisu (verze %1); tato verze čte verze 1 a 2.")
                        .arg(QString::fromLatin1(v.data(), qsizetype(v.size())))
                  : QStringLiteral("verze souboru není 1 ani 2."));
    }
    const int version = v == "1" ? 1 : 2;
    Project p;
    // Creating each unit's entry first gives the result an entry for every unit. It also means
    // readProcess's p.at finds an existing entry and appends nothing, so its list reference stays
    // valid.
    for (const proc::Unit* unit : units)
        p.at(unit->key());
    // Filled from "materials" during the first pass. In version 2, processes are read only after
    // it, so every index can be resolved.
    QList<SharedData> materials;
    // One process's calculations, each checked field by field.
    const auto readProcess = [&](const json::Node& m, const proc::Unit& unit) -> Checked {
        const QString key = unit.key();
        if (m.kind != json::Node::Array) return invalid(QStringLiteral("„%1“ musí být pole.").arg(key));
        QList<proc::Calculation>& list = p.at(key);
        const QList<proc::PartTable>& tables = unit.parts();
        // Counts the entries, both for the MaxEntries limit and as the 1-based number of a
        // calculation in messages.
        int n = 0;
        return doc.forEachChecked(m, [&](const json::Node& item) -> Checked {
            if (++n > MaxEntries) return refusal(Refusal::TooLarge, MsgTooManyEntries);
            const QString where = QStringLiteral("%1 výpočet %2").arg(unit.singular()).arg(n);
            const Outcome<Members> members = membersOf(doc, item, unit, version, where);
            if (!members) return members.refusal();
            proc::Calculation c;
            c.process = key;
            for (qsizetype i = 0; i < tables.size(); ++i) {
                // The first part is named plainly in messages, and every later part with
                // "(souhrn)".
                Outcome<QStringList> texts =
                    readTexts(doc, *members->parts[i], tables[i],
                              i == 0 ? where : QStringLiteral("%1 (souhrn)").arg(where));
                if (!texts) return texts.refusal();
                c.parts << std::move(texts).value();
            }
            Outcome<QList<std::optional<double>>> numbers = readNumbers(doc, members->numbers, unit, where);
            if (!numbers) return numbers.refusal();
            c.numbers = std::move(numbers).value();
            if (const json::Node* material = members->material) {
                const std::string_view t = material->text;
                int index = -1;
                // The whole text must parse as an int from 0 to one less than the number of
                // materials read, so "1.0" or "-1" is refused.
                const auto r = std::from_chars(t.data(), t.data() + t.size(), index);
                if (material->kind != json::Node::Number || r.ec != std::errc() ||
                    r.ptr != t.data() + t.size() || index < 0 || index >= materials.size())
                    return invalid(
                        QStringLiteral("%1: „material“ není číslo materiálu ze seznamu.").arg(where));
                // Calculations with the same index share one SharedData record.
                c.material = materials[index];
            }
            list << std::move(c);
            return Done{};
        });
    };
    const auto unitOf = [&](const QString& key) -> const proc::Unit* {
        for (const proc::Unit* u : units)
            if (u->key() == key) return u;
        return nullptr;
    };
    // Version 1: each process under its own key at the top, read in turn;
    // version 2: the materials, and the processes under "processes" (read
    // when the materials they refer to are known).
    const json::Node* processes = nullptr;
    QSet<QString> keys;
    // A repeated top-level key is refused. "format" and "version" were already checked and are
    // skipped here.
    Checked read = doc.forEachChecked(root, [&](const json::Node& m) -> Checked {
        const QString key = json::Document::keyOf(m);
        if (keys.contains(key))
            return invalid(QStringLiteral("klíč „%1“ je zadán vícekrát.").arg(key.left(40)));
        keys.insert(key);
        if (key == u"format" || key == u"version") return Done{};
        // In version 1 every other top-level key must be a unit key, and it is read at once; a
        // "materials" key is unknown there.
        if (version == 1) {
            const proc::Unit* unit = unitOf(key);
            if (!unit) return invalid(QStringLiteral("neznámý klíč „%1“.").arg(key.left(40)));
            return readProcess(m, *unit);
        }
        if (key == u"materials") {
            if (m.kind != json::Node::Array) return invalid(QStringLiteral("„materials“ musí být pole."));
            // dataFromJson reports by throwing Error, which becomes an Invalid refusal. The label
            // uses the 0-based index the material is about to get.
            return doc.forEachChecked(m, [&](const json::Node& item) -> Checked {
                try {
                    materials << std::make_shared<const Data>(
                        dataFromJson(doc, item, QStringLiteral("materiál %1").arg(materials.size())));
                } catch (const Error& e) {
                    return invalid(errorDisplayText(e.message()));
                }
                return Done{};
            });
        }
        if (key == u"processes") {
            if (m.kind != json::Node::Object) return invalid(QStringLiteral("„processes“ musí být objekt."));
            // Only remembered, so the processes can be read after every material, wherever
            // "materials" stands in the object.
            processes = &m;
            return Done{};
        }
        return invalid(QStringLiteral("neznámý klíč „%1“.").arg(key.left(40)));
    });
    // Version 2 refuses a missing "processes" and a unit key repeated inside it. A unit absent
    // from the file keeps its empty list.
    if (read && version == 2) {
        if (!processes) read = invalid(QStringLiteral("chybí „processes“."));
        QSet<QString> seen;
        if (read)
            read = doc.forEachChecked(*processes, [&](const json::Node& m) -> Checked {
                const QString key = json::Document::keyOf(m);
                const proc::Unit* unit = unitOf(key);
                if (!unit) return invalid(QStringLiteral("neznámý proces „%1“.").arg(key.left(40)));
                if (seen.contains(key))
                    return invalid(QStringLiteral("klíč „%1“ je zadán vícekrát.").arg(key.left(40)));
                seen.insert(key);
                return readProcess(m, *unit);
            });
    }
    // The kind is kept, so too many entries stays TooLarge. The text gets the file's prefix.
    if (!read) return refuse(read.kind(), read.text());
    return p;
}

// For example "dopředné: 3, zpětné: 0", one entry per unit in the order of units, zero for a unit
// with no entry.
QString counts(const Project& p, const QList<proc::Unit*>& units) {
    QStringList parts;
    for (const proc::Unit* u : units)
        parts << QStringLiteral("%1: %2").arg(u->plural()).arg(p.of(u->key()).size());
    return parts.join(QStringLiteral(", "));
}

// Copies each unit's history by at(i), in history order, under the unit's key.
Project projectOf(const QList<proc::Unit*>& units) {
    Project p;
    for (const proc::Unit* unit : units) {
        QList<proc::Calculation>& list = p.at(unit->key());
        list.reserve(unit->size());
        for (int i = 0; i < unit->size(); ++i)
            list << unit->at(i);
    }
    return p;
}

// A unit whose key p lacks gets an empty list, which empties its history. Each replace re-sorts
// the list as that unit's history sorts.
void restore(const Project& p, const QList<proc::Unit*>& units) {
    for (proc::Unit* unit : units)
        unit->replace(p.of(unit->key()));
}

} // namespace prolis::project
