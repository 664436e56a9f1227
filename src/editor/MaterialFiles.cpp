/*
 * Reads and writes a material as JSON, one object per temperature, optionally carrying a measured
 * curve under "krivka". readMaterialFile reads the file with a size limit, skips a UTF-8
 * byte-order mark, and builds one record per object through dataFromJson. It then reads each
 * object's curve with curveOf, assembles the material with fromRecords, attaches the curves by
 * temperature and runs checkMaterial. Every refusal is Invalid and names the file. materialJson
 * writes the same shape back, lowest temperature first, and exportable refuses a material that has
 * no temperature to carry it.
 */
#include "MaterialFiles.h"
#include "domain/Temperatures.h"

#include "core/Errors.h"
#include "core/FileIo.h"
#include "core/JsonReader.h"
#include "core/JsonWriter.h"
#include "domain/DataJson.h"

#include <charconv>
#include <cmath>

namespace prolis::edit {

namespace {
// The measured curve a temperature's object may carry ("krivka"), checked as
// strictly as the rest; a refusal says why.
struct CurveRead {
    // Set only when the object has a valid curve. It is empty both when the key is absent and when
    // the curve is refused.
    std::optional<MeasuredCurve> curve;
    QString refusal;
};

// Returns an empty result when the object has no "krivka". Otherwise all four keys "zdroj",
// "datum", "uzivatel" and "body" are required, each at most once, and any other key is refused.
// After the first problem, further members are skipped, so only that problem is reported.
CurveRead curveOf(const json::Document& doc, const json::Node& object) {
    const json::Node* c = doc.member(object, "krivka");
    if (!c) return {};
    const auto refuse = [](const QString& why) {
        return CurveRead{std::nullopt, QStringLiteral("klíč \"krivka\": ") + why};
    };
    if (c->kind != json::Node::Object) return refuse(QStringLiteral("musí být objekt."));
    MeasuredCurve m;
    bool body = false, source = false, taken = false, user = false;
    QString problem;
    doc.forEach(*c, [&](const json::Node& member) {
        if (!problem.isEmpty()) return;
        const QString key = json::Document::keyOf(member);
        const auto text = [&](bool& seen, QString& into) {
            if (seen)
                problem = QStringLiteral("„%1“ je zadáno vícekrát.").arg(key);
            else if (member.kind != json::Node::String)
                problem = QStringLiteral("„%1“ musí být text.").arg(key);
            else
                into = json::Document::stringOf(member), seen = true;
        };
        if (key == u"zdroj") {
            text(source, m.source);
        } else if (key == u"uzivatel") {
            text(user, m.user);
        } else if (key == u"datum") {
            QString t;
            text(taken, t);
            if (problem.isEmpty()) {
                // Converted to UTC, so a time written with any offset compares equal to the UTC
                // time that materialJson writes.
                m.taken = QDateTime::fromString(t, Qt::ISODate).toUTC();
                if (!m.taken.isValid()) problem = QStringLiteral("„datum“ není datum a čas ISO 8601.");
            }
        } else if (key == u"body") {
            if (body || member.kind != json::Node::Array) {
                problem = QStringLiteral("„body“ musí být jedno pole dvojic [φ, σp].");
                return;
            }
            body = true;
            doc.forEach(member, [&](const json::Node& pair) {
                if (!problem.isEmpty()) return;
                QList<double> v;
                if (pair.kind == json::Node::Array)
                    doc.forEach(pair, [&](const json::Node& x) {
                        // A member that is not a finite number is recorded as -1, so the
                        // positivity check refuses it along with a zero or a negative value, and a
                        // pair of the wrong length is refused too. Example: [0.1, "5"] gives -1
                        // for the second value, and the refusal names point 1.
                        double d = 0;
                        const auto r = std::from_chars(x.text.data(), x.text.data() + x.text.size(), d);
                        if (x.kind == json::Node::Number && r.ec == std::errc() && std::isfinite(d))
                            v << d;
                        else
                            v << -1;
                    });
                // The negated comparisons also refuse NaN. The point number counts from 1, taken
                // from the points already accepted.
                if (v.size() != 2 || !(v[0] > 0) || !(v[1] > 0))
                    problem = QStringLiteral("bod %1 není dvojice [φ, σp] čísel větších než 0.")
                                  .arg(m.points.size() + 1);
                else if (m.points.size() >= fit::MaxPoints)
                    problem = QStringLiteral("více než 100 000 bodů.");
                else
                    m.points << fit::Point{v[0], v[1]};
            });
        } else {
            // Shortens the key to 40 characters, so a very long key cannot flood the message.
            problem = QStringLiteral("neznámý klíč „%1“.").arg(key.left(40));
        }
    });
    if (problem.isEmpty() && !(body && source && taken && user))
        problem = QStringLiteral("chybí „body“, „zdroj“, „datum“ nebo „uzivatel“.");
    if (problem.isEmpty() && m.points.isEmpty()) problem = QStringLiteral("„body“ je prázdné.");
    if (!problem.isEmpty()) return refuse(problem);
    return {m, {}};
}
} // namespace

// Parsing or record errors stop the whole file. A curve refusal is kept and reported after all
// records are read, so that a bad record is reported first.
Outcome<Material> readMaterialFile(const QString& path) {
    const Outcome<QByteArray> file = readFile(path, MaxMaterialFileSize);
    if (!file) return file.refusal();
    const QByteArray& bytes = *file;
    const auto refuse = [](const QString& text) { return refusal(Refusal::Invalid, text); };
    json::Document doc;
    // Saved again by an editor that marks UTF-8 with a byte-order mark.
    const qsizetype start = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    if (const Checked parsed =
            doc.parse(std::string_view(bytes.constData() + start, static_cast<size_t>(bytes.size() - start)));
        !parsed)
        return refuse(QStringLiteral("Soubor %1 není platný JSON: %2.").arg(path, parsed.text()));
    QList<Data> list;
    QMap<int, MeasuredCurve> curves;
    QString curveRefusal;
    // One temperature's object: its record, and its measured curve if any.
    const auto take = [&](const json::Node& n) {
        list.append(dataFromJson(doc, n, path));
        const CurveRead c = curveOf(doc, n);
        // Only the first refused curve is kept, and it is labelled with its temperature.
        if (!c.refusal.isEmpty() && curveRefusal.isEmpty())
            curveRefusal = QStringLiteral("teplota %1 °C, ").arg(list.last().teplo) + c.refusal;
        // Curves are keyed by temperature, so an object with the same temperature as an earlier
        // one replaces that curve.
        if (c.curve) curves.insert(list.last().teplo, *c.curve);
    };
    try {
        if (doc.root().kind == json::Node::Array)
            doc.forEach(doc.root(), take);
        else
            take(doc.root());
    } catch (const RangeError&) {
        // Only a temperature can be out of the record's range.
        return refuse(
            QStringLiteral("%1: teplota (klíč \"teplo\") musí být %2.").arg(path, TemperatureRange));
    } catch (const Error& e) {
        // Every refusal names the file ("Range check error" alone would not).
        const QString why = errorDisplayText(e.message());
        // Adds the path only when the error text does not already contain it.
        return refuse(why.contains(path) ? why : path + QStringLiteral(": ") + why);
    }
    if (!curveRefusal.isEmpty()) return refuse(QStringLiteral("%1: %2").arg(path, curveRefusal));
    Outcome<Material> m = fromRecords(list);
    if (!m) return refuse(QStringLiteral("%1: %2").arg(path, m.text()));
    m->curves = curves;
    if (const Checked c = checkMaterial(*m); !c)
        return refuse(
            QStringLiteral("%1: %2").arg(path, c.text().replace(QLatin1Char('\r'), QLatin1Char(' '))));
    return m;
}

Checked exportable(const Material& m) {
    if (m.temperatures.isEmpty())
        return refusal(
            Refusal::Invalid,
            QStringLiteral("Materiál „%1“ nemá žádnou teplotu; soubor materiálu nese název a hodnoty "
                           "jen se záznamem teploty, takže jej nelze exportovat.")
                .arg(m.nazev));
    return Done{};
}

QByteArray materialJson(const Material& m) {
    QByteArray json;
    {
        JsonWriter w(json, true);
        // An empty material writes an empty array. exportable refuses that case before the command
        // line calls this.
        w.beginArray(m.temperatures.isEmpty());
        for (const Data& d : records(m)) {
            w.beginObject();
            writeDataMembers(w, d);
            // Its measured curve with it (Prolis's readers pass over the key).
            if (const auto c = m.curves.constFind(d.teplo); c != m.curves.cend()) {
                w.key(QLatin1StringView("krivka"));
                w.beginObject();
                w.key(QLatin1StringView("zdroj"));
                w.string(c->source);
                w.key(QLatin1StringView("datum"));
                w.string(c->taken.toUTC().toString(Qt::ISODate));
                w.key(QLatin1StringView("uzivatel"));
                w.string(c->user);
                w.key(QLatin1StringView("body"));
                // The points are written as an array of two-number arrays [φ, σp], the shape
                // curveOf reads back.
                w.beginArray(false);
                for (const fit::Point& p : c->points) {
                    w.beginArray(true);
                    w.number(p.phi);
                    w.number(p.sigma);
                    w.endArray();
                }
                w.endArray();
                w.endObject();
            }
            w.endObject();
        }
        w.endArray();
    }
    // The writer lives only inside the block above. The trailing newline ends the file.
    return json + '\n';
}

} // namespace prolis::edit
