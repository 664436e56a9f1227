#pragma once
// Rows of a small table as JSON objects with the table's column names (a
// press, a tool material): every column once, none unknown, numbers that a
// double holds, refused naming the key; arrays of them for exports.
#include "core/JsonReader.h"
#include "core/JsonWriter.h"
#include "core/Outcome.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace prolis::rows {

// The text parsed (a leading UTF-8 byte-order mark passed over); refused
// "<what> '<source>' není platný JSON: …".
Checked parse(json::Document& doc, const QByteArray& text, const QString& what, const QString& source);

// The members of `object` by column (nullptr where missing); refused for an
// object that is none, a key given twice or unknown, and a missing column
// other than `optional`. `where` begins each text ("Soubor lisu 'x'").
Outcome<QList<const json::Node*>> members(const json::Document& doc, const json::Node& object,
                                          const QStringList& columns, const QStringList& optional,
                                          const QString& where, const QString& what);

// One object of a table whose columns are `id`, `nazev` and numbers after
// them: `id` may be left out (0); the columns named in `whole` hold whole
// numbers. Refused naming the key.
struct Row {
    int id = 0;
    QString nazev;
    QList<double> numbers; // the columns after `nazev`, in order
};
Outcome<Row> row(const json::Document& doc, const json::Node& object, const QStringList& columns,
                 const QStringList& whole, const QString& where, const QString& what);

// A number member (a whole one when `whole`); refused naming the key.
Outcome<double> number(const json::Node& n, const QString& key, const QString& where, bool whole = false);
// A text member; refused naming the key.
Outcome<QString> text(const json::Node& n, const QString& key, const QString& where);

// Every item of the root array read by `one` (given the item and where it
// stands), each name once: refused with the first item's refusal.
template <class T>
Outcome<QList<T>> array(const json::Document& doc, const QString& where, const QString& duplicateText,
                        const std::function<Outcome<T>(const json::Node&, const QString&)>& one,
                        const std::function<QString(const T&)>& nameOf) {
    if (doc.root().kind != json::Node::Array)
        return refusal(Refusal::Invalid, QStringLiteral("%1 není pole JSON.").arg(where));
    QList<T> out;
    std::optional<Refusal> failed;
    int n = 0;
    doc.forEach(doc.root(), [&](const json::Node& item) {
        ++n;
        if (failed) return;
        Outcome<T> v = one(item, QStringLiteral("%1, položka č. %2").arg(where).arg(n));
        if (!v) {
            failed = v.refusal();
            return;
        }
        for (const T& other : out)
            if (nameOf(other) == nameOf(*v))
                failed = refusal(Refusal::Invalid, duplicateText.arg(nameOf(*v)));
        out.append(*v);
    });
    if (failed) return *failed;
    return out;
}

} // namespace prolis::rows
