/*
 * Holds the editing state of one material between the repository and the editor form. m_loaded is
 * the material as the database had it, m_material holds the material-level fields with its
 * temperatures taken out, and m_temperatures holds one entry per temperature with its record,
 * measured curve, fits, ticked fits, texts that failed to parse, and a serial number that survives
 * sorting. Form text goes in through setField and comes back through fieldText, so text that is
 * not a value is kept and shown again instead of being lost. edited() rebuilds the material to
 * compare with m_loaded, to check and to save. save and applyImport both end in show, which
 * rebuilds the entries.
 */
#include "MaterialSession.h"
#include "domain/Temperatures.h"

#include "MaterialFiles.h"
#include "core/NumberText.h"
#include "domain/DataFields.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace prolis::edit {

namespace {

// A material value (Rm, Rp, A5, Z) by its field name.
Outcome<double> materialValue(const Material& m, const QString& field) {
    const DataField* f = dataField(field);
    if (!f) return refusal(Refusal::NotFound, QStringLiteral("Pole „%1“ materiál nemá.").arg(field));
    // Reads the field from the material's row as Data, in the same layout the records use.
    return f->of(materialRow(m));
}

// Expects a field that dataField knows. The callers first check isMaterialField.
void setMaterialValue(Material& m, const QString& field, double v) {
    Data row = materialRow(m);
    if (double* target = dataField(field)->in(row)) *target = v;
    setMaterialRow(m, row);
}

// A number as the fields take it: the decimal comma, an empty field 0.
bool parseNumber(const QString& text, double& value) {
    if (text.trimmed().isEmpty()) {
        value = 0;
        return true;
    }
    const Outcome<double> v = numberFromText(text.trimmed());
    if (!v || !std::isfinite(*v)) return false;
    value = *v;
    return true;
}

// A temperature: whole degrees the record can hold (16 bits).
bool parseTemperature(const QString& text, int& value) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return false;
    qsizetype i = t.front() == u'-' || t.front() == u'+' ? 1 : 0;
    if (i == t.size()) return false;
    for (qsizetype j = i; j < t.size(); ++j)
        if (t[j] < u'0' || t[j] > u'9') return false;
    bool ok = false;
    const long long v = t.toLongLong(&ok);
    if (!ok || v < -32768 || v > 32767) return false;
    value = static_cast<int>(v);
    return true;
}

} // namespace

bool isMaterialField(const QString& field) {
    const DataField* f = dataField(field);
    return f && f->table == DataTable::Materialy;
}

bool isTemperatureField(const QString& field) {
    Data d;
    // Any field that constantOf finds in a temperature record, or "teplo" itself.
    return field == u"teplo" || constantOf(d, field) != nullptr;
}

QString fieldCaption(const QString& field) {
    const DataField* f = dataField(field);
    return f ? f->caption : field;
}

void MaterialSession::refreshList() {
    m_listed = m_repository.list();
}

// Rebuilds the material from the form: the temperatures in their current order, and a curve only
// for those that have measured points.
Material MaterialSession::edited() const {
    Material m = m_material;
    m.temperatures.clear();
    m.curves.clear();
    for (const Temperature& t : m_temperatures) {
        m.temperatures.append(t.data);
        if (!t.curve.points.isEmpty()) m.curves.insert(t.data.teplo, t.curve);
    }
    return m;
}

bool MaterialSession::isModified() const {
    // Text that does not parse counts as a change, because it would be lost on save.
    if (!m_invalid.isEmpty()) return true;
    for (const Temperature& t : m_temperatures)
        if (!t.invalid.isEmpty()) return true;
    // A new material counts as modified once it differs from an empty Material.
    return m_loaded ? edited() != *m_loaded : edited() != Material{};
}

