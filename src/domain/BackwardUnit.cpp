/*
 * Keeps the backward extrusion history behind the workspace's process interface. calculate runs
 * the dialogue sequence on the unit's material and appends the resulting entry. erased and typed
 * convert between an Entry and the generic proc::Calculation by position, and replace rebuilds the
 * whole history from such calculations. Every change to the history is followed by changed(). Each
 * entry enters the history together with the integer temperature read from its Teplota text.
 */
#include "BackwardUnit.h"

#include "Equations.h"

namespace prolis::bwd {

quint64 BackwardUnit::addCalculation(Entry entry) {
    const int temperature = temperatureValue(entry.record[Field::Teplota]);
    const quint64 serial = history.add(std::move(entry), temperature);
    changed();
    return serial;
}

void BackwardUnit::removeCalculation(int index) {
    history.remove(index);
    changed();
}

QList<SouhrnVysl> BackwardUnit::summaryRows() const {
    QList<SouhrnVysl> rows;
    rows.reserve(history.size());
    for (int i = 0; i < history.size(); ++i)
        rows.append(history.at(i).row);
    return rows;
}

std::optional<quint64> BackwardUnit::calculate(const QString& shownName, EquationKind eq, const Inputs& in,
                                               Dialogue& dialogue) {
    const DataModel model(material);
    // The record and its summary row enter the history together and only when
    // the whole calculation succeeded, so the two never fall out of step.
    std::optional<Entry> entry = runCalculation(material, shownName, model, eq, in, StopFlag, dialogue);
    if (!entry) return std::nullopt;
    // One shared copy of the material is reused while the material stays equal, so consecutive
    // calculations on the same material point at the same record; a changed material gets a fresh
    // copy.
    if (!m_shared || *m_shared != material) m_shared = std::make_shared<const Data>(material);
    entry->material = m_shared;
    return addCalculation(std::move(*entry));
}

const QList<proc::PartTable>& BackwardUnit::parts() const {
    // Built once on the first call and returned by reference from then on, for every unit.
    static const QList<proc::PartTable> tables = [] {
        using proc::Holds;
        // The leading empty text lets Fce be blank as well as one of the backward equation names.
        QStringList equationTexts{QString()};
        for (const EquationNames& e : equations())
            equationTexts << e.backward;
        QList<proc::FieldRule> rules{
            {"Ocel", Holds::Name},
            {"Teplota", Holds::Degrees},
            {"Fce", Holds::OneOf, "", equationTexts, false, "není název rovnice přetvárného odporu"},
            {"SigmaP1", Holds::Number, " MPa"},
            {"SigmaPc", Holds::Number, " MPa"},
            {"SigmaP2str", Holds::Number, " MPa"},
            {"SigmaZ1str", Holds::Number, " MPa"},
            {"Aj1", Holds::Number, " J/mm^3"},
            {"Ajc", Holds::Number, " J/mm^3"},
            {"Ac", Holds::Number, " J"},
            {"F", Holds::Number, " kN"}};
        // The geometry inputs carry the mm unit and the friction coefficients none.
        for (const char* f : {"D0", "h0", "d", "H"})
            rules.append({f, Holds::Typed, " mm"});
        for (const char* f : {"f1", "f2"})
            rules.append({f, Holds::Typed, ""});
        return QList<proc::PartTable>{
            proc::partTable("record", QList<const char*>(fieldNames().begin(), fieldNames().end()), rules),
            proc::partTable("row", QList<const char*>(summaryFieldNames().begin(), summaryFieldNames().end()),
                            {{"Ocel", Holds::Name}, {"Teplota", Holds::Degrees}})};
    }();
    return tables;
}

QList<const char*> BackwardUnit::numberNames() const {
    return QList<const char*>(bwd::numberNames().begin(), bwd::numberNames().end());
}

// The record goes first and the summary row second, the order typed reads them back in.
proc::Calculation BackwardUnit::erased(const Entry& e) {
    proc::Calculation c;
    c.process = QStringLiteral("backward");
    c.parts = {QStringList(e.record.f.begin(), e.record.f.end()),
               QStringList(e.row.f.begin(), e.row.f.end())};
    c.numbers = QList<std::optional<double>>(e.numbers.v.begin(), e.numbers.v.end());
    c.material = e.material;
    return c;
}

// Copies each list by position and stops at the shorter of the table and the given list. A
// calculation with fewer or no parts or numbers leaves the remaining texts empty and numbers
// unset, and extra items are dropped.
Entry BackwardUnit::typed(const proc::Calculation& c) {
    Entry e;
    if (c.parts.size() > 0)
        for (size_t i = 0; i < FieldCount && i < size_t(c.parts[0].size()); ++i)
            e.record.f[i] = c.parts[0][qsizetype(i)];
    if (c.parts.size() > 1)
        for (size_t i = 0; i < SummaryFieldCount && i < size_t(c.parts[1].size()); ++i)
            e.row.f[i] = c.parts[1][qsizetype(i)];
    for (size_t i = 0; i < NumberCount && i < size_t(c.numbers.size()); ++i)
        e.numbers.v[i] = c.numbers[qsizetype(i)];
    e.material = c.material;
    return e;
}

QString BackwardUnit::line(int i) const {
    return historyLine(history.at(i).record);
}

std::optional<int> BackwardUnit::newest() const {
    return history.newest();
}

proc::Calculation BackwardUnit::at(int i) const {
    return erased(history.at(i));
}

void BackwardUnit::replace(const QList<proc::Calculation>& calculations) {
    QList<std::pair<Entry, int>> entries;
    entries.reserve(calculations.size());
    for (const proc::Calculation& c : calculations) {
        Entry e = typed(c);
        const int temperature = temperatureValue(e.record[Field::Teplota]);
        entries.append({std::move(e), temperature});
    }
    // The whole history is swapped in one step after every entry has been converted.
    history.assign(std::move(entries));
    StopFlag = false;
    changed();
}

} // namespace prolis::bwd
