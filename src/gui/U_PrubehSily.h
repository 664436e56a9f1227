#pragma once
// "Průběh síly a lis…": the load–stroke curve of any calculation of the
// histories, drawn with the force the chosen press allows over the same
// travel, the utilisation, the work and the verdict; beside it the punch and
// the die of the calculation; the report pages in the print preview and the
// points as a CSV file.
#include "core/Outcome.h"
#include "domain/Press.h"
#include "domain/Process.h"
#include "domain/Tools.h"

#include <QDialog>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QCustomPlot;
class QTabWidget;

namespace prolis {

class Workspace;
class PunchTab;
class DieTab;

// The shop's presses from the database (a database without the table has
// none); refused with what the user is told when it cannot be read.
Outcome<QList<press::Press>> loadShopPresses();

class TPrubehSily : public QDialog {
    Q_OBJECT
public:
    // `presses` and `steels` as loadShopPresses and loadShopToolMaterials gave them.
    TPrubehSily(const Workspace& workspace, Outcome<QList<press::Press>> presses,
                Outcome<QList<tools::ToolMaterial>> steels = QList<tools::ToolMaterial>{},
                QWidget* owner = nullptr);

    void VypocetChange();
    void LisChange();
    void TiskClick();
    void UlozitCsvClick();

    // What the window shows now (for its tests and the benchmark).
    const std::optional<press::LoadStroke>& curve() const { return m_curve; }
    const std::optional<press::PressVerdict>& verdict() const { return m_verdict; }
    QString resultText() const;
    PunchTab& punch() const { return *m_punch; }
    DieTab& die() const { return *m_die; }

private:
    void redraw();
    std::optional<proc::Calculation> chosenCalculation() const;
    std::optional<press::Press> chosenPress() const;

    QList<std::pair<const proc::Unit*, int>> m_entries; // the combo box's calculations
    QList<press::Press> m_presses;
    QString m_pressesProblem;
    std::optional<proc::Calculation> m_calculation;
    std::optional<press::LoadStroke> m_curve;
    std::optional<press::PressVerdict> m_verdict;

    QComboBox* m_vypocet;
    QComboBox* m_lis;
    QCustomPlot* m_graf;
    QLabel* m_vysledek;
    QPushButton* m_tisk;
    QPushButton* m_csv;
    QTabWidget* m_parts;
    PunchTab* m_punch;
    DieTab* m_die;
};

inline const QString MsgNoCalculations = QStringLiteral(
    "Historie neobsahuje žádný výpočet.\rSpočítejte nejprve dopředné nebo zpětné protlačování.");

} // namespace prolis
