/*
 * Builds the JSON that the commands print, through a JsonWriter. writeForward and writeBackward
 * write one object into a writer the caller owns, so that object can sit inside larger output. A
 * MoreMembers callback, when given, adds members just before that object closes. The other
 * functions build a whole indented document through indentedJson, which makes the writer, runs the
 * lambda and finishes it. Every beginObject or beginArray must be closed by its end call in order,
 * and keys and values must alternate inside objects.
 */
#include "ResultJson.h"

#include "core/NumberText.h"
#include "domain/DataJson.h"

#include <QMap>

namespace prolis::cli {

namespace {
// Writes a checked value as an object with the text and its inRange flag. The validity ratios and
// the backward Epsilon and Fi1 checks use it.
void writeChecked(JsonWriter& w, const QString& text, bool inRange) {
    w.beginObject();
    w.key(QLatin1StringView("text"));
    w.string(text);
    w.key(QLatin1StringView("inRange"));
    w.boolean(inRange);
    w.endObject();
}

void writeQuestions(JsonWriter& w, const QStringList& questions) {
    // A true argument marks an array of scalars, as the note in materialsJson shows. Questions are
    // plain strings.
    w.beginArray(true);
    for (const QString& q : questions)
        w.string(q);
    w.endArray();
}

} // namespace

void writeForward(JsonWriter& w, const ForwardOutcome& o, const MoreMembers& more) {
    w.beginObject();
    w.key(QLatin1StringView("validity"));
    w.beginObject();
    // Member names come from the rows' own keys, in the rows' order.
    for (const fwd::Ratio& r : o.validity.rows) {
        w.key(QLatin1StringView(r.key));
        writeChecked(w, r.text, r.inRange);
    }
    w.endObject();
    w.key(QLatin1StringView("questions"));
    writeQuestions(w, o.questions);
    w.key(QLatin1StringView("record"));
    // The record's texts go under the forward field names, paired by writeTexts.
    writeTexts(w, fwd::fieldNames(), o.calculation.record.f);
    // Extra members come after record and before the closing brace, so they are always last in the
    // object.
    if (more) more(w);
    w.endObject();
}

void writeBackward(JsonWriter& w, const BackwardOutcome& o, const MoreMembers& more) {
    w.beginObject();
    w.key(QLatin1StringView("f2str"));
    w.string(o.f2str);
    w.key(QLatin1StringView("checks"));
    w.beginObject();
    // b, Fic and Fi2 are bare strings, while Epsilon and Fi1 also carry an inRange flag.
    w.key(QLatin1StringView("b"));
    w.string(o.reduction.bText);
    w.key(QLatin1StringView("Epsilon"));
    writeChecked(w, o.reduction.epsText, o.reduction.epsInRange);
    w.key(QLatin1StringView("Fi1"));
    writeChecked(w, o.strain.phi1Text, o.strain.phi1InRange);
    w.key(QLatin1StringView("Fic"));
    w.string(o.strain.phicText);
    w.key(QLatin1StringView("Fi2"));
    w.string(o.strain.phi2Text);
    w.endObject();
    w.key(QLatin1StringView("questions"));
    writeQuestions(w, o.questions);
    w.key(QLatin1StringView("record"));
    writeTexts(w, bwd::fieldNames(), o.entry.record.f);
    w.key(QLatin1StringView("summaryRow"));
    // The summary row is written apart from the record, under its own set of field names.
    writeTexts(w, bwd::summaryFieldNames(), o.entry.row.f);
    if (more) more(w);
    w.endObject();
}

QByteArray materialsJson(const QList<MaterialRow>& rows) {
    return indentedJson([&](JsonWriter& w) {
        // (An empty array is written as one of scalars: "[]".)
        w.beginArray(rows.isEmpty());
        for (const MaterialRow& m : rows) {
            w.beginObject();
            w.key(QLatin1StringView("id"));
            w.integer(m.id);
            w.key(QLatin1StringView("nazev"));
            w.string(m.nazev);
            w.key(QLatin1StringView("temperatures"));
            // The same rule applies to each material's temperatures: an empty list prints as "[]".
            w.beginArray(m.temperatures.isEmpty());
            for (const TemperatureRow& t : m.temperatures) {
                w.beginObject();
                w.key(QLatin1StringView("id"));
                w.integer(t.id);
                w.key(QLatin1StringView("teplo"));
                // teplo is optional. A missing value is written as null rather than left out, so
                // every temperature object has both keys.
                if (t.teplo)
                    w.integer(*t.teplo);
                else
                    w.null();
                w.endObject();
            }
            w.endArray();
            w.endObject();
        }
        w.endArray();
    });
}

QByteArray flowJson(const FlowValues& v) {
    return indentedJson([&](JsonWriter& w) {
        w.beginObject();
        w.key(QLatin1StringView("available"));
        // available is a fixed std::array of four booleans, so this array always has four
        // elements.
        w.beginArray(true);
        for (bool available : v.available)
            w.boolean(available);
        w.endArray();
        w.key(QLatin1StringView("flowStress"));
        // The three values are written as text from formatGeneral, not as JSON numbers, unlike the
        // fit qualities in fitJson.
        w.string(formatGeneral(v.flowStress));
        w.key(QLatin1StringView("specificWork"));
        w.string(formatGeneral(v.specificWork));
        w.key(QLatin1StringView("meanFlowStress"));
        w.string(formatGeneral(v.meanFlowStress));
        w.endObject();
    });
}

QByteArray fitJson(const Data& d, const fit::Fits& fits) {
    return indentedJson([&](JsonWriter& w) {
        w.beginObject();
        writeDataMembers(w, d);
        w.key(QLatin1StringView("quality"));
        w.beginObject();
        for (const fit::Fit& f : fits.fits) {
            // The static map is built once, on first use. WorkPolynom is written under the key
            // "ppn".
            static const QMap<fit::FitKind, const char*> keys{{fit::FitKind::Polytropa, "Polytropa"},
                                                              {fit::FitKind::Polynom3, "Polynom3"},
                                                              {fit::FitKind::Polynom5, "Polynom5"},
                                                              {fit::FitKind::Racionalni, "Racionalni"},
                                                              {fit::FitKind::WorkPolynom, "ppn"}};
            w.key(QLatin1StringView(keys.value(f.kind)));
            w.beginObject();
            // A fit that was not made gets only a "refused" member with its reason. The object is
            // closed here because continue skips the endObject at the bottom of the loop.
            if (!f.made()) {
                w.key(QLatin1StringView("refused"));
                w.string(f.reason);
                w.endObject();
                continue;
            }
            const bool work = f.kind == fit::FitKind::WorkPolynom;
            w.key(QLatin1StringView("r2"));
            w.number(f.quality.r2);
            // The maximum deviation's key names its unit: J/mm3 for the work polynomial and MPa
            // for the stress fits.
            w.key(work ? QLatin1StringView("maxDeviationJmm3") : QLatin1StringView("maxDeviationMPa"));
            w.number(f.quality.maxDeviation);
            w.key(QLatin1StringView("maxDeviationPercent"));
            w.number(f.quality.maxDeviationPercent);
            w.key(QLatin1StringView("phiMin"));
            w.number(f.quality.phiMin);
            w.key(QLatin1StringView("phiMax"));
            w.number(f.quality.phiMax);
            w.key(QLatin1StringView("notes"));
            w.beginArray(true);
            for (const QString& note : f.notes)
                w.string(note);
            w.endArray();
            w.endObject();
        }
        w.endObject();
        w.endObject();
    });
}

QByteArray projectListing(const project::Project& p, const QList<proc::Unit*>& units,
                          const MoreMembers& more) {
    return indentedJson([&](JsonWriter& w) {
        w.beginObject();
        for (const proc::Unit* unit : units) {
            // The unit's calculations are held by value. Each entry is numbered i + 1, so the
            // first entry is 1.
            const QList<proc::Calculation> list = p.of(unit->key());
            const QList<proc::PartTable>& tables = unit->parts();
            w.key(unit->key());
            // Each unit's member is an array laid out as objects, even when the unit has no
            // calculations.
            w.beginArray(false);
            for (qsizetype i = 0; i < list.size(); ++i) {
                w.beginObject();
                w.key(QLatin1StringView("entry"));
                w.integer(i + 1);
                // The parts and field names come from the unit's tables, not from the stored
                // calculation.
                for (qsizetype part = 0; part < tables.size(); ++part) {
                    w.key(QLatin1StringView(tables[part].key));
                    w.beginObject();
                    for (qsizetype f = 0; f < tables[part].fields.size(); ++f) {
                        w.key(QLatin1StringView(tables[part].fields[f].name));
                        // A calculation with fewer parts or fields than its table gets empty
                        // strings for the missing ones, so every entry has the full set of keys.
                        // Stored texts beyond the table are not written.
                        w.string(part < list[i].parts.size() && f < list[i].parts[part].size()
                                     ? list[i].parts[part][f]
                                     : QString());
                    }
                    w.endObject();
                }
                w.endObject();
            }
            w.endArray();
        }
        // Extra members follow all the units' arrays.
        if (more) more(w);
        w.endObject();
    });
}

} // namespace prolis::cli
