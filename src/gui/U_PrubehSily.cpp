/*
 * Builds the "Průběh síly a lis" dialog in code: a combo box listing every calculation of every
 * workspace history, a press tab with the load–stroke plot and the result text, and tabs for the
 * punch and the die. A change of calculation recomputes the tool loads and the curve and then runs
 * the press change. The press change checks the chosen press against the curve to obtain a
 * verdict, and redraw refreshes the plot, the text and the two output buttons from it.
 * m_calculation, m_curve and m_verdict hold that chain's state, each later one reset whenever an
 * earlier one changes. The chosen press is remembered for later dialogs in the same run.
 */
#include "U_PrubehSily.h"

#include "ToolTabs.h"

#include "core/Errors.h"
#include "core/FileIo.h"
#include "core/NumberText.h"
#include "db/ConnectionSettings.h"
#include "db/PressCatalog.h"
#include "domain/Workspace.h"
#include "output/PressReport.h"
#include "output/TextSave.h"
#include "output/ToolsReport.h"
#include "print/ReportPainter.h"
#include "widgets/UiServices.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <qcustomplot.h>

namespace prolis {

namespace {
// The last press chosen in this run.
QString& rememberedPress() {
    // A function-local static lasts for the whole process: the constructor reads it to preselect a
    // press, and LisChange writes it.
    static QString name;
    return name;
}
const QString CsvFilter = QStringLiteral("Body průběhu síly (*.csv)");
} // namespace

Outcome<QList<press::Press>> loadShopPresses() {
    MaterialConnection connection;
    // Only Error is caught; it becomes an Unavailable refusal whose text is MsgNoConnection and
    // the error's display text, joined by "\r".
    try {
        connection.connect(connectionSettings());
        return listPresses(connection);
    } catch (const Error& e) {
        return refusal(Refusal::Unavailable,
                       MsgNoConnection + QStringLiteral("\r") + errorDisplayText(e.message()));
    }
}

TPrubehSily::TPrubehSily(const Workspace& workspace, Outcome<QList<press::Press>> presses,
                         Outcome<QList<tools::ToolMaterial>> steels, QWidget* owner)
    : QDialog(owner) {
    setObjectName(QStringLiteral("PrubehSily"));
    setWindowTitle(QStringLiteral("Průběh síly a lis"));
    resize(960, 680);
    auto* grid = new QGridLayout(this);
    m_vypocet = new QComboBox;
    m_vypocet->setObjectName(QStringLiteral("Vypocet"));
    m_vypocet->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_vypocet->setMinimumContentsLength(40);
    m_lis = new QComboBox;
    m_lis->setObjectName(QStringLiteral("Lis"));
    m_lis->setMinimumContentsLength(24);
    m_lis->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    auto* vypocetLabel = new QLabel(QStringLiteral("&Výpočet:"));
    vypocetLabel->setBuddy(m_vypocet);
    auto* lisLabel = new QLabel(QStringLiteral("&Lis:"));
    lisLabel->setBuddy(m_lis);
    grid->addWidget(vypocetLabel, 0, 0);
    grid->addWidget(m_vypocet, 0, 1, 1, 3);
    grid->setColumnStretch(1, 1);
    // The press, the punch and the die, each on its own tab.
    m_parts = new QTabWidget;
    m_parts->setObjectName(QStringLiteral("Casti"));
    auto* pressTab = new QWidget;
    pressTab->setObjectName(QStringLiteral("LisTab"));
    auto* pressGrid = new QGridLayout(pressTab);
    pressGrid->addWidget(lisLabel, 0, 0);
    pressGrid->addWidget(m_lis, 0, 1);
    pressGrid->setColumnStretch(1, 1);

    m_graf = new QCustomPlot;
    m_graf->setObjectName(QStringLiteral("Graf"));
    m_graf->setMinimumSize(400, 260);
    m_graf->setLocale(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    m_graf->xAxis->setLabel(QStringLiteral("dráha s [mm]"));
    m_graf->yAxis->setLabel(QStringLiteral("síla F [kN]"));
    m_graf->legend->setVisible(true);
    m_graf->axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignTop | Qt::AlignRight);
    // redraw addresses the graphs by index: graph 0 is the forming force and graph 1 the press's
    // allowed force, so the order of these addGraph calls matters.
    QCPGraph* force = m_graf->addGraph();
    force->setName(QStringLiteral("síla tváření"));
    force->setPen(QPen(QColor(0, 70, 160), 2));
    force->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, 4));
    QCPGraph* allowed = m_graf->addGraph();
    allowed->setName(QStringLiteral("dovolená síla lisu"));
    allowed->setPen(QPen(QColor(190, 30, 30), 2, Qt::DashLine));
    pressGrid->addWidget(m_graf, 1, 0, 1, 2);
    pressGrid->setRowStretch(1, 1);

    m_vysledek = new QLabel;
    m_vysledek->setObjectName(QStringLiteral("Vysledek"));
    m_vysledek->setWordWrap(true);
    m_vysledek->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_vysledek->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_vysledek->setMinimumHeight(100);
    pressGrid->addWidget(m_vysledek, 2, 0, 1, 2);
    m_parts->addTab(pressTab, QStringLiteral("L&is"));
    // When the steels could not be read, both tabs get an empty list and the refusal text.
    const QList<tools::ToolMaterial> steelList = steels.valueOr({});
    const QString steelProblem = steels ? QString() : steels.text();
    m_punch = new PunchTab(steelList, steelProblem);
    m_parts->addTab(m_punch, QStringLiteral("Průtlač&ník"));
    m_die = new DieTab(steelList, steelProblem);
    m_parts->addTab(m_die, QStringLiteral("&Matrice"));
    grid->addWidget(m_parts, 1, 0, 1, 4);
    grid->setRowStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    m_tisk = new QPushButton(QStringLiteral("&Tisk"));
    m_tisk->setObjectName(QStringLiteral("Tisk"));
    m_csv = new QPushButton(QStringLiteral("Uložit &CSV"));
    m_csv->setObjectName(QStringLiteral("UlozitCsv"));
    auto* zavrit = new QPushButton(QStringLiteral("&Zavřít"));
    zavrit->setObjectName(QStringLiteral("Zavrit"));
    buttons->addStretch();
    buttons->addWidget(m_tisk);
    buttons->addWidget(m_csv);
    buttons->addWidget(zavrit);
    grid->addLayout(buttons, 3, 0, 1, 4);

    // Every calculation of every history, the one added last chosen.
    int latest = -1;
    for (const proc::Unit* unit : workspace.units()) {
        const std::optional<int> newest = unit->newest();
        for (int i = 0; i < unit->size(); ++i) {
            // Example: unit A with 2 entries and unit B with 3, B changed last with newest 1,
            // selects combo index 2 + 1 = 3.
            if (unit == workspace.lastChanged() && newest == i) latest = static_cast<int>(m_entries.size());
            m_entries.append({unit, i});
            QString singular = unit->singular();
            singular[0] = singular[0].toUpper();
            m_vypocet->addItem(singular + QStringLiteral(": ") + unit->line(i));
        }
    }
    // Without such a match the last row is chosen, and with no rows at all the index stays -1.
    if (latest < 0 && !m_entries.isEmpty()) latest = static_cast<int>(m_entries.size()) - 1;
    m_vypocet->setCurrentIndex(latest);

    if (presses) {
        m_presses = *presses;
        // An empty but readable press list is reported with its own message; a failed read keeps
        // the refusal's text.
        if (m_presses.isEmpty()) m_pressesProblem = press::MsgNoPresses;
    } else {
        m_pressesProblem = presses.text();
    }
    // Item 0 stands for no press, which is why chosenPress subtracts one from the combo index.
    m_lis->addItem(QStringLiteral("(bez lisu)"));
    for (const press::Press& p : m_presses)
        m_lis->addItem(p.nazev);
    m_lis->setEnabled(!m_presses.isEmpty());
    const int remembered = m_lis->findText(rememberedPress(), Qt::MatchExactly);
    // Choosing "(bez lisu)" stores an empty name, which findText does not match, so the next
    // dialog falls back to the first press if there is one.
    m_lis->setCurrentIndex(remembered > 0 ? remembered : (m_presses.isEmpty() ? 0 : 1));

    // Connected only after both combos are filled, so filling them fires no handler; the one
    // initial VypocetChange call below does that work once.
    connect(m_vypocet, &QComboBox::currentIndexChanged, this,
            [this] { guarded([this] { VypocetChange(); }); });
    connect(m_lis, &QComboBox::currentIndexChanged, this, [this] { guarded([this] { LisChange(); }); });
    connect(m_tisk, &QPushButton::clicked, this, [this] { guarded([this] { TiskClick(); }); });
    connect(m_csv, &QPushButton::clicked, this, [this] { guarded([this] { UlozitCsvClick(); }); });
    connect(zavrit, &QPushButton::clicked, this, &QDialog::accept);
    guarded([this] { VypocetChange(); });
}

