/*
 * Builds the punch and die check tabs, which turn the calculation's loads and the user's fields
 * into tool verdicts. Each tab copies its fields into one process-wide Remembered record, parses
 * typed numbers (decimal comma, semicolon lists) and passes a tools input to tools::checkPunch or
 * tools::analyseDie. It keeps the input and verdict together, or else the first refusal text, and
 * renders them as label text; the die tab also plots its stress curves. Every field change reruns
 * recompute, and setLoads is how the loads arrive, so a tab built without loads only explains why
 * it has nothing to check.
 */
#include "ToolTabs.h"

#include "core/Errors.h"
#include "core/NumberText.h"
#include "db/ConnectionSettings.h"
#include "db/PressCatalog.h"
#include "widgets/UiServices.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <qcustomplot.h>

namespace prolis {

namespace {
// What the user set, kept for the run.
struct Remembered {
    // Empty-field defaults on first use; an empty safety field later falls back to
    // tools::DefaultSafety, not to this text.
    QString punchMaterial, punchLength, punchSafety = QStringLiteral("3");
    // An index into the tools::bucklingFactors() combo, not the factor itself.
    int punchBeta = 1; // 0,7
    // Index of the ring combo: 0 no ring, 1 one ring, 2 two rings.
    int rings = 1;
    QString outer, diameters, interference;
    // The chosen steel names by layer position, matched again by exact text when a die tab is
    // built.
    QStringList dieMaterials;
};
// Function-local static: one record for the whole process, shared by every tab, so a tab built
// again starts from the last values.
Remembered& remembered() {
    static Remembered r;
    return r;
}

// Error texts here break lines with '\r' (see loadShopToolMaterials); the labels need '\n'.
QString lines(QString text) {
    return text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

// A typed number (decimal comma); none for an empty field.
Outcome<std::optional<double>> typed(const QLineEdit* e, const QString& caption) {
    const QString t = e->text().trimmed();
    // Empty or blank is not an error: the caller's value_or supplies the default.
    if (t.isEmpty()) return std::optional<double>();
    const Outcome<double> v = numberFromText(t);
    if (!v)
        return refusal(Refusal::Invalid,
                       QStringLiteral("%1: „%2“ není číslo (desetinná čárka: „1,5“).").arg(caption, t));
    return std::optional<double>(*v);
}
// Each ';'-separated item is parsed after trimming, e.g. "80; 120" gives {80, 120}; the refusal
// quotes the first item that does not parse, and an empty field gives an empty list.
Outcome<QList<double>> typedList(const QLineEdit* e, const QString& caption) {
    QList<double> out;
    const QString t = e->text().trimmed();
    if (t.isEmpty()) return out;
    for (const QString& item : t.split(QLatin1Char(';'))) {
        const Outcome<double> v = numberFromText(item.trimmed());
        if (!v)
            return refusal(
                Refusal::Invalid,
                QStringLiteral("%1: „%2“ není číslo (desetinná čárka, seznam oddělený středníkem).")
                    .arg(caption, item.trimmed()));
        out << *v;
    }
    return out;
}

// Items follow the order of steels, so a combo index is also an index into the steel list; with no
// steels the box stays empty and disabled.
QComboBox* steelBox(const QList<tools::ToolMaterial>& steels, const char* name) {
    auto* box = new QComboBox;
    box->setObjectName(QLatin1String(name));
    for (const tools::ToolMaterial& m : steels)
        box->addItem(m.nazev);
    box->setEnabled(!steels.isEmpty());
    box->setMinimumContentsLength(18);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return box;
}

void choose(QComboBox* box, const QString& name, int fallback) {
    const int i = box->findText(name, Qt::MatchExactly);
    // No exact name match falls back to index `fallback`, capped at the last item; on an empty box
    // count()-1 is -1, which leaves nothing selected.
    box->setCurrentIndex(i >= 0 ? i : std::min(fallback, box->count() - 1));
}

// Where nothing was chosen yet: the strongest steel for the punch and the
// insert, the weaker ones for the rings (the outer ring the weakest).
int strongest(const QList<tools::ToolMaterial>& steels, int rank) {
    // Indices sorted by allowed stress, highest first; the stable sort keeps equal steels in list
    // order.
    QList<int> order;
    for (int i = 0; i < steels.size(); ++i)
        order << i;
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return steels[a].dovoleneNapeti > steels[b].dovoleneNapeti; });
    // Rank is clamped into range, e.g. stresses {1500, 2000, 1200} give order {1, 0, 2}: rank 0 is
    // index 1, rank 5 clamps to index 2; no steels gives 0.
    return order.isEmpty() ? 0 : order[std::clamp(rank, 0, int(order.size()) - 1)];
}

QLabel* resultLabel(const char* name) {
    auto* l = new QLabel;
    l->setObjectName(QLatin1String(name));
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}
} // namespace

