/*
 * Writes a material record as one JSON object and reads it back, both driven by the field table of
 * dataFields(), so key order and the grouping of array elements come from that one list. Reading
 * first collects the object's members by key through Members, which refuses a key given twice. It
 * then walks the field table: text for the name, a whole number in the int16 range for the
 * temperature, and single numbers or arrays of numbers for the rest. Omitted keys leave zeros, and
 * every value of the wrong kind raises ConvertError naming the source.
 */
#include "DataJson.h"

#include "DataFields.h"
#include "core/Errors.h"
#include "core/JsonReader.h"
#include "core/JsonWriter.h"

#include <algorithm>

#include <array>
#include <charconv>
#include <cmath>

namespace prolis {

namespace {

// The keys of a material file, each once, in the record's order.
const QStringList& keys() {
    // Built once per process; array fields repeat one key per element, so contains() keeps only
    // its first occurrence and ten elements sharing a key give one entry.
    static const QStringList k = [] {
        QStringList out;
        for (const DataField& f : dataFields())
            if (!out.contains(f.key)) out << f.key;
        return out;
    }();
    return k;
}

// The members of the object by key: each at most once (a key given twice is
// refused, not quietly merged); unknown keys are passed over.
struct Members {
    // One slot per entry of keys(), at the same index, left null until that key is met in the
    // object.
    QList<const json::Node*> found = QList<const json::Node*>(keys().size(), nullptr);
    Members(const json::Document& doc, const json::Node& object, const QString& source) {
        doc.forEach(object, [&](const json::Node& m) {
            const QString key = json::Document::keyOf(m);
            for (qsizetype i = 0; i < keys().size(); ++i) {
                if (key != keys()[i]) continue;
                // A second member with the same key finds its slot already filled and is refused
                // rather than overwriting the first.
                if (found[i])
                    throw ConvertError(QStringLiteral("Soubor materiálu '%1': klíč \"%2\" je zadán vícekrát")
                                           .arg(source, key));
                found[i] = &m;
            }
        });
    }
    // A key outside keys() gives indexOf −1, and value() then yields nullptr, just as for a key
    // absent from the object.
    const json::Node* operator[](const QString& key) const { return found.value(keys().indexOf(key)); }
};

bool numberOf(const json::Node& n, double& value) {
    if (n.kind != json::Node::Number) return false;
    // Beyond the largest double, or below the smallest (1e-400 would read as
    // 0, a temperature of 0 °C): no number any double holds.
    const auto r = std::from_chars(n.text.data(), n.text.data() + n.text.size(), value);
    return r.ec == std::errc() && std::isfinite(value);
}

// An absent key reads as 0; a key that is present but null, not a number, or not finite throws
// instead.
double number(const Members& m, const QString& key, const QString& source) {
    const json::Node* v = m[key];
    if (!v) return 0.0;
    double d = 0;
    // null is no number (an omitted key is 0); nor is a text that underflows
    // to 0 though it has a digit other than 0 (1e-400).
    if (v->kind == json::Node::Null || !numberOf(*v, d))
        throw ConvertError(
            QStringLiteral("Soubor materiálu '%1': klíč \"%2\" nemá číselnou hodnotu").arg(source, key));
    return d;
}

// The elements of an array key (the fields from `first` on with that key).
void numbers(Data& target, QList<DataField>::const_iterator first, QList<DataField>::const_iterator end,
             const json::Document& doc, const Members& m, const QString& source) {
    const QString key = first->key;
    // Assumes the elements of one key are consecutive in the table; find_if stops at the first
    // field with another key, so n is the element count.
    const auto last = std::find_if(first, end, [&](const DataField& f) { return f.key != key; });
    const qsizetype n = last - first;
    // Every element is zeroed first, so a shorter array leaves the tail at 0: three numbers for a
    // six-element key set the first three.
    for (auto f = first; f != last; ++f)
        *f->in(target) = 0.0;
    const json::Node* v = m[key];
    if (!v) return;
    qsizetype count = 0;
    // Counted before any element is written, so an overlong array is refused while the record
    // still holds only zeros for that key.
    if (v->kind == json::Node::Array) doc.forEach(*v, [&](const json::Node&) { ++count; });
    if (v->kind != json::Node::Array || count > n)
        throw ConvertError(QStringLiteral("Soubor materiálu '%1': klíč \"%2\" musí být pole nejvýše %3 čísel")
                               .arg(source, key)
                               .arg(n));
    auto f = first;
    // Elements go in order; f never passes last because count was checked to be at most n.
    doc.forEach(*v, [&](const json::Node& item) {
        double d = 0;
        if (item.kind == json::Node::Null || !numberOf(item, d))
            throw ConvertError(
                QStringLiteral("Soubor materiálu '%1': klíč \"%2\" musí být pole čísel").arg(source, key));
        *(f++)->in(target) = d;
    });
}

} // namespace

void writeData(JsonWriter& w, const Data& d) {
    w.beginObject();
    writeDataMembers(w, d);
    w.endObject();
}

void writeDataMembers(JsonWriter& w, const Data& d) {
    const QList<DataField>& fields = dataFields();
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const DataField& f = fields[i];
        // Only text, single numbers (element −1) and the first element of an array (element 0)
        // write a key; later elements go into the array already open.
        if (f.element <= 0) w.key(f.key);
        switch (f.kind) {
        case FieldKind::Text:
            w.string(d.nazev);
            break;
        case FieldKind::Whole:
            w.integer(d.teplo);
            break;
        case FieldKind::Number:
            if (f.element == 0) w.beginArray(true);
            w.number(f.of(d));
            // The array closes after the last field of its key, detected by the end of the table
            // or a next field with another key.
            if (f.element >= 0 && (i + 1 == fields.size() || fields[i + 1].key != f.key)) w.endArray();
            break;
        }
    }
}