// Replaces the whole form state. Each temperature gets a new serial, picks up its stored curve,
// and has fits computed again, with any refusal ignored. The first row is chosen afterwards.
void MaterialSession::show(const std::optional<Material>& loaded, const Material& m) {
    m_loaded = loaded;
    m_material = m;
    m_material.temperatures.clear();
    m_invalid.clear();
    m_temperatures.clear();
    for (const Data& d : m.temperatures) {
        Temperature t;
        t.data = d;
        t.serial = m_nextSerial++;
        // A curve kept with the material comes back with its fits.
        if (const auto c = m.curves.constFind(d.teplo); c != m.curves.cend()) {
            t.curve = *c;
            // A curve no law can be fitted to now is shown without fits.
            static_cast<void>(fitTemperature(t));
        }
        m_temperatures.append(t);
    }
    // Cleared before sorting so that sortTemperatures has no earlier choice to follow.
    m_chosen = -1;
    sortTemperatures();
    m_chosen = m_temperatures.isEmpty() ? -1 : 0;
}

bool MaterialSession::open(int id) {
    const std::optional<Material> m = m_repository.load(id);
    if (!m) {
        // The material has gone from the database, so the list is refreshed to drop it.
        refreshList();
        return false;
    }
    show(m, *m);
    return true;
}

void MaterialSession::newMaterial() {
    show(std::nullopt, Material{});
}

bool MaterialSession::copyLoaded() {
    // Only a material already in the database can be copied or removed. A new, unsaved one is
    // ignored.
    if (!m_loaded || !m_loaded->id) return false;
    const int id = m_repository.duplicate(*m_loaded);
    refreshList();
    open(id);
    return true;
}

void MaterialSession::removeLoaded() {
    if (!m_loaded || !m_loaded->id) return;
    m_repository.remove(*m_loaded);
    newMaterial();
    refreshList();
}

MaterialSession::Temperature* MaterialSession::chosenTemperature() {
    return m_chosen >= 0 && m_chosen < m_temperatures.size() ? &m_temperatures[m_chosen] : nullptr;
}

const MaterialSession::Temperature* MaterialSession::chosenTemperature() const {
    return m_chosen >= 0 && m_chosen < m_temperatures.size() ? &m_temperatures[m_chosen] : nullptr;
}

const Data* MaterialSession::chosen() const {
    const Temperature* t = chosenTemperature();
    return t ? &t->data : nullptr;
}

void MaterialSession::choose(int row) {
    m_chosen = row >= 0 && row < m_temperatures.size() ? row : -1;
}

void MaterialSession::sortTemperatures() {
    // The chosen temperature stays chosen wherever it moves to.
    const int serial = chosenTemperature() ? chosenTemperature()->serial : -1;
    // A stable sort keeps rows with equal temperatures in the order they were added.
    std::stable_sort(m_temperatures.begin(), m_temperatures.end(),
                     [](const Temperature& a, const Temperature& b) { return a.data.teplo < b.data.teplo; });
    for (qsizetype i = 0; i < m_temperatures.size(); ++i)
        if (m_temperatures[i].serial == serial) m_chosen = static_cast<int>(i);
}

// Refuses a temperature outside the range that temperatureAllowed accepts. With copyChosen, the
// chosen row's record, curve, fits and unparsed texts are copied. Its temperature's unparsed text
// is then dropped because the new value replaces it. The new row becomes the chosen one after
// sorting, for example a copy of 20 °C added as 400 °C.
Checked MaterialSession::addTemperature(int temperature, bool copyChosen) {
    if (!temperatureAllowed(temperature))
        return refusal(
            Refusal::Invalid,
            QStringLiteral("Teplotu %1 °C nelze přidat: záznam materiálu drží teploty od −273 do 32767 °C.")
                .arg(temperature));
    Temperature t;
    if (copyChosen && chosenTemperature()) t = *chosenTemperature();
    t.serial = m_nextSerial++;
    t.data.teplo = static_cast<std::int16_t>(temperature);
    t.invalid.remove(QStringLiteral("teplo"));
    m_temperatures.append(t);
    m_chosen = static_cast<int>(m_temperatures.size()) - 1;
    sortTemperatures();
    return Done{};
}

void MaterialSession::removeChosenTemperature() {
    if (!chosenTemperature()) return;
    m_temperatures.removeAt(m_chosen);
    // The choice moves to the row now at the same place, or back one place at the end. Example:
    // removing index 2 of three rows chooses index 1, and removing the only row gives -1.
    m_chosen = std::min(m_chosen, static_cast<int>(m_temperatures.size()) - 1);
}

