// The editor window's views of the session: its panes built, the material
// and its temperatures shown, the fits listed and the curves plotted.
#include "MatEditView.h"
#include "U_MatEdit.h"

#include "core/NumberText.h"
#include "domain/DataFields.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <qcustomplot.h>

namespace prolis::edit {

namespace view {

// Gives the two φ constants the labels φ(max) and φ(str); every other field is labelled by its
// name as it stands.
QString caption(const QString& field) {
    if (field == u"fimax") return QStringLiteral("φ(max)");
    if (field == u"fistr") return QStringLiteral("φ(str)");
    return field;
}

// A rejected value gets a red background; a valid one gets an empty style sheet, which returns the
// edit to its default look rather than setting a colour.
void markInvalid(QLineEdit* e, bool invalid) {
    e->setStyleSheet(invalid ? QStringLiteral("background: #ffb0b0;") : QString());
}

// The legend is taken out of the inset layout here and left with no place; fitLegend puts it into
// row 1 of the plot layout once it has an entry.
QCustomPlot* makePlot(const QString& yLabel) {
    auto* plot = new QCustomPlot;
    plot->setMinimumSize(220, 160);
    plot->xAxis->setLabel(QStringLiteral("φ [-]"));
    plot->yAxis->setLabel(yLabel);
    // Ticks far enough apart to be read at any size of the plot.
    for (QCPAxis* axis : {plot->xAxis, plot->yAxis})
        axis->ticker()->setTickCount(5);
    plot->legend->setVisible(true);
    // The legend below the axes, where it covers no curve (put there when
    // there is a curve: an empty legend would narrow the axes to nothing).
    plot->axisRect()->insetLayout()->take(plot->legend);
    // Columns first, so the entries fill a row before starting the next; the wrap that fitLegend
    // sets decides how many go in a row.
    plot->legend->setFillOrder(QCPLayoutGrid::foColumnsFirst);
    plot->legend->setBorderPen(Qt::NoPen);
    QFont small = plot->legend->font();
    // The legend font is 85 % of the plot's font size, so more entries fit in a row.
    small.setPointSizeF(small.pointSizeF() * 0.85);
    plot->legend->setFont(small);
    return plot;
}

// The axes around the curves with a margin, so that no point sits on the
// frame (φ from 0); without a curve the default range, not the last one.
void fitAxes(QCustomPlot* plot, const QCPRange& noCurveX, const QCPRange& noCurveY) {
    // The key and value ranges of every graph that has data are merged into one box; a graph
    // without data (found false) is skipped, such as an equation whose graph exists only to name
    // the colour of its fit.
    bool any = false;
    QCPRange x, y;
    for (int i = 0; i < plot->graphCount(); ++i) {
        bool found = false;
        const QCPRange gx = plot->graph(i)->getKeyRange(found);
        if (!found) continue;
        const QCPRange gy = plot->graph(i)->getValueRange(found);
        if (!found) continue;
        x = any ? QCPRange(std::min(x.lower, gx.lower), std::max(x.upper, gx.upper)) : gx;
        y = any ? QCPRange(std::min(y.lower, gy.lower), std::max(y.upper, gy.upper)) : gy;
        any = true;
    }
    if (!any) {
        plot->xAxis->setRange(noCurveX);
        plot->yAxis->setRange(noCurveY);
        return;
    }
    // The margin is 6 % of the span. A flat range has size 0, so |upper| is used instead: for
    // values all at 200 that gives 200·0,06 = 12, and for values at 0 the floor of 1 gives 0,06.
    const auto margin = [](const QCPRange& r) {
        const double span = r.size() > 0 ? r.size() : std::max(std::fabs(r.upper), 1.0);
        return span * 0.06;
    };
    // x starts at 0 whenever the data begin at or above their margin: for φ from 0,1 to 1,0 the
    // margin is 0,054, so the axis runs from 0 to 1,054. Only data below zero push the lower end
    // under 0.
    plot->xAxis->setRange(std::min(0.0, x.lower - margin(x)), x.upper + margin(x));
    plot->yAxis->setRange(y.lower - margin(y), y.upper + margin(y));
}

// The legend in as many columns as its longest entry leaves room for, so
// that every entry is read whole; out of the layout while it is empty.
void fitLegend(QCustomPlot* plot) {
    QCPLegend* legend = plot->legend;
    QCPLayoutGrid* layout = plot->plotLayout();
    // The legend counts as shown only when it sits at row 1, column 0 of the main layout, which is
    // the place this function gives it.
    const bool shown = layout->hasElement(1, 0) && layout->element(1, 0) == legend;
    // With no entries the legend leaves the layout and simplify drops the empty row, so the axis
    // rect gets the whole height back.
    if (legend->itemCount() == 0) {
        if (shown) {
            layout->take(legend);
            layout->simplify();
        }
        return;
    }
    const QFontMetrics metrics(legend->font());
    // The widest entry is measured by its name in the legend font; items that are not plottable
    // entries are ignored.
    int widest = 0;
    for (int i = 0; i < legend->itemCount(); ++i)
        if (auto* item = qobject_cast<QCPPlottableLegendItem*>(legend->item(i)))
            widest = std::max(widest, metrics.horizontalAdvance(item->plottable()->name()));
    // Each entry needs its text, its icon, its padding and a 16 px gap. With a 200 px name, a 32
    // px icon and 7 px padding that is 255 px, so a 600 px plot takes 600/255 = 2 columns. The
    // result is clamped to 1 to 3 columns.
    const int entry = widest + legend->iconSize().width() + legend->iconTextPadding() + 16;
    const int columns = std::clamp(plot->width() / std::max(entry, 1), 1, 3);
    // The items are placed anew only when the column count changes or the grid is wider than
    // allowed, so an unchanged legend is not relaid on every replot.
    if (columns != legend->wrap() || legend->columnCount() > columns) {
        legend->setWrap(columns);
        legend->setFillOrder(QCPLayoutGrid::foColumnsFirst, true); // the entries placed anew
    }
    if (!shown) {
        // The legend goes in row 1, below the axis rect; the tiny stretch factor keeps that row at
        // its least height while the axes take the rest.
        layout->addElement(1, 0, legend);
        layout->setRowStretchFactor(1, 0.001);
    }
}

// R² and deviations as an engineer reads them: four significant digits,
// with the decimal comma.
QString significant(double v) {
    // Uses the 'g' format with four digits: 0.987654 becomes "0,9877" and 12345.6 becomes
    // "1,235e+04".
    return QString::number(v, 'g', 4).replace(QLatin1Char('.'), QLatin1Char(','));
}

// One colour per equation, the same for its curve and for its fit.
QColor colourOf(EquationKind kind) {
    // Every kind not listed, Racionalni among them, gets the red.
    switch (kind) {
    case EquationKind::Polytropa:
        return QColor(0x1f, 0x5a, 0x9e);
    case EquationKind::Polynom3:
        return QColor(0xd9, 0x82, 0x2b);
    case EquationKind::Polynom5:
        return QColor(0x2e, 0x85, 0x40);
    default:
        return QColor(0xb3, 0x3a, 0x3a);
    }
}

// The widget resizes with the area and shows a horizontal bar only when the area is narrower than
// the widget's least width; minimumWidth bounds the area itself.
QScrollArea* scrolled(QWidget* w, int minimumWidth) {
    auto* scroll = new QScrollArea;
    scroll->setWidget(w);
    scroll->setWidgetResizable(true);
    scroll->setMinimumWidth(minimumWidth);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    return scroll;
}

} // namespace view

using namespace view;

// Each field of the Materialy table gets an edit labelled "caption [unit]", or the caption alone
// when there is no unit. Each edit is stored in m_fields under the field's name, and showMaterial
// fills the edits through that map.
QWidget* TMatEdit::buildMiddle() {
    auto* panel = new QWidget;
    auto* middle = new QVBoxLayout(panel);
    auto* materialBox = new QGroupBox(QStringLiteral("Materiál"));
    auto* materialForm = new QFormLayout(materialBox);
    for (const DataField* f : fieldsIn(DataTable::Materialy)) {
        const QString field = f->name();
        const QString label =
            f->unit.isEmpty() ? f->caption : QStringLiteral("%1 [%2]").arg(f->caption, f->unit);
        auto* e = new QLineEdit;
        e->setObjectName(field);
        if (field == u"nazev") e->setMaxLength(100);
        // textEdited fires only on the user's edits, not on setText, so filling the form from the
        // session does not feed values back through applyField.
        connect(e, &QLineEdit::textEdited, this,
                [this, f = field, e](const QString& t) { applyField(f, t, e); });
        m_fields.insert(field, e);
        materialForm->addRow(label, e);
    }
    middle->addWidget(materialBox);
    auto* temperatureBox = new QGroupBox(QStringLiteral("Teploty"));
    auto* temperatureLayout = new QVBoxLayout(temperatureBox);
    m_temperatures = new QListWidget;
    m_temperatures->setObjectName(QStringLiteral("Teploty"));
    m_temperatures->setMinimumHeight(60);
    // m_showing is set while showTemperatures rebuilds the list; without this check, clear and
    // setCurrentRow would call SelectTemperature with rows along the way.
    connect(m_temperatures, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_showing) SelectTemperature(row);
    });
    temperatureLayout->addWidget(m_temperatures);
    // The chosen temperature's own value is edited here under the key "teplo", through the same
    // applyField path as the constants.
    auto* teplo = new QLineEdit;
    teplo->setObjectName(QStringLiteral("teplo"));
    connect(teplo, &QLineEdit::textEdited, this,
            [this, teplo](const QString& t) { applyField("teplo", t, teplo); });
    m_fields.insert(QStringLiteral("teplo"), teplo);
    auto* teploRow = new QFormLayout;
    teploRow->addRow(QStringLiteral("Teplota [°C]"), teplo);
    temperatureLayout->addLayout(teploRow);
    temperatureLayout->addWidget(
        button(QStringLiteral("Přidat &teplotu"), "PridatTeplotu", [this] { AddTemperature(20, false); }));
    temperatureLayout->addWidget(button(QStringLiteral("&Přidat kopii teploty"), "KopieTeploty", [this] {
        // The copy is placed 100 °C above the chosen temperature, so 20 gives 120; without a
        // chosen temperature the value passed is 20.
        AddTemperature(m_session.chosen() ? m_session.chosen()->teplo + 100 : 20, true);
    }));
    temperatureLayout->addWidget(
        button(QStringLiteral("S&mazat teplotu"), "SmazatTeplotu", [this] { DeleteTemperature(); }));
    middle->addWidget(temperatureBox);
    auto* fitBox = new QGroupBox(QStringLiteral("Naměřená křivka"));
    auto* fitLayout = new QVBoxLayout(fitBox);
    auto* curveButtons = new QGridLayout;
    curveButtons->addWidget(
        button(QStringLiteral("N&ačíst křivku…"), "NacistKrivku", [this] { LoadCurve(); }), 0, 0);
    curveButtons->addWidget(button(QStringLiteral("&Vložit"), "VlozitKrivku",
                                   [this] { PasteCurve(QGuiApplication::clipboard()->text()); }),
                            0, 1);
    curveButtons->addWidget(button(QStringLiteral("P&roložit"), "Prolozit", [this] { FitCurve(); }), 1, 0, 1,
                            2);
    fitLayout->addLayout(curveButtons);
    // Where the chosen temperature's curve came from.
    m_curveOrigin = new QLabel;
    m_curveOrigin->setObjectName(QStringLiteral("PuvodKrivky"));
    m_curveOrigin->setWordWrap(true);
    fitLayout->addWidget(m_curveOrigin);
    m_fits = new QListWidget;
    m_fits->setObjectName(QStringLiteral("Prolozeni"));
    m_fits->setMinimumHeight(60);
    m_fits->setMaximumHeight(200);
    // A reason or a quality is read whole: lines wrap in the pane's width.
    m_fits->setWordWrap(true);
    m_fits->setTextElideMode(Qt::ElideNone);
    m_fits->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_fits->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_fits->setResizeMode(QListView::Adjust);
    // A tick goes straight to the session by row. The rows follow fitList's order because showFits
    // adds them in that order, and m_showing skips any itemChanged raised while the list is
    // rebuilt.
    connect(m_fits, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (!m_showing) m_session.tickFit(m_fits->row(item), item->checkState() == Qt::Checked);
    });
    fitLayout->addWidget(m_fits);
    fitLayout->addWidget(button(QStringLiteral("Převzít &zaškrtnuté"), "Prevzit", [this] { TakeFits(); }));
    middle->addWidget(fitBox);
    middle->addStretch();
    return panel;
}

