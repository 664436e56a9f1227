/*
 * Carries a material between the editor's form (one material row plus a list of per-temperature
 * records) and the flat list of complete records that material files hold, checks it before a
 * save, and samples the curves the editor draws. records fills the row's name and values into
 * every temperature record and sorts by teplo. fromRecords takes the row from the first record,
 * refuses any record that disagrees with it, and sorts in the same way. checkMaterial collects
 * blocking reasons, trimmed by limited. warnings collects notes that do not block a save,
 * including shape checks on each available equation's flowCurve. Curves are sampled evenly up to
 * fimax, and points where the model throws Error are dropped.
 */
#include "MaterialEdit.h"
#include "Temperatures.h"

#include "Equations.h"

#include "DataFields.h"
#include "core/Errors.h"
#include "core/NumberText.h"

#include <QMap>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace prolis::edit {

// Only nazev, rm, rp, a5 and z are carried; every other field of the returned Data keeps its
// default, and setMaterialRow below writes back the same five.
Data materialRow(const Material& m) {
    Data d;
    d.nazev = m.nazev;
    d.rm = m.rm;
    d.rp = m.rp;
    d.a5 = m.a5;
    d.z = m.z;
    return d;
}

void setMaterialRow(Material& m, const Data& row) {
    m.nazev = row.nazev;
    m.rm = row.rm;
    m.rp = row.rp;
    m.a5 = row.a5;
    m.z = row.z;
}

namespace {
// The name and material values of `from` into `to`, field by field.
void copyMaterialRow(Data& to, const Data& from) {
    // Fields of other tables in `to` are left untouched. A Materialy field of text kind copies
    // nazev, and numeric ones go through the field's own accessors.
    for (const DataField* f : fieldsIn(DataTable::Materialy)) {
        if (f->kind == FieldKind::Text)
            to.nazev = from.nazev;
        else
            *f->in(to) = f->of(from);
    }
}

// Writes a's row over a copy of b, so the copy equals b exactly when a and b agree on the
// material-row fields, whatever their per-temperature constants.
bool sameMaterialRow(const Data& a, const Data& b) {
    Data c = b;
    copyMaterialRow(c, a);
    return c == b;
}
} // namespace

QList<Data> records(const Material& m) {
    // Starts from the stored temperature records so each keeps its temperature and constants; the
    // row copy then overwrites their name and material values with the material's own.
    QList<Data> out = m.temperatures;
    const Data row = materialRow(m);
    for (Data& d : out)
        copyMaterialRow(d, row);
    // std::sort is not stable, so two records with the same teplo may come out in either order.
    std::sort(out.begin(), out.end(), [](const Data& a, const Data& b) { return a.teplo < b.teplo; });
    return out;
}

Outcome<Material> fromRecords(const QList<Data>& list) {
    // An empty list has no first record to take the row from, so it is refused before anything is
    // read.
    if (list.isEmpty()) return refusal(Refusal::Invalid, QStringLiteral("Soubor neobsahuje žádný materiál."));
    Material m;
    const Data& first = list.first();
    setMaterialRow(m, first);
    for (const Data& d : list) {
        // The first record is compared with itself and always passes; the refusal names the teplo
        // of the first disagreeing record. A repeated temperature is not refused here;
        // checkMaterial reports it.
        if (!sameMaterialRow(first, d))
            return refusal(
                Refusal::Invalid,
                QStringLiteral("Záznamy souboru se liší v názvu nebo hodnotách materiálu (teplota %1 °C).")
                    .arg(d.teplo));
        m.temperatures.append(d);
    }
    // Lowest temperature first, whatever order the file had.
    std::sort(m.temperatures.begin(), m.temperatures.end(),
              [](const Data& a, const Data& b) { return a.teplo < b.teplo; });
    return m;
}

namespace {
// Only numeric fields outside the Materialy table are tested; the four material values are checked
// separately in checkMaterial.
bool finite(const Data& d) {
    for (const DataField& f : dataFields())
        if (f.table != DataTable::Materialy && f.kind == FieldKind::Number && !std::isfinite(f.of(d)))
            return false;
    return true;
}

double maxStrain(const Data& d) {
    // Any fimax not above 0, including NaN, falls back to 2.0.
    return d.fimax > 0 ? d.fimax : 2.0;
}

// The strains of a curve: `points` of them, evenly over (0, φ(max)].
QList<double> strains(const Data& d, int points) {
    // Zero strain is never sampled. For example, points 4 and fimax 1.0 give 0.25, 0.5, 0.75 and
    // 1.0; points 0 gives an empty list.
    QList<double> phi;
    const double top = maxStrain(d);
    for (int i = 1; i <= points; ++i)
        phi.append(top * i / points);
    return phi;
}
} // namespace