// The name takes any text. Material fields apply to the whole material. Temperature fields apply
// only to the chosen row and are ignored when no row is chosen. A field that does not parse keeps
// its text in an invalid map and leaves the stored value as it was.
void MaterialSession::setField(const QString& field, const QString& text) {
    if (field == u"nazev") {
        m_material.nazev = text;
        return;
    }
    if (isMaterialField(field)) {
        double v = 0;
        if (parseNumber(text, v)) {
            setMaterialValue(m_material, field, v);
            m_invalid.remove(field);
        } else {
            m_invalid.insert(field, text);
        }
        return;
    }
    Temperature* t = chosenTemperature();
    if (!t) return;
    if (field == u"teplo") {
        int v = 0;
        if (parseTemperature(text, v)) {
            t->data.teplo = static_cast<std::int16_t>(v);
            t->invalid.remove(field);
            // A changed temperature can move its row, and the serial keeps the choice on it.
            sortTemperatures();
        } else {
            t->invalid.insert(field, text);
        }
        return;
    }
    double* c = constantOf(t->data, field);
    if (!c) return;
    double v = 0;
    if (parseNumber(text, v)) {
        *c = v;
        t->invalid.remove(field);
    } else {
        t->invalid.insert(field, text);
    }
}

QString MaterialSession::fieldText(const QString& field) const {
    if (field == u"nazev") return m_material.nazev;
    if (isMaterialField(field)) {
        if (m_invalid.contains(field)) return m_invalid.value(field);
        // An unknown field shows as 0.
        return formatGeneral(materialValue(m_material, field).valueOr(0));
    }
    const Temperature* t = chosenTemperature();
    if (!t) return {};
    if (t->invalid.contains(field)) return t->invalid.value(field);
    if (field == u"teplo") return QString::number(t->data.teplo);
    return formatGeneral(constantOf(t->data, field));
}

bool MaterialSession::fieldValid(const QString& field) const {
    // An empty name passes here. savable refuses it through checkMaterial when saving.
    if (field == u"nazev") return m_material.nazev.isEmpty() || checkName(m_material.nazev).ok();
    if (isMaterialField(field)) return !m_invalid.contains(field);
    const Temperature* t = chosenTemperature();
    return !t || !t->invalid.contains(field);
}

QStringList MaterialSession::invalidFields() const {
    QStringList out;
    for (auto it = m_invalid.begin(); it != m_invalid.end(); ++it)
        out << QStringLiteral("%1: „%2“").arg(fieldCaption(it.key()), it.value());
    for (const Temperature& t : m_temperatures)
        for (auto it = t.invalid.begin(); it != t.invalid.end(); ++it)
            out << QStringLiteral("%1 (teplota %2 °C): „%3“")
                       .arg(fieldCaption(it.key()))
                       .arg(t.data.teplo)
                       .arg(it.value());
    return out;
}

void MaterialSession::setCurve(const QList<fit::Point>& points, const QString& source) {
    Temperature* t = chosenTemperature();
    if (!t) return;
    QDateTime now = QDateTime::currentDateTimeUtc();
    // Truncated to whole seconds, so the time survives the ISO 8601 text of an exported file
    // unchanged.
    now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    t->curve = {points, source, now, m_repository.user()};
    // Fits of an earlier curve no longer apply, so they are dropped until fitCurve runs again.
    t->fits.reset();
    t->ticked.clear();
}

const QList<fit::Point>& MaterialSession::curve() const {
    static const QList<fit::Point> none;
    const Temperature* t = chosenTemperature();
    return t ? t->curve.points : none;
}

const MeasuredCurve* MaterialSession::measured() const {
    const Temperature* t = chosenTemperature();
    return t && !t->curve.points.isEmpty() ? &t->curve : nullptr;
}

const std::optional<fit::Fits>& MaterialSession::fits() const {
    static const std::optional<fit::Fits> none;
    const Temperature* t = chosenTemperature();
    return t ? t->fits : none;
}

