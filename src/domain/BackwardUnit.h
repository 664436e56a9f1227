#pragma once
// The backward extrusion unit, which outlives the window: the chosen material
// record, the history of calculations (each its record with its summary row,
// which move together, its numbers and its material), and the stop flag
// that makes "Uložit" and "Tisk" skip the latest calculation. It is a
// process of the workspace.
#include "BackwardCalc.h"
#include "BackwardRecord.h"
#include "Process.h"
#include "core/History.h"
#include "domain/Data.h"

#include <QList>
#include <optional>

namespace prolis::bwd {

class BackwardUnit final : public proc::Unit {
public:
    Data material;
    History<Entry> history;
    bool StopFlag = false;

    // Appends a calculation (record and summary row), kept in the history's
    // order; returns its serial number.
    quint64 addCalculation(Entry entry);
    // Deletes entry `index` as the system does (the last entry takes its place).
    void removeCalculation(int index);
    // The summary rows in history order.
    QList<SouhrnVysl> summaryRows() const;

    // "Výpočet" of the window: the checks and questions (which set and clear
    // the stop flag), then the calculation on the unit's material; the
    // serial number of the calculation in the history, or none when a check
    // stopped it. Errors of conversion and arithmetic propagate, the history
    // left as it was.
    std::optional<quint64> calculate(const QString& shownName, EquationKind eq, const Inputs& in,
                                     Dialogue& dialogue);
    // A summary output ran (written, cancelled or failed, handed over,
    // previewed): "Uložit" and "Tisk" skip the latest calculation. One that
    // could not start is not said here and leaves the flag alone.
    void summaryOutputRan() { StopFlag = true; }
    // A summary box ticked or unticked: they act on it again.
    void summaryChoiceChanged() { StopFlag = false; }

    // The process. Putting calculations back clears the stop flag (the
    // summary outputs act on every row again).
    QString key() const override { return QStringLiteral("backward"); }
    QString plural() const override { return QStringLiteral("zpětné"); }
    QString singular() const override { return QStringLiteral("zpětný"); }
    QString genitive() const override { return QStringLiteral("zpětných"); }
    const QList<proc::PartTable>& parts() const override;
    QList<const char*> numberNames() const override;
    int size() const override { return history.size(); }
    proc::Calculation at(int i) const override;
    QString line(int i) const override;
    std::optional<int> newest() const override;
    void replace(const QList<proc::Calculation>& calculations) override;

    static proc::Calculation erased(const Entry& e);
    static Entry typed(const proc::Calculation& c);

private:
    SharedData m_shared; // the material the last calculation kept
};

} // namespace prolis::bwd