std::optional<proc::Calculation> TPrubehSily::chosenCalculation() const {
    const int i = m_vypocet->currentIndex();
    // Index -1 means no calculations; that case shows MsgNoCalculations.
    if (i < 0 || i >= m_entries.size()) return std::nullopt;
    return m_entries[i].first->at(m_entries[i].second);
}

std::optional<press::Press> TPrubehSily::chosenPress() const {
    const int i = m_lis->currentIndex() - 1;
    if (i < 0 || i >= m_presses.size()) return std::nullopt;
    return m_presses[i];
}

void TPrubehSily::VypocetChange() {
    m_calculation = chosenCalculation();
    m_curve.reset();
    m_verdict.reset();
    std::optional<tools::ToolLoads> loads;
    if (m_calculation)
        if (const Outcome<tools::ToolLoads> l = tools::toolLoads(*m_calculation)) loads = *l;
    m_punch->setLoads(loads);
    m_die->setLoads(loads);
    if (m_calculation) {
        Outcome<press::LoadStroke> curve = press::loadStroke(*m_calculation);
        if (curve)
            m_curve = std::move(curve).value();
        else
            m_vysledek->setText(QString(curve.text()).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    }
    LisChange();
}

void TPrubehSily::LisChange() {
    const std::optional<press::Press> p = chosenPress();
    // With no current item nothing is remembered; otherwise the press name, or an empty name for
    // "(bez lisu)".
    if (m_lis->currentIndex() >= 0) rememberedPress() = p ? p->nazev : QString();
    m_verdict.reset();
    if (m_curve && p) {
        if (const Checked ok = press::checkPress(*p); !ok) {
            // redraw runs first because, with a curve present, it writes resultText into the
            // label; the press's own failure text must overwrite it afterwards.
            redraw();
            m_vysledek->setText(ok.text());
            return;
        }
        m_verdict = press::checkCurve(*m_curve, *p);
    }
    redraw();
}

QString TPrubehSily::resultText() const {
    if (!m_calculation) return QString(MsgNoCalculations).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // With a calculation but no curve, the label already holds the curve's failure text, so that
    // text is returned as it is.
    if (!m_curve) return m_vysledek->text();
    const out::CalculationFacts f = out::factsOf(*m_calculation);
    QStringList lines;
    lines << QStringLiteral("%1, %2 %3; %4").arg(f.process, f.material, f.temperature, f.force);
    QString work = QStringLiteral("Dráha %1 mm, práce zdvihu %2 J")
                       .arg(formatFixed(m_curve->points.constLast().s, 2), formatFixed(m_curve->workJ, 1));
    if (const std::optional<press::Press> p = chosenPress(); p && m_verdict)
        work += p->energie > 0 ? QStringLiteral(", energie lisu %1 J").arg(formatGeneral(p->energie))
                               : QStringLiteral(", energie lisu neudána");
    lines << work;
    if (m_curve->leftOut > 0) lines << press::leftOutText(m_curve->leftOut);
    if (m_verdict) {
        // m_verdict is set only in LisChange when a press was chosen, so chosenPress has a value
        // here.
        lines << QStringLiteral("Lis: ") + out::pressLine(*chosenPress());
        lines << out::verdictLines(*m_verdict);
    } else if (!m_pressesProblem.isEmpty()) {
        // Here "\r" becomes a space to keep the problem on one line, where other messages turn it
        // into a line break.
        lines << QString(m_pressesProblem).replace(QLatin1Char('\r'), QLatin1Char(' '));
    } else {
        lines << QStringLiteral("Lis není zvolen.");
    }
    return lines.join(QLatin1Char('\n'));
}

void TPrubehSily::redraw() {
    QVector<double> s, F, hs, allowed;
    if (m_curve) {
        for (const press::CurvePoint& p : m_curve->points) {
            s.append(p.s);
            F.append(p.F);
        }
    }
    if (m_verdict)
        for (const press::CheckedPoint& p : m_verdict->points)
            if (p.allowed) {
                hs.append(p.s);
                allowed.append(*p.allowed);
            }
    m_graf->graph(0)->setData(s, F, true);
    m_graf->graph(1)->setData(hs, allowed, true);
    m_graf->graph(1)->setVisible(m_verdict.has_value());
    if (m_graf->legend->itemCount() > 1) m_graf->legend->item(1)->setVisible(m_verdict.has_value());
    // Both curves in view, from 0, with a margin above.
    double xHigh = s.isEmpty() ? 1 : s.constLast(), yHigh = 0;
    for (double v : F)
        yHigh = std::max(yHigh, v);
    for (double v : allowed)
        yHigh = std::max(yHigh, v);
    m_graf->xAxis->setRange(0, xHigh > 0 ? xHigh * 1.02 : 1);
    m_graf->yAxis->setRange(0, yHigh > 0 ? yHigh * 1.1 : 1);
    m_graf->replot(QCustomPlot::rpQueuedReplot);
    // This line writes the label only with a curve or without a calculation; otherwise the label
    // keeps the curve's failure text.
    if (m_curve || !m_calculation) m_vysledek->setText(resultText());
    m_tisk->setEnabled(m_curve.has_value());
    m_csv->setEnabled(m_curve.has_value());
}

void TPrubehSily::TiskClick() {
    if (!m_curve || !m_calculation) return;
    QList<out::Page> pages =
        out::pressReport(*m_calculation, *m_curve, m_verdict ? chosenPress() : std::nullopt, m_verdict);
    if (m_punch->verdict() || m_die->verdict())
        pages << out::toolsPage(*m_calculation, m_punch->input(), m_punch->verdict(), m_die->verdict());
    ui().printPreview([&pages](QPagedPaintDevice* device) { paintReport(device, pages); });
}

void TPrubehSily::UlozitCsvClick() {
    if (!m_curve) return;
    QString path = ui().saveFileName(out::saveDialogFolder(), QString(), CsvFilter);
    if (path.isEmpty()) return;
    // ".csv" is appended only when the chosen name has no suffix at all.
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".csv");
    if (QFileInfo::exists(path) && !confirm(QStringLiteral("Soubor %1 již existuje.\rPřepsat?").arg(path)))
        return;
    // With a verdict, the checked points, which include the allowed force, are written; otherwise
    // the bare curve points are.
    const QByteArray bytes = out::loadStrokeCsv(m_verdict ? m_verdict->points : press::pointsOf(*m_curve));
    if (const Checked written = writeWholeFile(path, bytes); !written)
        errorBox(QStringLiteral("Body průběhu síly nebyly uloženy:\r%1").arg(written.text()));
}

} // namespace prolis