Checked MaterialSession::fitCurve() {
    Temperature* t = chosenTemperature();
    if (!t) return refusal(Refusal::NotFound, QStringLiteral("Nejprve vyberte teplotu."));
    if (t->curve.points.isEmpty())
        return refusal(Refusal::NotFound, QStringLiteral("Nejprve načtěte naměřenou křivku."));
    return fitTemperature(*t);
}

// A positive fistr in the record is passed as the fit's phiStr. Each fit starts ticked exactly
// when it was made. If none were made, the refusal joins all reasons with '\r', but the fits stay
// stored so the list can show each one's reason.
Checked MaterialSession::fitTemperature(Temperature& t) {
    fit::Options options;
    if (t.data.fistr > 0) options.phiStr = t.data.fistr;
    Outcome<fit::Fits> r = fit::fitAll(t.curve.points, options);
    if (!r) return r.refusal();
    t.fits = *r;
    t.ticked.clear();
    for (const fit::Fit& f : r->fits)
        t.ticked << f.made();
    // Every fit refused: the reasons at once (the list shows them too).
    if (!r->anyMade()) return refusal(Refusal::Invalid, r->reasons().join(QLatin1Char('\r')));
    return Done{};
}

QList<fit::Fit> MaterialSession::fitList() const {
    const std::optional<fit::Fits>& r = fits();
    return r ? r->fits : QList<fit::Fit>{};
}

bool MaterialSession::fitTicked(int row) const {
    const Temperature* t = chosenTemperature();
    return t && row >= 0 && row < t->ticked.size() && t->ticked[row];
}

void MaterialSession::tickFit(int row, bool ticked) {
    Temperature* t = chosenTemperature();
    // A fit that was not made can never be ticked.
    if (t && row >= 0 && row < t->ticked.size()) t->ticked[row] = ticked && fitList()[row].made();
}

// Writes the constants of every ticked fit into the chosen record. For each law it asks
// shortestConstants, passing a tolerance of 0.01, for constants that the law's model evaluates
// over sample strains. The samples are the measured φ inside the fit's range plus 51 evenly spaced
// points. Example: a range 0.1 to 1.1 adds 0.1, 0.12 and so on up to 1.1.
void MaterialSession::takeTickedFits() {
    Temperature* t = chosenTemperature();
    if (!t || !t->fits) return;
    const Data fitted = t->fits->constants();
    const QList<fit::Fit> list = fitList();
    for (int row = 0; row < list.size(); ++row) {
        if (!fitTicked(row)) continue;
        const fit::Fit& f = list[row];
        const fit::Quality& q = f.quality;
        QList<double> strains;
        for (const fit::Point& p : t->curve.points)
            if (p.phi >= q.phiMin && p.phi <= q.phiMax) strains << p.phi;
        for (int i = 0; i <= 50; ++i)
            strains << q.phiMin + (q.phiMax - q.phiMin) * i / 50;
        for (const fit::Law& law : f.laws) {
            // A work curve of its own law alone (ppn takes precedence over ppol).
            const auto model = [&](const std::vector<double>& values, double phi) {
                Data d = fitted;
                // For a polytrope's work law the ppn constants are zeroed, so only ppol shapes the
                // work curve being fitted.
                if (law.work && f.kind == fit::FitKind::Polytropa) d.ppn.fill(0);
                for (qsizetype i = 0; i < law.columns.size(); ++i)
                    *constantOf(d, law.columns[i]) = values[static_cast<size_t>(i)];
                // The model returns specific work scaled by 1000 for a work law, and flow stress
                // under the fit's equation otherwise.
                return law.work ? SpecificWork(d, phi) * 1000.0 : FlowStress(d, f.equation(), phi);
            };
            const std::vector<double> shortest = fit::shortestConstants(law.values, model, strains, 0.01);
            for (qsizetype i = 0; i < law.columns.size(); ++i) {
                *constantOf(t->data, law.columns[i]) = shortest[static_cast<size_t>(i)];
                // A constant taken from a fit replaces any unparsed text that field held.
                t->invalid.remove(law.columns[i]);
            }
        }
    }
    // A record with fimax 0 takes the fitted one.
    if (t->data.fimax == 0) t->data.fimax = fitted.fimax;
}