// One box is built per group of constantGroups(), with each field labelled by caption(). These
// edits go into m_fields like the material fields, so one map holds every editable field on the
// form.
QWidget* TMatEdit::buildConstants() {
    auto* panel = new QWidget;
    auto* layout = new QVBoxLayout(panel);
    for (const auto& [title, fields] : constantGroups()) {
        auto* box = new QGroupBox(title);
        auto* form = new QFormLayout(box);
        for (const QString& field : fields) {
            auto* e = new QLineEdit;
            e->setObjectName(field);
            connect(e, &QLineEdit::textEdited, this,
                    [this, f = field, e](const QString& t) { applyField(f, t, e); });
            m_fields.insert(field, e);
            form->addRow(caption(field), e);
        }
        layout->addWidget(box);
    }
    layout->addStretch();
    return panel;
}

void TMatEdit::showFits() {
    // The origin line gives the number of points, the source, the time taken in local time and the
    // user; with no measured curve the label is emptied.
    const MeasuredCurve* c = m_session.measured();
    m_curveOrigin->setText(
        c ? QStringLiteral("%1 bodů: %2, %3, %4")
                .arg(c->points.size())
                .arg(c->source, c->taken.toLocalTime().toString(QStringLiteral("d. M. yyyy H:mm")), c->user)
          : QString());
    m_showing = true;
    m_fits->clear();
    const QList<fit::Fit> list = m_session.fitList();
    for (int row = 0; row < list.size(); ++row) {
        const fit::Fit& f = list[row];
        const fit::Quality& q = f.quality;
        // Four significant digits in the list, every digit in the tooltip.
        const QString format = QStringLiteral("%1: R² = %2, max. odchylka %3 %4 (%5 %)");
        // A fit that was made shows its R² and its largest deviation, both in its unit and as a
        // percentage; a fit that was not made shows its reason instead.
        QString text = f.made() ? format.arg(f.caption(), significant(q.r2), significant(q.maxDeviation),
                                             f.unit(), significant(q.maxDeviationPercent))
                                : QStringLiteral("%1: %2").arg(f.caption(), f.reason);
        QString tip = f.made() ? format.arg(f.caption(), formatGeneral(q.r2), formatGeneral(q.maxDeviation),
                                            f.unit(), formatGeneral(q.maxDeviationPercent))
                               : text;
        if (f.made() && !f.notes.isEmpty()) {
            text += QStringLiteral("; ") + f.notes.join(QStringLiteral("; "));
            tip += QStringLiteral("; ") + f.notes.join(QStringLiteral("; "));
        }
        auto* item = new QListWidgetItem(text);
        item->setToolTip(tip);
        // Fits that were not made are neither enabled nor checkable, so only fits that were made
        // can be ticked; the check state still mirrors the session for every row.
        item->setFlags(f.made() ? Qt::ItemIsEnabled | Qt::ItemIsUserCheckable : Qt::NoItemFlags);
        item->setCheckState(m_session.fitTicked(row) ? Qt::Checked : Qt::Unchecked);
        m_fits->addItem(item);
    }
    m_showing = false;
}

