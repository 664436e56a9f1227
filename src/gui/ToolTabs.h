#pragma once
// The tools beside the press in "Průběh síly a lis…": the punch (its steel,
// free length, end conditions, the safety asked against buckling) and the
// shrink-fitted die (rings, diameters, interferences, the steel of each
// layer), analysed at once on every change and remembered for the run.
#include "core/Outcome.h"
#include "domain/Tools.h"

#include <QWidget>
#include <optional>

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QCustomPlot;

namespace prolis {

// The tool steels from the database (none without the table); refused with
// what the user is told when it cannot be read.
Outcome<QList<tools::ToolMaterial>> loadShopToolMaterials();

class PunchTab : public QWidget {
    Q_OBJECT
public:
    explicit PunchTab(const QList<tools::ToolMaterial>& steels, const QString& problem,
                      QWidget* parent = nullptr);
    // The calculation's loads (none: nothing to check).
    void setLoads(const std::optional<tools::ToolLoads>& loads);
    void recompute();
    const std::optional<tools::PunchInput>& input() const { return m_input; }
    const std::optional<tools::PunchVerdict>& verdict() const { return m_verdict; }
    QString resultText() const;

private:
    QList<tools::ToolMaterial> m_steels;
    QString m_problem;
    std::optional<tools::ToolLoads> m_loads;
    std::optional<tools::PunchInput> m_input;
    std::optional<tools::PunchVerdict> m_verdict;
    QString m_refusal;
    QComboBox* m_material;
    QLineEdit* m_length;
    QComboBox* m_beta;
    QLineEdit* m_safety;
    QLabel* m_result;
};

class DieTab : public QWidget {
    Q_OBJECT
public:
    explicit DieTab(const QList<tools::ToolMaterial>& steels, const QString& problem,
                    QWidget* parent = nullptr);
    void setLoads(const std::optional<tools::ToolLoads>& loads);
    void recompute();
    // "Navrhnout": the proposal's interferences into their field.
    void propose();
    const std::optional<tools::DieInput>& input() const { return m_input; }
    const std::optional<tools::DieVerdict>& verdict() const { return m_verdict; }
    QString resultText() const;

private:
    void redraw();
    QList<tools::ToolMaterial> m_steels;
    QString m_problem;
    std::optional<tools::ToolLoads> m_loads;
    std::optional<tools::DieInput> m_input;
    std::optional<tools::DieVerdict> m_verdict;
    QString m_refusal;
    QComboBox* m_rings;
    QLineEdit* m_pressure;
    QLineEdit* m_outer;
    QLineEdit* m_diameters;
    QLineEdit* m_interference;
    QList<QComboBox*> m_materials;
    QFormLayout* m_form;
    QCustomPlot* m_plot;
    QLabel* m_result;
    bool m_filling = false;
};

} // namespace prolis