// Opens its own connection on every call; any Error becomes an Unavailable refusal, with the
// connection message and the error joined by '\r'.
Outcome<QList<tools::ToolMaterial>> loadShopToolMaterials() {
    MaterialConnection connection;
    try {
        connection.connect(connectionSettings());
        return listToolMaterials(connection);
    } catch (const Error& e) {
        return refusal(Refusal::Unavailable,
                       MsgNoConnection + QStringLiteral("\r") + errorDisplayText(e.message()));
    }
}

// ---- the punch -------------------------------------------------------------

PunchTab::PunchTab(const QList<tools::ToolMaterial>& steels, const QString& problem, QWidget* parent)
    : QWidget(parent), m_steels(steels), m_problem(problem) {
    setObjectName(QStringLiteral("Prutlacnik"));
    auto* form = new QFormLayout;
    m_material = steelBox(steels, "PunchMaterial");
    m_length = new QLineEdit(remembered().punchLength);
    m_length->setObjectName(QStringLiteral("PunchLength"));
    m_beta = new QComboBox;
    m_beta->setObjectName(QStringLiteral("PunchBeta"));
    for (const auto& [beta, text] : tools::bucklingFactors())
        m_beta->addItem(text);
    // Restored before any signal is connected, so restoring does not trigger recompute.
    m_beta->setCurrentIndex(remembered().punchBeta);
    m_safety = new QLineEdit(remembered().punchSafety);
    m_safety->setObjectName(QStringLiteral("PunchSafety"));
    form->addRow(QStringLiteral("Materiál průtlačníku"), m_material);
    form->addRow(QStringLiteral("Volná délka L [mm]"), m_length);
    form->addRow(QStringLiteral("Uložení (součinitel β)"), m_beta);
    form->addRow(QStringLiteral("Požadovaná bezpečnost vůči vzpěru"), m_safety);
    m_result = resultLabel("PunchResult");
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_result, 1);
    // Done before the connects below, so the initial choice does not recompute with no loads and
    // overwrite the remembered values.
    choose(m_material, remembered().punchMaterial, strongest(steels, 0));
    // Every edit of the four controls reruns the whole check.
    connect(m_material, &QComboBox::currentIndexChanged, this, [this] { guarded([this] { recompute(); }); });
    connect(m_beta, &QComboBox::currentIndexChanged, this, [this] { guarded([this] { recompute(); }); });
    connect(m_length, &QLineEdit::textChanged, this, [this] { guarded([this] { recompute(); }); });
    connect(m_safety, &QLineEdit::textChanged, this, [this] { guarded([this] { recompute(); }); });
}

void PunchTab::setLoads(const std::optional<tools::ToolLoads>& loads) {
    // Stores the loads before recomputing; without them recompute checks nothing.
    m_loads = loads;
    recompute();
}