// Returns the texts as the list shows them, with four-digit numbers and notes included, not the
// tooltips.
QStringList TMatEdit::fitLines() const {
    QStringList lines;
    for (int i = 0; i < m_fits->count(); ++i)
        lines << m_fits->item(i)->text();
    return lines;
}

// Shows the material's fields first, then the list of temperatures, then the chosen temperature's
// fields, fits and plots through showTemperature, and finally the selection in the list of
// materials.
void TMatEdit::showMaterial() {
    m_showing = true;
    for (const DataField* f : fieldsIn(DataTable::Materialy)) {
        m_fields.value(f->name())->setText(m_session.fieldText(f->name()));
        markInvalid(m_fields.value(f->name()), !m_session.fieldValid(f->name()));
    }
    m_showing = false;
    showTemperatures();
    showTemperature();
    showListSelection();
}

void TMatEdit::showTemperatures() {
    m_showing = true;
    const Material m = m_session.edited();
    m_temperatures->clear();
    for (const Data& d : m.temperatures)
        m_temperatures->addItem(QStringLiteral("%1 °C").arg(d.teplo));
    // With no chosen temperature, valueOr(-1) leaves the list with no current row.
    m_temperatures->setCurrentRow(m_session.chosenRow().valueOr(-1));
    m_showing = false;
}

