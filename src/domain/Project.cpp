#include "Project.h"

#include "core/Errors.h"
#include "core/FileIo.h"
#include "core/JsonReader.h"
#include "core/JsonWriter.h"
#include "core/NumberText.h"
#include "domain/BackwardCalc.h"
#include "domain/ForwardCalc.h"

#include <QSet>
#include <cmath>
#include <string_view>

namespace prolis::project {

bool Project::operator==(const Project& o) const {
    if (forward != o.forward || backward.size() != o.backward.size()) return false;
    for (qsizetype i = 0; i < backward.size(); ++i)
        if (!(backward[i].record == o.backward[i].record) || !(backward[i].row == o.backward[i].row))
            return false;
    return true;
}

namespace {

// A refusal of the file being read.
struct Refused {
    QString why;
};

// What a field of a record holds when Prolis wrote it: a name, a whole
// number of degrees, a number with its unit (empty: not computed), a number
// typed into a field with its unit, or the name of an equation or die.
enum class Holds { Name, Degrees, Number, Typed, Equation, Die };
struct FieldRule {
    Holds holds;
    const char* unit; // the text after the number ("" none)
};

FieldRule ruleOf(std::string_view name, bool summary) {
    if (name == "Ocel") return {Holds::Name, ""};
    if (name == "Teplota") return {Holds::Degrees, ""};
    if (name == "Fce") return {Holds::Equation, ""};
    if (name == "TypVypoctu") return {Holds::Die, ""};
    if (summary) return {Holds::Number, ""};
    static const std::array<std::pair<std::string_view, FieldRule>, 12> special{{
        {"D0", {Holds::Typed, " mm"}},
        {"h0", {Holds::Typed, " mm"}},
        {"D1", {Holds::Typed, " mm"}},
        {"D2", {Holds::Typed, " mm"}},
        {"D3", {Holds::Typed, " mm"}},
        {"L1", {Holds::Typed, " mm"}},
        {"L3", {Holds::Typed, " mm"}},
        {"d", {Holds::Typed, " mm"}},
        {"H", {Holds::Typed, " mm"}},
        {"Alfa2", {Holds::Typed, " °"}},
        {"f1", {Holds::Typed, ""}},
        {"f2", {Holds::Typed, ""}},
    }};
    for (const auto& [n, rule] : special)
        if (n == name) return rule;
    if (name == "f3") return {Holds::Typed, ""};
    if (name.starts_with("Sigma") || name.starts_with("Tau")) return {Holds::Number, " MPa"};
    if (name == "Aj" || name == "Aj1" || name == "Ajc") return {Holds::Number, " J/mm^3"};
    if (name == "Ac") return {Holds::Number, " J"};
    if (name == "F" || name == "Fmax") return {Holds::Number, " kN"};
    return {Holds::Number, ""}; // material values, ratios, strains, f2str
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

bool isNumber(const QString& text) {
    double v = 0;
    return tryTextToFloat(text, v) && std::isfinite(v);
}

// Why a field's text is not one Prolis writes there; empty when it is.
QString fieldProblem(std::string_view name, const QString& text, bool summary, bool forward) {
    const FieldRule rule = ruleOf(name, summary);
    const QString unit = QString::fromUtf8(rule.unit);
    switch (rule.holds) {
    case Holds::Name: // whatever the database holds
        return {};
    case Holds::Degrees: {
        int t = 0;
        if (tryTextToInt(text, t) && t >= -32768 && t <= 32767 && text == QString::number(t)) return {};
        return QStringLiteral("není celé číslo stupňů −32768 až 32767");
    }
    case Holds::Equation:
        for (int k = -1; k < 4; ++k)
            if (text == (forward ? fwd::equationName(EquationKind(k)) : bwd::equationName(EquationKind(k))))
                return {};
        return QStringLiteral("není název rovnice přetvárného odporu");
    case Holds::Die:
        for (int k = -1; k < 2; ++k)
            if (text == fwd::dieTypeName(fwd::DieType(k))) return {};
        return QStringLiteral("není typ výpočtu");
    case Holds::Number:
    case Holds::Typed: {
        if (text.isEmpty() && (rule.holds == Holds::Number || name == "Alfa2")) return {}; // not computed
        if (!text.endsWith(unit)) return QStringLiteral("nekončí jednotkou „%1“").arg(unit.trimmed());
        const QString number = text.left(text.size() - unit.size());
        // An angle not used (the die without a cone) stands empty before its unit.
        if (name == "Alfa2" && number.isEmpty()) return {};
        if (!isNumber(number))
            return unit.isEmpty() ? QStringLiteral("není číslo") : QStringLiteral("není číslo s jednotkou „%1“").arg(unit.trimmed());
        return {};
    }
    }
    return {};
}

template <size_t N>
std::array<QString, N> readTexts(const json::Document& doc, const json::Node& object,
                                 const std::array<const char*, N>& names, const QString& where, bool summary,
                                 bool forward) {
    if (object.kind != json::Node::Object) throw Refused{QStringLiteral("%1 musí být objekt.").arg(where)};
    std::array<QString, N> texts;
    std::array<bool, N> seen{};
    doc.forEach(object, [&](const json::Node& m) {
        const QString key = json::Document::keyOf(m);
        size_t i = 0;
        while (i < N && key != QLatin1String(names[i]))
            ++i;
        if (i == N) throw Refused{QStringLiteral("%1: neznámé pole „%2“.").arg(where, key.left(40))};
        if (seen[i]) throw Refused{QStringLiteral("%1: pole „%2“ je zadáno vícekrát.").arg(where, key)};
        if (m.kind != json::Node::String)
            throw Refused{QStringLiteral("%1: pole „%2“ musí být text.").arg(where, key)};
        seen[i] = true;
        texts[i] = json::Document::stringOf(m);
        // A lone half of a surrogate pair is no character: it would come
        // back as U+FFFD and the file would not be what was read.
        if (!texts[i].isValidUtf16())
            throw Refused{QStringLiteral("%1: pole „%2“ obsahuje osamocenou polovinu znaku (\\u%3).")
                              .arg(where, key, loneSurrogate(texts[i]))};
        if (const QString problem = fieldProblem(names[i], texts[i], summary, forward); !problem.isEmpty())
            throw Refused{QStringLiteral("%1: pole „%2“ %3 (je zde „%4“).").arg(where, key, problem, shown(texts[i]))};
    });
    for (size_t i = 0; i < N; ++i)
        if (!seen[i])
            throw Refused{QStringLiteral("%1: chybí pole „%2“.").arg(where, QLatin1String(names[i]))};
    return texts;
}

} // namespace

QByteArray projectJson(const Project& p) {
    QByteArray out;
    appendProjectJson(p, out);
    return out;
}

void appendProjectJson(const Project& p, QByteArray& out) {
    {
        JsonWriter w(out, true);
        w.beginObject();
        w.key(QLatin1StringView("format"));
        w.string(u"prolis-project");
        w.key(QLatin1StringView("version"));
        w.integer(Version);
        w.key(QLatin1StringView("forward"));
        w.beginArray(false);
        for (const fwd::Souhrn& r : p.forward)
            writeTexts(w, fwd::fieldNames(), r.f);
        w.endArray();
        w.key(QLatin1StringView("backward"));
        w.beginArray(false);
        for (const bwd::Entry& e : p.backward) {
            w.beginObject();
            w.key(QLatin1StringView("record"));
            writeTexts(w, bwd::fieldNames(), e.record.f);
            w.key(QLatin1StringView("row"));
            writeTexts(w, bwd::summaryFieldNames(), e.row.f);
            w.endObject();
        }
        w.endArray();
        w.endObject();
    }
    out.append('\n');
}

QString tooLarge(qsizetype forward, qsizetype backward, qint64 bytes) {
    if (forward > MaxEntries || backward > MaxEntries)
        return QStringLiteral("Soubor výpočtů pojme nejvýše 50 000 dopředných a 50 000 zpětných výpočtů.");
    if (bytes > MaxProjectFileSize) return QStringLiteral("Soubor výpočtů pojme nejvýše 256 MiB.");
    return {};
}

QString tooLarge(const Project& p, qint64 bytes) {
    return tooLarge(p.forward.size(), p.backward.size(), bytes);
}

ReadProject readProjectFile(const QString& path) {
    const FileRead file = readBoundedFile(path, MaxProjectFileSize);
    // Too large is the file's content refused (as any other refusal); a
    // file that is missing or cannot be read is a failure of the file.
    if (!file)
        return {std::nullopt, readFailure(path, file, MaxProjectFileSize), file.problem != FileRead::TooLarge};
    return readProject(file.bytes, path);
}

ReadProject readProject(const QByteArray& bytes, const QString& source) {
    const auto refuse = [&](const QString& why) {
        return ReadProject{std::nullopt,
                           QStringLiteral("Soubor výpočtů %1 nelze otevřít: %2").arg(source, why)};
    };
    if (bytes.size() > MaxProjectFileSize) return refuse(MsgTooLarge);
    // A file saved again by an editor that marks UTF-8 with a byte-order mark.
    const qsizetype start = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    json::Document doc;
    QString error;
    if (!doc.parse(std::string_view(bytes.constData() + start, static_cast<size_t>(bytes.size() - start)),
                   &error))
        return refuse(QStringLiteral("není platný JSON (%1).").arg(error));
    const json::Node& root = doc.root();
    if (root.kind != json::Node::Object) return refuse(QStringLiteral("není soubor výpočtů Prolisu."));
    const json::Node* format = doc.member(root, "format");
    if (!format || format->kind != json::Node::String ||
        json::Document::stringOf(*format) != u"prolis-project")
        return refuse(QStringLiteral("není soubor výpočtů Prolisu (chybí \"format\": \"prolis-project\")."));
    const json::Node* version = doc.member(root, "version");
    if (!version || version->kind != json::Node::Number)
        return refuse(QStringLiteral("chybí číslo verze (\"version\")."));
    if (version->text != "1") {
        const bool later = version->text.find_first_not_of("0123456789") == std::string_view::npos &&
                           version->text.size() <= 9 && version->text != "0";
        return refuse(
            later ? QStringLiteral("je z novější verze Prolisu (verze %1); tato verze čte verzi 1.")
                        .arg(QString::fromLatin1(version->text.data(), qsizetype(version->text.size())))
                  : QStringLiteral("verze souboru není 1."));
    }
    Project p;
    try {
        QSet<QString> keys;
        doc.forEach(root, [&](const json::Node& m) {
            const QString key = json::Document::keyOf(m);
            if (keys.contains(key))
                throw Refused{QStringLiteral("klíč „%1“ je zadán vícekrát.").arg(key.left(40))};
            keys.insert(key);
            if (key == u"format" || key == u"version") return;
            if (key != u"forward" && key != u"backward")
                throw Refused{QStringLiteral("neznámý klíč „%1“.").arg(key.left(40))};
            if (m.kind != json::Node::Array) throw Refused{QStringLiteral("„%1“ musí být pole.").arg(key)};
            int n = 0;
            doc.forEach(m, [&](const json::Node& item) {
                if (++n > MaxEntries) throw Refused{MsgTooManyEntries};
                if (key == u"forward") {
                    fwd::Souhrn r;
                    r.f = readTexts(doc, item, fwd::fieldNames(), QStringLiteral("dopředný výpočet %1").arg(n),
                                    false, true);
                    p.forward.append(r);
                    return;
                }
                const QString where = QStringLiteral("zpětný výpočet %1").arg(n);
                if (item.kind != json::Node::Object)
                    throw Refused{QStringLiteral("%1 musí být objekt.").arg(where)};
                const json::Node* record = nullptr;
                const json::Node* row = nullptr;
                int members = 0;
                doc.forEach(item, [&](const json::Node& part) {
                    ++members;
                    const QString k = json::Document::keyOf(part);
                    if (k == u"record" && !record)
                        record = &part;
                    else if (k == u"row" && !row)
                        row = &part;
                    else
                        throw Refused{
                            QStringLiteral("%1: neznámý nebo opakovaný klíč „%2“.").arg(where, k.left(40))};
                });
                if (!record || !row)
                    throw Refused{QStringLiteral("%1: chybí „record“ nebo „row“.").arg(where)};
                bwd::Entry e;
                e.record.f = readTexts(doc, *record, bwd::fieldNames(), where, false, false);
                e.row.f = readTexts(doc, *row, bwd::summaryFieldNames(), where + QStringLiteral(" (souhrn)"), true,
                                    false);
                p.backward.append(e);
            });
        });
    } catch (const Refused& r) {
        return refuse(r.why);
    }
    return {p, {}};
}

} // namespace prolis::project