Data dataFromJson(const QByteArray& text, const QString& source) {
    json::Document doc;
    // A leading UTF-8 byte-order mark is three bytes and is cut off before parsing.
    const qsizetype start = text.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    if (const Checked parsed =
            doc.parse(std::string_view(text.constData() + start, static_cast<size_t>(text.size() - start)));
        !parsed)
        throw ConvertError(
            QStringLiteral("Soubor materiálu '%1' není platný JSON: %2").arg(source, parsed.text()));
    return dataFromJson(doc, doc.root(), source);
}

Data dataFromJson(const json::Document& doc, const json::Node& object, const QString& source) {
    if (object.kind != json::Node::Object)
        throw ConvertError(
            QStringLiteral("Soubor materiálu '%1' není platný JSON: očekáván objekt").arg(source));
    const Members m(doc, object, source);
    Data d;
    const QList<DataField>& fields = dataFields();
    for (auto f = fields.cbegin(); f != fields.cend(); ++f) {
        switch (f->kind) {
        case FieldKind::Text:
            if (const json::Node* name = m[f->key]) {
                if (name->kind != json::Node::String)
                    throw ConvertError(QStringLiteral("Soubor materiálu '%1': klíč \"%2\" musí být text")
                                           .arg(source, f->key));
                d.nazev = json::Document::stringOf(*name);
            }
            break;
        case FieldKind::Whole: {
            const double t = number(m, f->key, source);
            // Read through number(), so an omitted temperature is 0; a fraction such as 20.5 is
            // refused before the range check.
            if (std::floor(t) != t)
                throw ConvertError(QStringLiteral("Soubor materiálu '%1': klíč \"%2\" musí být celé číslo")
                                       .arg(source, f->key));
            // An out-of-range temperature raises RangeError, not ConvertError.
            if (t < -32768.0 || t > 32767.0) throw RangeError(msg::RangeCheck);
            d.teplo = static_cast<std::int16_t>(t);
            break;
        }
        case FieldKind::Number:
            // Fields with element above 0 do nothing here: numbers() already filled them when
            // element 0 of their key came.
            if (f->element < 0)
                *f->in(d) = number(m, f->key, source);
            else if (f->element == 0)
                numbers(d, f, fields.cend(), doc, m, source);
            break;
        }
    }
    return d;
}

} // namespace prolis