void TMatEdit::showTemperature() {
    // Every field that is not a material field belongs to the chosen temperature. Such a field is
    // disabled when no temperature is chosen, but it is still filled with the session's text and
    // validity for it.
    const bool chosen = m_session.chosen() != nullptr;
    for (auto it = m_fields.begin(); it != m_fields.end(); ++it) {
        if (isMaterialField(it.key())) continue;
        it.value()->setEnabled(chosen);
        it.value()->setText(m_session.fieldText(it.key()));
        markInvalid(it.value(), !m_session.fieldValid(it.key()));
    }
    // The fits and the plots are redone here, so both follow each change of the chosen
    // temperature.
    showFits();
    replot();
}

void TMatEdit::replot() {
    // Both plots are cleared and rebuilt from the session; with no chosen temperature they stay
    // empty and fitAxes falls back to the default ranges.
    m_flowPlot->clearGraphs();
    m_workPlot->clearGraphs();
    if (const Data* d = m_session.chosen()) {
        // Each equation in its colour; its fit dashed in the same colour. The
        // legend names each equation once, and the dashed lines once.
        const QList<EquationKind> drawn = availableEquations(*d);
        const std::optional<fit::Fits>& fits = m_session.fits();
        // Without fits, fitted is an empty Data and fittedKinds is empty, so no dashed curves are
        // drawn.
        const Data fitted = fits ? fits->constants() : Data{};
        const QList<EquationKind> fittedKinds = fits ? availableEquations(fitted) : QList<EquationKind>{};
        // The fixed order of the four kinds keeps each equation's legend position and graph index
        // the same between replots. A kind gets a graph when its constants or its fit exist.
        for (EquationKind kind : {EquationKind::Polytropa, EquationKind::Polynom3, EquationKind::Polynom5,
                                  EquationKind::Racionalni}) {
            if (!drawn.contains(kind) && !fittedKinds.contains(kind)) continue;
            QCPGraph* g = m_flowPlot->addGraph();
            g->setName(equationCaption(kind));
            g->setPen(QPen(colourOf(kind), 2));
            if (!drawn.contains(kind)) continue; // only its fit: the entry names the colour
            const Curve c = flowCurve(*d, kind);
            g->setData(QVector<double>(c.phi.begin(), c.phi.end()),
                       QVector<double>(c.value.begin(), c.value.end()));
        }
        // The measured curve and the fits of this temperature only.
        if (!m_session.curve().isEmpty()) {
            QCPGraph* measured = m_flowPlot->addGraph();
            measured->setName(QStringLiteral("naměřeno"));
            measured->setLineStyle(QCPGraph::lsNone);
            measured->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, Qt::black, 4));
            QVector<double> x, y;
            for (const fit::Point& p : m_session.curve())
                x << p.phi, y << p.sigma;
            measured->setData(x, y);
        }
        if (!fittedKinds.isEmpty()) {
            // This graph carries no data; its only role is the single dashed legend entry, while
            // each fit graph below is taken out of the legend.
            QCPGraph* legendOfFits = m_flowPlot->addGraph();
            legendOfFits->setName(QStringLiteral("proložení (čárkovaně)"));
            legendOfFits->setPen(QPen(Qt::darkGray, 1, Qt::DashLine));
            for (EquationKind kind : fittedKinds) {
                const Curve c = flowCurve(fitted, kind);
                QCPGraph* g = m_flowPlot->addGraph();
                g->setName(equationCaption(kind) + QStringLiteral(" (proložení)"));
                g->setPen(QPen(colourOf(kind), 1, Qt::DashLine));
                g->setData(QVector<double>(c.phi.begin(), c.phi.end()),
                           QVector<double>(c.value.begin(), c.value.end()));
                g->removeFromLegend();
            }
        }
        // The work curve Aj comes from the chosen temperature's constants alone and is drawn in
        // the Polytropa colour; no fits are drawn on this plot.
        const Curve w = workCurve(*d);
        QCPGraph* g = m_workPlot->addGraph();
        g->setName(QStringLiteral("Aj"));
        g->setPen(QPen(colourOf(EquationKind::Polytropa), 2));
        g->setData(QVector<double>(w.phi.begin(), w.phi.end()),
                   QVector<double>(w.value.begin(), w.value.end()));
    }
    // The defaults without curves: φ from 0 to 1,5 on both plots, σ from 0 to 1000, and Aj from 0
    // to 1,5.
    fitAxes(m_flowPlot, QCPRange(0, 1.5), QCPRange(0, 1000));
    fitAxes(m_workPlot, QCPRange(0, 1.5), QCPRange(0, 1.5));
    for (QCustomPlot* p : {m_flowPlot, m_workPlot}) {
        fitLegend(p);
        // rpQueuedReplot posts the redraw to the event loop, so several replots in one pass are
        // drawn once.
        p->replot(QCustomPlot::rpQueuedReplot);
    }
}

QStringList TMatEdit::flowCurveNames() const {
    QStringList names;
    for (int i = 0; i < m_flowPlot->graphCount(); ++i)
        names << m_flowPlot->graph(i)->name();
    return names;
}

int TMatEdit::flowPoints(int graph) const {
    // An index past the last graph gives 0 points.
    return graph < m_flowPlot->graphCount() ? m_flowPlot->graph(graph)->dataCount() : 0;
}

} // namespace prolis::edit
