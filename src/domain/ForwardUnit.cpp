/*
 * Runs forward calculations on the unit's own material, keeps them in the history together with
 * the temperature read from each record, and converts between this unit's typed Calculation and
 * the process-neutral proc::Calculation. Every change of the history goes through addCalculation,
 * removeCalculation or replace, and each of them ends with changed(). erased and typed are inverse
 * mappings that follow the Field and Number orders, and parts() describes the columns of the
 * single record table.
 */
#include "ForwardUnit.h"

#include "Equations.h"

namespace prolis::fwd {

quint64 ForwardUnit::addCalculation(Calculation c) {
    // The history receives the temperature parsed from the record's Teplota text alongside the
    // calculation, and returns the serial number it gives the entry.
    const int temperature = temperatureValue(c.record[Field::Teplota]);
    const quint64 serial = history.add(std::move(c), temperature);
    // Called only after the history has changed, so anything answering the notification sees the
    // new entry.
    changed();
    return serial;
}

void ForwardUnit::removeCalculation(int index) {
    history.remove(index);
    changed();
}

std::optional<quint64> ForwardUnit::calculate(const QString& shownName, EquationKind eq, DieType die,
                                              const Inputs& in, Dialogue& dialogue) {
    const DataModel model(material);
    // The calculation is complete before it enters the history: one that
    // stops on an error leaves the history as it was.
    std::optional<Calculation> c = runCalculation(material, shownName, model, eq, die, in, dialogue);
    if (!c) return std::nullopt;
    // A new shared copy is made only when the material differs from the one the last calculation
    // kept; for example, three calculations on an unchanged material point at one Data, and after
    // an edit the next calculation gets a fresh copy while the earlier entries keep the old one.
    if (!m_shared || *m_shared != material) m_shared = std::make_shared<const Data>(material);
    c->material = m_shared;
    return addCalculation(std::move(*c));
}

const QList<proc::PartTable>& ForwardUnit::parts() const {
    // Built once on the first call and then shared by every unit, since the rules depend only on
    // fixed names.
    static const QList<proc::PartTable> tables = [] {
        using proc::Holds;
        // An empty text is listed next to the names, like the empty text Souhrn uses for a field
        // that was not computed.
        QStringList equationTexts{QString()};
        for (const EquationNames& e : equations())
            equationTexts << e.forward;
        const QStringList dies{QString(), dieTypeName(DieType::WithCone), dieTypeName(DieType::WithoutCone)};
        QList<proc::FieldRule> rules{
            {"Ocel", Holds::Name},
            {"Teplota", Holds::Degrees},
            {"Fce", Holds::OneOf, "", equationTexts, false, "není název rovnice přetvárného odporu"},
            {"TypVypoctu", Holds::OneOf, "", dies, false, "není typ výpočtu"},
            {"Alfa2", Holds::Typed, " °", {}, true},
            {"Aj", Holds::Number, " J/mm^3"},
            {"F", Holds::Number, " kN"},
            {"Fmax", Holds::Number, " kN"}};
        for (const char* f : {"D0", "h0", "D1", "D2", "D3", "L1", "L3"})
            rules.append({f, Holds::Typed, " mm"});
        for (const char* f : {"f1", "f2", "f3"})
            rules.append({f, Holds::Typed, ""});
        QList<const char*> names(fieldNames().begin(), fieldNames().end());
        // Every record field whose name begins with Sigma or Tau is a number in MPa, for example
        // SigmaP3 or TauRoFi2min.
        for (const char* f : names)
            if (QLatin1String(f).startsWith(QLatin1String("Sigma")) ||
                QLatin1String(f).startsWith(QLatin1String("Tau")))
                rules.append({f, Holds::Number, " MPa"});
        return QList<proc::PartTable>{proc::partTable("record", names, rules)};
    }();
    return tables;
}

QList<const char*> ForwardUnit::numberNames() const {
    return QList<const char*>(fwd::numberNames().begin(), fwd::numberNames().end());
}

proc::Calculation ForwardUnit::erased(const Calculation& c) {
    proc::Calculation e;
    e.process = QStringLiteral("forward");
    // The record becomes the only part, its texts in Field order; the numbers follow Number order,
    // with missing values kept as none.
    e.parts = {QStringList(c.record.f.begin(), c.record.f.end())};
    e.numbers = QList<std::optional<double>>(c.numbers.v.begin(), c.numbers.v.end());
    e.material = c.material;
    return e;
}

Calculation ForwardUnit::typed(const proc::Calculation& e) {
    Calculation c;
    // Copies only up to the shorter of the stored list and this version's count: a part of 40
    // texts fills fields 0 to 39 and leaves the rest empty, and entries beyond the count are
    // dropped.
    if (!e.parts.isEmpty())
        for (size_t i = 0; i < FieldCount && i < size_t(e.parts[0].size()); ++i)
            c.record.f[i] = e.parts[0][qsizetype(i)];
    for (size_t i = 0; i < NumberCount && i < size_t(e.numbers.size()); ++i)
        c.numbers.v[i] = e.numbers[qsizetype(i)];
    c.material = e.material;
    return c;
}

QString ForwardUnit::line(int i) const {
    const Souhrn& r = history.at(i).record;
    // Any type text other than the with-cone name, including an empty one, gets the without-cone
    // separator.
    return historyLine(r, r[Field::TypVypoctu] == dieTypeName(DieType::WithCone) ? SeparatorWithCone
                                                                                 : SeparatorWithoutCone);
}

std::optional<int> ForwardUnit::newest() const {
    return history.newest();
}

proc::Calculation ForwardUnit::at(int i) const {
    return erased(history.at(i));
}

void ForwardUnit::replace(const QList<proc::Calculation>& calculations) {
    // Everything is converted first and the history is assigned in one step, with each temperature
    // parsed again from its record text.
    QList<std::pair<Calculation, int>> entries;
    entries.reserve(calculations.size());
    for (const proc::Calculation& e : calculations) {
        Calculation c = typed(e);
        const int temperature = temperatureValue(c.record[Field::Teplota]);
        entries.append({std::move(c), temperature});
    }
    history.assign(std::move(entries));
    changed();
}

} // namespace prolis::fwd