// The checks run in order and the first failure is returned: blank, over 100 UTF-16 units (a
// character outside the BMP counts as two), a barred character, then blanks at either end.
Checked checkName(const QString& name) {
    const auto refused = [](const QString& why) { return refusal(Refusal::Invalid, why); };
    if (name.trimmed().isEmpty()) return refused(QStringLiteral("Název materiálu nesmí být prázdný."));
    if (name.size() > 100) return refused(QStringLiteral("Název materiálu je delší než 100 znaků."));
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        // A well-formed surrogate pair is skipped as a whole, so only a lone half can reach the
        // surrogate test below.
        if (c.isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        const QChar::Category cat = c.category();
        const bool barred = c.isSurrogate() || cat == QChar::Other_Control || cat == QChar::Other_Format ||
                            cat == QChar::Separator_Line || cat == QChar::Separator_Paragraph ||
                            c.unicode() == 0xFFFE || c.unicode() == 0xFFFF;
        if (barred) {
            // Gives a readable label to a few code points; any other barred character is shown by
            // its code alone.
            static const QMap<ushort, const char*> known{
                {0x00, "NUL"}, {0x09, "tabulátor"},         {0x0A, "LF"},   {0x0D, "CR"}, {0x1B, "ESC"},
                {0x7F, "DEL"}, {0x2028, "oddělovač řádků"}, {0xFEFF, "BOM"}};
            // For example, a tab 0x09 becomes "9" and is padded to "0009".
            const QString code =
                QString::number(c.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0'));
            const char* known_name = known.value(c.unicode(), nullptr);
            // The position i + 1 counts UTF-16 units from 1, so an earlier surrogate pair moves it
            // one further.
            return refused(QStringLiteral("Název materiálu obsahuje nepovolený znak U+%1%2 na %3. místě.")
                               .arg(code, c.isSurrogate() ? QStringLiteral(" (osamocená polovina znaku)")
                                          : known_name
                                              ? QStringLiteral(" (%1)").arg(QString::fromUtf8(known_name))
                                              : QString())
                               .arg(i + 1));
        }
    }
    // Reached only for a non-blank name, so front() and back() exist.
    if (name.front().isSpace() || name.back().isSpace())
        return refused(QStringLiteral("Název materiálu nesmí začínat ani končit mezerou."));
    return Done{};
}

const QList<std::pair<QString, QStringList>>& constantGroups() {
    // Built once, on the first call, in a function-local static; the eight groups keep the listed
    // order and their columns keep the order fieldsOf gives.
    static const QList<std::pair<QString, QStringList>> g = [] {
        QList<std::pair<QString, QStringList>> out;
        for (DataGroup group :
             {DataGroup::Polytropa, DataGroup::Polynom3, DataGroup::Polynom5, DataGroup::PolynomF,
              DataGroup::PolynomD, DataGroup::WorkPolytropa, DataGroup::WorkPolynom, DataGroup::Strain}) {
            QStringList columns;
            for (const DataField* f : fieldsOf(group))
                columns << f->column;
            out.append({groupCaption(group), columns});
        }
        return out;
    }();
    return g;
}

double* constantOf(Data& d, const QString& column) {
    const DataField* f = dataField(column);
    // Returns nullptr for an unknown column or a Materialy column, so only per-temperature
    // constants can be written through it.
    return f && f->table != DataTable::Materialy ? f->in(d) : nullptr;
}

double constantOf(const Data& d, const QString& column) {
    const DataField* f = dataField(column);
    // Returns 0.0 in the same cases, which a caller cannot tell from a stored zero.
    return f && f->table != DataTable::Materialy ? f->of(d) : 0.0;
}

QStringList limited(const QStringList& lines) {
    if (lines.size() <= MaxListedRefusals) return lines;
    QStringList out = lines.mid(0, MaxListedRefusals);
    // For example, 7 lines give the first 5 and then "… a 2 dalších.".
    out << QStringLiteral("… a %1 dalších.").arg(lines.size() - MaxListedRefusals);
    return out;
}

Checked checkMaterial(const Material& m) {
    QStringList out;
    // Every failed rule adds a line rather than stopping, so one save attempt shows all the
    // reasons.
    if (const Checked name = checkName(m.nazev); !name) out << name.text();
    bool finiteValues = true;
    for (double v : {m.rm, m.rp, m.a5, m.z})
        finiteValues = finiteValues && std::isfinite(v);
    if (!finiteValues) out << QStringLiteral("Hodnoty materiálu musí být konečná čísla.");
    // What no steel can have.
    const QList<std::pair<const char*, double>> values{{"Rm", m.rm}, {"Rp", m.rp}, {"A5", m.a5}, {"Z", m.z}};
    // A NaN compares false with 0, so a non-finite value is reported only by the line above.
    for (const auto& [name, v] : values)
        if (v < 0)
            out << QStringLiteral("%1 nesmí být záporné (%2).").arg(QLatin1String(name), formatGeneral(v));
    if (m.z > 100) out << QStringLiteral("Kontrakce Z nemůže být větší než 100 %.");
    QSet<int> seen;
    for (const Data& d : m.temperatures) {
        // Three records at the same temperature give two lines, one for each extra occurrence.
        if (seen.contains(d.teplo)) out << QStringLiteral("Teplota %1 °C je zadána vícekrát.").arg(d.teplo);
        seen.insert(d.teplo);
        if (!temperatureAllowed(d.teplo))
            out << QStringLiteral("Teplota %1 °C je pod absolutní nulou.").arg(d.teplo);
        if (!finite(d))
            out << QStringLiteral("Konstanty při teplotě %1 °C musí být konečná čísla.").arg(d.teplo);
        if (d.fimax < 0 || d.fistr < 0)
            out << QStringLiteral("φ(max) ani φ(str) nesmí být záporné (teplota %1 °C).").arg(d.teplo);
    }
    return refusedLines(Refusal::Invalid, limited(out));
}

// None of these stops a save; they are shown alongside checkMaterial's result.
QStringList warnings(const Material& m) {
    QStringList out;
    if (m.temperatures.isEmpty())
        out << QStringLiteral("Materiál nemá žádnou teplotu: Prolis jej k výpočtu nenabídne.");
    if (m.rm == 0 && m.rp == 0 && m.a5 == 0 && m.z == 0)
        out << QStringLiteral("Rm, Rp, A5 ani Z nejsou zadány.");
    if (m.rp > m.rm) out << QStringLiteral("Mez kluzu Rp je větší než mez pevnosti Rm.");
    if (m.a5 > 100) out << QStringLiteral("Tažnost A5 je větší než 100 %.");
    for (const Data& d : m.temperatures) {
        const QString at = QStringLiteral(" (teplota %1 °C)").arg(d.teplo);
        // Only temperatures above 1250 °C are flagged; 1250 itself passes.
        if (d.teplo > 1250)
            out << QStringLiteral("Teplota %1 °C je nad teplotami tváření oceli.").arg(d.teplo);
        if (d.fistr > d.fimax) out << QStringLiteral("φ(str) je větší než φ(max)") + at + QLatin1Char('.');
        if (availableEquations(d).isEmpty())
            out << QStringLiteral("Chybí konstanty všech rovnic přetvárného odporu") + at + QLatin1Char('.');
        if (d.ppol_a == 0.0 && d.ppn[0] == 0.0)
            out << QStringLiteral("Materiál nemá konstanty pro výpočet přetvárné práce") + at +
                       QLatin1Char('.');
        for (EquationKind k : availableEquations(d)) {
            // Each available equation is sampled at 50 strains. A dropped point makes the curve
            // count as falling, as does any value below its predecessor; negative takes
            // precedence, so an equation yields at most one warning.
            const Curve c = flowCurve(d, k, 50);
            bool falls = c.phi.size() < 50, negative = false;
            for (qsizetype i = 0; i < c.value.size(); ++i) {
                negative = negative || c.value[i] < 0;
                falls = falls || (i > 0 && c.value[i] < c.value[i - 1]);
            }
            if (negative)
                out << QStringLiteral("Křivka rovnice %1 je záporná").arg(equationCaption(k)) + at +
                           QLatin1Char('.');
            else if (falls)
                out << QStringLiteral("Křivka rovnice %1 klesá").arg(equationCaption(k)) + at +
                           QLatin1Char('.');
        }
    }
    return out;
}

QList<EquationKind> availableEquations(const Data& d) {
    QList<EquationKind> out;
    // The four kinds are always tested in this fixed order, so the result keeps it.
    for (EquationKind k :
         {EquationKind::Polytropa, EquationKind::Polynom3, EquationKind::Polynom5, EquationKind::Racionalni})
        if (EquationAvailable(d, k)) out.append(k);
    return out;
}

Curve flowCurve(const Data& d, EquationKind kind, int points) {
    Curve c;
    // phi and value stay paired index by index because both are appended only after FlowStress
    // returns.
    for (double phi : strains(d, points)) {
        try {
            const double v = FlowStress(d, kind, phi);
            c.phi.append(phi);
            c.value.append(v);
        } catch (const Error&) {
            // the model has no value here (a pole of the rational function, ...)
        }
    }
    return c;
}

Curve workCurve(const Data& d, int points) {
    Curve c;
    // As in flowCurve, a strain where SpecificWork throws Error is left out of both lists.
    for (double phi : strains(d, points)) {
        try {
            const double v = SpecificWork(d, phi);
            c.phi.append(phi);
            c.value.append(v);
        } catch (const Error&) {
        }
    }
    return c;
}

QString equationCaption(EquationKind kind) {
    return namesOf(kind).caption;
}

} // namespace prolis::edit