void PunchTab::recompute() {
    // The fields are remembered before any check, even when none can run, so they survive into the
    // next tab built.
    Remembered& r = remembered();
    r.punchMaterial = m_material->currentText();
    r.punchLength = m_length->text();
    r.punchBeta = m_beta->currentIndex();
    r.punchSafety = m_safety->text();
    // Cleared first so a verdict from earlier input is never shown after a failed parse.
    m_input.reset();
    m_verdict.reset();
    m_refusal.clear();
    // An empty length checks nothing; the text then asks for the length rather than reporting an
    // error.
    if (m_loads && !m_steels.isEmpty() && !m_length->text().trimmed().isEmpty()) {
        const Outcome<std::optional<double>> length = typed(m_length, QStringLiteral("Volná délka"));
        const Outcome<std::optional<double>> safety =
            typed(m_safety, QStringLiteral("Požadovaná bezpečnost"));
        // Length is parsed before safety, so only the first bad field is reported.
        if (!length) {
            m_refusal = length.text();
        } else if (!safety) {
            m_refusal = safety.text();
        } else {
            // max(0, …) turns -1 (nothing selected) into the first entry; the length cannot be
            // empty here, so value_or(0) only unwraps it.
            tools::PunchInput in{m_loads->punchPressure,
                                 m_loads->punchDiameter,
                                 m_loads->force,
                                 length->value_or(0),
                                 tools::bucklingFactors()[std::max(0, m_beta->currentIndex())].first,
                                 safety->value_or(tools::DefaultSafety),
                                 m_steels[std::max(0, m_material->currentIndex())]};
            const Outcome<tools::PunchVerdict> v = tools::checkPunch(in);
            // Input and verdict are stored together, so input() and verdict() are both set or both
            // empty.
            if (v) {
                m_input = in;
                m_verdict = *v;
            } else {
                m_refusal = v.text();
            }
        }
    }
    m_result->setText(resultText());
}

// The checks run in a fixed order: no loads, the loading problem, no steels, then the loads line
// followed by the refusal, the prompt for a length, or the verdict.
QString PunchTab::resultText() const {
    if (!m_loads) return QStringLiteral("Průtlačník nelze posoudit: výpočet nemá čísla.");
    if (!m_problem.isEmpty()) return lines(m_problem);
    if (m_steels.isEmpty()) return QStringLiteral("V databázi nejsou žádné nástrojové materiály.");
    QStringList out{QStringLiteral("Tlak na čele průtlačníku %1 MPa, průměr %2 mm, síla %3 kN")
                        .arg(formatFixed(m_loads->punchPressure, 2), formatGeneral(m_loads->punchDiameter),
                             formatFixed(m_loads->force, 2))};
    if (!m_refusal.isEmpty()) return (out << lines(m_refusal)).join(QLatin1Char('\n'));
    if (!m_verdict)
        return (out << QStringLiteral("Zadejte volnou délku průtlačníku.")).join(QLatin1Char('\n'));
    const tools::PunchVerdict& v = *m_verdict;
    out << QStringLiteral("Využití %1 % (dovolené napětí %2 MPa)")
               .arg(formatFixed(v.utilisationPercent, 1), formatGeneral(m_input->material.dovoleneNapeti))
        << QStringLiteral("Kritická síla vzpěru %1 kN, bezpečnost %2 (požadovaná %3)")
               .arg(formatFixed(v.bucklingForceKN, 1), formatFixed(v.bucklingSafety, 2),
                    formatGeneral(m_input->requiredSafety))
        << (v.suitable ? QStringLiteral("Průtlačník vyhoví") : QStringLiteral("Průtlačník nevyhoví"));
    // Each reason becomes its own line after the verdict.
    out << v.reasons;
    return out.join(QLatin1Char('\n'));
}

// ---- the die -----------------------------------------------------------------

