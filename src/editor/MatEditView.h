#pragma once
// The pieces the editor window draws with (defined with its views).
#include "core/NumberText.h"
#include "domain/FlowModel.h"

#include <QColor>
#include <QString>
#include <QTableWidgetItem>

class QCPRange;
class QCustomPlot;
class QLineEdit;
class QScrollArea;
class QWidget;

namespace prolis::edit::view {

// The caption of a field on the form ("φ(max)" for fimax).
QString caption(const QString& field);
// A field whose text is no value: marked red.
void markInvalid(QLineEdit* e, bool invalid);
// A plot of φ against `yLabel`, its legend below the axes.
QCustomPlot* makePlot(const QString& yLabel);
// The axes around the curves with a margin, so that no point sits on the
// frame (φ from 0); without a curve the default range, not the last one.
void fitAxes(QCustomPlot* plot, const QCPRange& noCurveX, const QCPRange& noCurveY);
// The legend in as many columns as its longest entry leaves room for, so
// that every entry is read whole; out of the layout while it is empty.
void fitLegend(QCustomPlot* plot);
// R² and deviations as an engineer reads them: four significant digits,
// with the decimal comma.
QString significant(double v);
// One colour per equation, the same for its curve and for its fit.
QColor colourOf(EquationKind kind);
// `w` in a scroll area at least `minimumWidth` wide.
QScrollArea* scrolled(QWidget* w, int minimumWidth);

// A number of the material list: written with the decimal comma as the form
// writes it, sorted by its value.
class NumberItem final : public QTableWidgetItem {
public:
    explicit NumberItem(double v) : QTableWidgetItem(formatGeneral(v)) { setData(Qt::UserRole, v); }
    bool operator<(const QTableWidgetItem& other) const override {
        return data(Qt::UserRole).toDouble() < other.data(Qt::UserRole).toDouble();
    }
};

} // namespace prolis::edit::view
