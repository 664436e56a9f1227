#pragma once
// The forward extrusion unit, which outlives the window: the chosen material
// record and the history of calculations (each its record of texts, its
// numbers and its material). It is a process of the workspace.
#include "ForwardCalc.h"
#include "ForwardRecord.h"
#include "Process.h"
#include "core/History.h"
#include "domain/Data.h"

#include <optional>

namespace prolis::fwd {

class ForwardUnit final : public proc::Unit {
public:
    Data material;
    History<Calculation> history;

    // Appends a calculation, kept in the history's order; its serial number.
    quint64 addCalculation(Calculation c);
    // Deletes entry `index` as the system does (the last entry takes its place).
    void removeCalculation(int index);

    // "Výpočet" of the window: the checks and questions, then the
    // calculation of the die on the unit's material; the serial number of
    // the calculation in the history, or none when a check stopped it.
    // Errors of conversion and arithmetic propagate, the history left as it was.
    std::optional<quint64> calculate(const QString& shownName, EquationKind eq, DieType die, const Inputs& in,
                                     Dialogue& dialogue);

    // The process.
    QString key() const override { return QStringLiteral("forward"); }
    QString plural() const override { return QStringLiteral("dopředné"); }
    QString singular() const override { return QStringLiteral("dopředný"); }
    QString genitive() const override { return QStringLiteral("dopředných"); }
    const QList<proc::PartTable>& parts() const override;
    QList<const char*> numberNames() const override;
    int size() const override { return history.size(); }
    proc::Calculation at(int i) const override;
    QString line(int i) const override;
    std::optional<int> newest() const override;
    void replace(const QList<proc::Calculation>& calculations) override;

    // A calculation of files as one of this unit, and back.
    static proc::Calculation erased(const Calculation& c);
    static Calculation typed(const proc::Calculation& c);

private:
    SharedData m_shared; // the material the last calculation kept
};

} // namespace prolis::fwd