DieTab::DieTab(const QList<tools::ToolMaterial>& steels, const QString& problem, QWidget* parent)
    : QWidget(parent), m_steels(steels), m_problem(problem) {
    setObjectName(QStringLiteral("Matrice"));
    const Remembered& r = remembered();
    auto* form = new QFormLayout;
    // Kept so recompute can hide the material rows of unused rings.
    m_form = form;
    m_rings = new QComboBox;
    m_rings->setObjectName(QStringLiteral("DieRings"));
    m_rings->addItems(
        {QStringLiteral("bez objímky"), QStringLiteral("1 objímka"), QStringLiteral("2 objímky")});
    m_rings->setCurrentIndex(r.rings);
    // Not remembered: setLoads fills it from the calculation each time.
    m_pressure = new QLineEdit;
    m_pressure->setObjectName(QStringLiteral("DiePressure"));
    m_outer = new QLineEdit(r.outer);
    m_outer->setObjectName(QStringLiteral("DieOuter"));
    m_outer->setPlaceholderText(QStringLiteral("5 × vnitřní průměr"));
    m_diameters = new QLineEdit(r.diameters);
    m_diameters->setObjectName(QStringLiteral("DieDiameters"));
    m_diameters->setPlaceholderText(QStringLiteral("v geometrické řadě"));
    m_interference = new QLineEdit(r.interference);
    m_interference->setObjectName(QStringLiteral("DieInterference"));
    m_interference->setPlaceholderText(QStringLiteral("návrh"));
    form->addRow(QStringLiteral("Objímky"), m_rings);
    form->addRow(QStringLiteral("Tlak na vnitřní průměr [MPa]"), m_pressure);
    form->addRow(QStringLiteral("Vnější průměr [mm]"), m_outer);
    form->addRow(QStringLiteral("Průměry rozhraní [mm]"), m_diameters);
    auto* interference = new QHBoxLayout;
    interference->addWidget(m_interference, 1);
    auto* proposeButton = new QPushButton(QStringLiteral("&Navrhnout"));
    proposeButton->setObjectName(QStringLiteral("Navrhnout"));
    interference->addWidget(proposeButton);
    form->addRow(QStringLiteral("Průměrové přesahy [mm]"), interference);
    // All three material rows are always built; row j is layer j (the insert, then rings one and
    // two), and recompute hides those beyond the ring count.
    const QStringList captions{QStringLiteral("Materiál vložky"), QStringLiteral("Materiál 1. objímky"),
                               QStringLiteral("Materiál 2. objímky")};
    const std::array<const char*, 3> names{"DieMaterial0", "DieMaterial1", "DieMaterial2"};
    for (int j = 0; j < 3; ++j) {
        QComboBox* box = steelBox(steels, names[size_t(j)]);
        // The rings: the two weakest steels, the outer one the weakest.
        choose(box, r.dieMaterials.value(j), strongest(steels, j == 0 ? 0 : int(steels.size()) - 3 + j));
        form->addRow(captions[j], box);
        m_materials << box;
        connect(box, &QComboBox::currentIndexChanged, this, [this] { guarded([this] { recompute(); }); });
    }
    // The four graphs are added in this order, and redraw addresses them as graph(0) to graph(3).
    m_plot = new QCustomPlot;
    m_plot->setObjectName(QStringLiteral("DieGraf"));
    m_plot->setMinimumSize(300, 200);
    m_plot->setLocale(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    m_plot->xAxis->setLabel(QStringLiteral("poloměr r [mm]"));
    m_plot->yAxis->setLabel(QStringLiteral("napětí [MPa]"));
    m_plot->legend->setVisible(true);
    QFont small = m_plot->legend->font();
    // Legend text at 85 % of the plot's font size.
    small.setPointSizeF(small.pointSizeF() * 0.85);
    m_plot->legend->setFont(small);
    // Solid lines for the loaded state and dashed for after assembly; blue is the radial stress,
    // red the tangential.
    const std::array<std::pair<const char*, QPen>, 4> graphs{
        {{"σr při zatížení", QPen(QColor(0, 70, 160), 2)},
         {"σt při zatížení", QPen(QColor(190, 30, 30), 2)},
         {"σr po montáži", QPen(QColor(0, 70, 160), 1.5, Qt::DashLine)},
         {"σt po montáži", QPen(QColor(190, 30, 30), 1.5, Qt::DashLine)}}};
    for (const auto& [name, pen] : graphs) {
        QCPGraph* g = m_plot->addGraph();
        g->setName(QString::fromUtf8(name));
        g->setPen(pen);
    }
    m_result = resultLabel("DieResult");
    auto* columns = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    left->addLayout(form);
    left->addWidget(m_result, 1);
    columns->addLayout(left, 2);
    columns->addWidget(m_plot, 3);
    // Connected last, so building the form triggers no recompute.
    connect(m_rings, &QComboBox::currentIndexChanged, this, [this] { guarded([this] { recompute(); }); });
    for (QLineEdit* e : {m_pressure, m_outer, m_diameters, m_interference})
        connect(e, &QLineEdit::textChanged, this, [this] { guarded([this] { recompute(); }); });
    connect(proposeButton, &QPushButton::clicked, this, [this] { guarded([this] { propose(); }); });
}

void DieTab::setLoads(const std::optional<tools::ToolLoads>& loads) {
    m_loads = loads;
    // m_filling stops setText's textChanged from recomputing; the explicit recompute below then
    // runs once, with the new loads. No loads empties the field.
    m_filling = true;
    m_pressure->setText(loads ? formatFixed(loads->diePressure, 2) : QString());
    m_filling = false;
    recompute();
}

void DieTab::propose() {
    // Clearing fires textChanged and so one recompute, and the explicit call runs another; an
    // empty interference field lets analyseDie propose the values.
    m_interference->clear(); // empty: the proposal's
    recompute();
    // No verdict: the field stays empty and the result text shows why.
    if (!m_verdict) return;
    QStringList values;
    for (double d : m_verdict->interferencesMm)
        values << formatFixed(d, 4);
    // Written with four decimals and joined by ';', the form typedList reads back; m_filling keeps
    // the verdict just computed, so it stays marked as a proposal.
    m_filling = true;
    m_interference->setText(values.join(QStringLiteral(";")));
    m_filling = false;
    // Remembered by hand, because the guarded setText skipped recompute, which otherwise stores
    // it.
    remembered().interference = m_interference->text();
}

void DieTab::recompute() {
    // Skips the textChanged fired while setLoads or propose fills a field.
    if (m_filling) return;
    Remembered& r = remembered();
    r.rings = m_rings->currentIndex();
    r.outer = m_outer->text();
    r.diameters = m_diameters->text();
    r.interference = m_interference->text();
    r.dieMaterials.clear();
    for (QComboBox* b : m_materials)
        r.dieMaterials << b->currentText();
    const int rings = m_rings->currentIndex();
    // Row j is shown for j ≤ rings: with one ring the insert and the first ring.
    for (int j = 0; j < m_materials.size(); ++j)
        m_form->setRowVisible(m_materials[j], j <= rings);
    m_input.reset();
    m_verdict.reset();
    m_refusal.clear();
    if (m_loads && !m_steels.isEmpty()) {
        const auto pressure = typed(m_pressure, QStringLiteral("Tlak"));
        const auto outer = typed(m_outer, QStringLiteral("Vnější průměr"));
        const auto diameters = typedList(m_diameters, QStringLiteral("Průměry rozhraní"));
        const auto interference = typedList(m_interference, QStringLiteral("Přesahy"));
        // The first non-empty refusal in field order wins: pressure, outer diameter, diameters,
        // interferences.
        for (const QString& t : {pressure.text(), outer.text(), diameters.text(), interference.text()})
            if (m_refusal.isEmpty() && !t.isEmpty()) m_refusal = t;
        if (m_refusal.isEmpty()) {
            tools::DieInput in;
            in.bore = m_loads->dieBore;
            // Empty pressure uses the calculation's die pressure; an empty outer diameter is
            // passed as 0 and empty lists as empty.
            in.pressure = pressure->value_or(m_loads->diePressure);
            in.outer = outer->value_or(0);
            in.rings = rings;
            in.diameters = *diameters;
            in.interference = *interference;
            // rings+1 materials, one per layer; max(0, …) maps "nothing selected" to the first
            // steel.
            for (int j = 0; j <= rings; ++j)
                in.materials << m_steels[std::max(0, m_materials[j]->currentIndex())];
            const Outcome<tools::DieVerdict> v = tools::analyseDie(in);
            if (v) {
                m_input = in;
                m_verdict = *v;
            } else {
                m_refusal = v.text();
            }
        }
    }
    // Both run on every recompute, so a failed check also clears the plot.
    redraw();
    m_result->setText(resultText());
}

void DieTab::redraw() {
    // Without a verdict these stay empty, and setting empty data clears the graphs.
    QVector<double> r, a, b, c, d;
    if (m_verdict) {
        const tools::StressCurves curves = tools::stressCurves(*m_verdict);
        r = QVector<double>(curves.r.begin(), curves.r.end());
        a = QVector<double>(curves.sigmaRLoad.begin(), curves.sigmaRLoad.end());
        b = QVector<double>(curves.sigmaTLoad.begin(), curves.sigmaTLoad.end());
        c = QVector<double>(curves.sigmaRAssembly.begin(), curves.sigmaRAssembly.end());
        d = QVector<double>(curves.sigmaTAssembly.begin(), curves.sigmaTAssembly.end());
    }
    // The final true is QCustomPlot's alreadySorted flag: the radii are passed as keys without
    // re-sorting.
    m_plot->graph(0)->setData(r, a, true);
    m_plot->graph(1)->setData(r, b, true);
    m_plot->graph(2)->setData(r, c, true);
    m_plot->graph(3)->setData(r, d, true);
    // Removes the previous boundary lines before new ones are added.
    m_plot->clearItems();
    if (m_verdict) {
        // The layers' boundaries.
        for (qsizetype j = 1; j < m_verdict->layers.size(); ++j) {
            auto* line = new QCPItemStraightLine(m_plot);
            line->setPen(QPen(Qt::gray, 1, Qt::DotLine));
            const double x = m_verdict->layers[j].dIn / 2;
            line->point1->setCoords(x, 0);
            line->point2->setCoords(x, 1);
        }
        bool found = false;
        // Union of the four graphs' value ranges, widened by 8 % but at least 1 MPa: -900…600
        // becomes -1020…720.
        QCPRange range = m_plot->graph(0)->getValueRange(found);
        for (int g = 1; g < 4; ++g) {
            bool ok = false;
            const QCPRange other = m_plot->graph(g)->getValueRange(ok);
            if (ok) range.expand(other);
        }
        const double margin = std::max(1.0, range.size() * 0.08);
        m_plot->yAxis->setRange(range.lower - margin, range.upper + margin);
        // From the axis to 3 % beyond the outer radius, e.g. an outer diameter of 200 mm gives
        // 0…103.
        m_plot->xAxis->setRange(0, m_verdict->layers.last().dOut / 2 * 1.03);
    }
    // Queued, so several recomputes in one event pass draw once.
    m_plot->replot(QCustomPlot::rpQueuedReplot);
}

QString DieTab::resultText() const {
    if (!m_loads) return QStringLiteral("Matrici nelze posoudit: výpočet nemá čísla.");
    if (!m_problem.isEmpty()) return lines(m_problem);
    if (m_steels.isEmpty()) return QStringLiteral("V databázi nejsou žádné nástrojové materiály.");
    QStringList out{QStringLiteral("Vnitřní průměr %1 mm, tlak výpočtu %2 MPa")
                        .arg(formatGeneral(m_loads->dieBore), formatFixed(m_loads->diePressure, 2))};
    if (!m_refusal.isEmpty()) return (out << lines(m_refusal)).join(QLatin1Char('\n'));
    if (!m_verdict) return out.join(QLatin1Char('\n'));
    const tools::DieVerdict& v = *m_verdict;
    // assemblyPressures and loadPressures are read at the same index k as interferencesMm.
    if (!v.interferencesMm.isEmpty()) {
        QStringList d, pa, pl;
        for (qsizetype k = 0; k < v.interferencesMm.size(); ++k) {
            d << formatFixed(v.interferencesMm[k], 4);
            pa << formatFixed(v.assemblyPressures[k], 1);
            pl << formatFixed(v.loadPressures[k], 1);
        }
        out << QStringLiteral("Přesahy %1 mm%2; tlaky v rozhraních po montáži %3 MPa, při zatížení %4 MPa")
                   .arg(d.join(QStringLiteral("; ")), v.proposed ? QStringLiteral(" (návrh)") : QString(),
                        pa.join(QStringLiteral("; ")), pl.join(QStringLiteral("; ")));
    }
    // Layer 0 is named as the insert, layer j as the j-th ring.
    for (qsizetype j = 0; j < v.layers.size(); ++j) {
        const tools::DieLayer& l = v.layers[j];
        out << QStringLiteral("%1 %2–%3 mm (%4): ekvivalentní napětí %5 MPa, využití %6 %")
                   .arg(j == 0 ? QStringLiteral("Vložka") : QStringLiteral("%1. objímka").arg(j),
                        formatFixed(l.dIn, 1), formatFixed(l.dOut, 1), l.material.nazev,
                        formatFixed(l.equivalentMPa, 1), formatFixed(l.utilisationPercent, 1));
    }
    out << (v.suitable ? QStringLiteral("Matrice vyhoví") : QStringLiteral("Matrice nevyhoví"));
    out << v.reasons;
    return out.join(QLatin1Char('\n'));
}

} // namespace prolis