Checked MaterialSession::savable() const {
    QStringList out;
    const QStringList invalid = invalidFields();
    if (!invalid.isEmpty())
        out << QStringLiteral("Tato pole neobsahují platnou hodnotu: %1.")
                   .arg(limited(invalid).join(QStringLiteral(", ")));
    if (const Checked material = checkMaterial(edited()); !material) out << material.text();
    return refusedLines(Refusal::Invalid, out);
}

QStringList MaterialSession::similarNames() const {
    if (m_material.nazev.trimmed().isEmpty()) return {};
    return m_repository.similarNames(m_material.nazev);
}

Checked MaterialSession::nameFree() const {
    if (m_material.nazev.isEmpty()) return Done{};
    const std::optional<int> found = m_repository.findByName(m_material.nazev);
    // The material's own name, found under its current id, is free.
    if (!found || found == currentId()) return Done{};
    return refusal(Refusal::Invalid, QStringLiteral("Materiál „%1“ už v databázi je.").arg(m_material.nazev));
}

QStringList MaterialSession::saveWarnings() const {
    QStringList out = warnings(edited());
    for (const QString& name : similarNames())
        out << QStringLiteral(
                   "V databázi je materiál „%1“, jehož název se od „%2“ liší jen velikostí písmen, "
                   "diakritikou nebo mezerami.")
                   .arg(name, m_material.nazev);
    return out;
}

// Saves edited() over m_loaded, then reloads the saved material so that the form shows what the
// database holds. Curves, fits and ticks carry over by temperature, and the choice carries over by
// degrees. A refused save throws and leaves the form unchanged, except that DeletedMeanwhile first
// turns the form into a new material.
int MaterialSession::save() {
    int id = 0;
    try {
        id = m_repository.save(m_loaded, edited());
    } catch (const DeletedMeanwhile&) {
        // Gone from the database: the form holds a new material now.
        m_loaded.reset();
        m_material.id.reset();
        refreshList();
        throw;
    }
    // Kept before show rebuilds the rows, because show recomputes fits and resets the ticks.
    QList<Temperature> before = m_temperatures;
    const int chosenDegrees = chosen() ? chosen()->teplo : 0;
    const bool hadChosen = chosen() != nullptr;
    if (const std::optional<Material> saved = m_repository.load(id)) {
        show(saved, *saved);
        for (Temperature& t : m_temperatures)
            for (const Temperature& b : before)
                if (b.data.teplo == t.data.teplo) {
                    t.curve = b.curve;
                    t.fits = b.fits;
                    t.ticked = b.ticked;
                }
        for (int i = 0; hadChosen && i < m_temperatures.size(); ++i)
            if (m_temperatures[i].data.teplo == chosenDegrees) m_chosen = i;
        // A database without the table of curves keeps none: the curves stay
        // on the form, and are no unsaved change.
        if (!m_repository.keepsCurves() && m_loaded) m_loaded->curves = edited().curves;
    }
    refreshList();
    return id;
}

// Reads and checks a file without changing the form, and reports whether a material of the same
// exact name would be replaced and which names are similar.
Outcome<MaterialSession::Import> MaterialSession::prepareImport(const QString& path) const {
    const Outcome<Material> file = readMaterialFile(path);
    if (!file) return file.refusal();
    Import out;
    out.material = *file;
    out.replaces = m_repository.findByName(file->nazev);
    out.similar = m_repository.similarNames(file->nazev);
    return out;
}

void MaterialSession::applyImport(const Import& import) {
    Material m = import.material;
    std::optional<Material> loaded;
    if (import.replaces) {
        loaded = m_repository.load(*import.replaces);
        // If the material to be replaced has since gone, the import is shown as a new material
        // with no id.
        if (loaded) m.id = import.replaces;
    }
    show(loaded, m);
}

} // namespace prolis::edit
