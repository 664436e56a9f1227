/*
 * Reads rows of small tables from JSON. parse strips a UTF-8 byte-order mark and fills a
 * json::Document. members maps an object's keys to column positions, refusing unknown, repeated or
 * missing keys. number and text check each value's kind. row combines these into an id, a nazev
 * and the numbers after it. Each refusal is Refusal::Invalid with a Czech text that starts with
 * the caller's `where`.
 */
#include "RowJson.h"

#include <charconv>
#include <cmath>

namespace prolis::rows {

Checked parse(json::Document& doc, const QByteArray& text, const QString& what, const QString& source) {
    // The bytes EF BB BF are the UTF-8 byte-order mark; skipping them hands the parser the text
    // from its first JSON character.
    const qsizetype start = text.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    if (const Checked ok =
            doc.parse(std::string_view(text.constData() + start, static_cast<size_t>(text.size() - start)));
        !ok)
        return refusal(Refusal::Invalid,
                       QStringLiteral("%1 '%2' není platný JSON: %3").arg(what, source, ok.text()));
    return Done{};
}

Outcome<QList<const json::Node*>> members(const json::Document& doc, const json::Node& object,
                                          const QStringList& columns, const QStringList& optional,
                                          const QString& where, const QString& what) {
    if (object.kind != json::Node::Object)
        return refusal(Refusal::Invalid, QStringLiteral("%1: %2 není objekt JSON.").arg(where, what));
    // One slot per column, in the columns' order, so the caller finds the member of columns[i] at
    // found[i]; a slot left nullptr means the key was absent.
    QList<const json::Node*> found(columns.size(), nullptr);
    QString problem;
    doc.forEach(object, [&](const json::Node& m) {
        // Once a problem is recorded, later members are passed over, so the refusal names the
        // first bad key in document order.
        if (!problem.isEmpty()) return;
        const QString key = json::Document::keyOf(m);
        const qsizetype i = columns.indexOf(key);
        if (i < 0)
            problem = QStringLiteral("%1: neznámý klíč „%2“.").arg(where, key);
        else if (found[i])
            problem = QStringLiteral("%1: klíč „%2“ je zadán vícekrát.").arg(where, key);
        else
            found[i] = &m;
    });
    if (!problem.isEmpty()) return refusal(Refusal::Invalid, problem);
    // Missing keys are checked only after every member is seen, so an unknown or repeated key is
    // reported before a missing one.
    for (qsizetype i = 0; i < columns.size(); ++i)
        if (!found[i] && !optional.contains(columns[i]))
            return refusal(Refusal::Invalid, QStringLiteral("%1: chybí klíč „%2“.").arg(where, columns[i]));
    return found;
}

Outcome<double> number(const json::Node& n, const QString& key, const QString& where, bool whole) {
    double v = 0;
    // from_chars reads the raw number text without depending on the locale; a value outside
    // double's range sets ec and is refused like a non-number.
    const auto r = std::from_chars(n.text.data(), n.text.data() + n.text.size(), v);
    if (n.kind != json::Node::Number || r.ec != std::errc() || !std::isfinite(v))
        return refusal(Refusal::Invalid,
                       QStringLiteral("%1: klíč „%2“ nemá číselnou hodnotu.").arg(where, key));
    // A whole value must have no fraction and fit an int's magnitude: 3.0 passes, while 3.5 and
    // 3000000000 are refused, so row's cast to int stays in range.
    if (whole && (v != std::trunc(v) || std::abs(v) > 2147483647))
        return refusal(Refusal::Invalid,
                       QStringLiteral("%1: klíč „%2“ musí být celé číslo.").arg(where, key));
    return v;
}

Outcome<QString> text(const json::Node& n, const QString& key, const QString& where) {
    if (n.kind != json::Node::String)
        return refusal(Refusal::Invalid,
                       QStringLiteral("%1: klíč „%2“ nemá textovou hodnotu.").arg(where, key));
    return json::Document::stringOf(n);
}

Outcome<Row> row(const json::Document& doc, const json::Node& object, const QStringList& columns,
                 const QStringList& whole, const QString& where, const QString& what) {
    // Only id may be absent; nazev and every number column must be present or members refuses.
    const auto found = members(doc, object, columns, {QStringLiteral("id")}, where, what);
    if (!found) return found.refusal();
    Row r;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const json::Node* n = (*found)[i];
        // nazev is not optional, so members has already ensured n is not null here.
        if (columns[i] == QLatin1String("nazev")) {
            const Outcome<QString> name = text(*n, columns[i], where);
            if (!name) return name.refusal();
            r.nazev = *name;
            continue;
        }
        // Past nazev, only the optional id can be null.
        if (!n) continue; // the id left out
        const bool id = columns[i] == QLatin1String("id");
        // id is always read as whole, so 1.5 is refused rather than truncated. For the tool
        // columns (id, nazev, e_modul, poisson, dovolene_napeti), numbers ends up holding three
        // values in that order.
        const Outcome<double> v = number(*n, columns[i], where, id || whole.contains(columns[i]));
        if (!v) return v.refusal();
        if (id)
            r.id = static_cast<int>(*v);
        else
            r.numbers << *v;
    }
    return r;
}

} // namespace prolis::rows
