/*
 * Drives the forward-extrusion calculation window: eleven edits in Edit1…Edit11 order become an
 * Inputs record, which m_unit.calculate evaluates with the chosen equation and die type. While
 * calculating, the unit calls back into this window through inputMissing, validityStarts,
 * showValidity, ask and declined. CalculationFrame owns the history list, the save and print
 * buttons and the equation group. Reports go to the Outputs passed in, or to this window's own
 * WindowOutputs when none is given. The die-type radio pair decides whether the angle (Edit8) and
 * f2 (Edit10) are typed or derived.
 */
#include "U_ProtlDopr.h"

#include "U_VyberMat.h"
#include "domain/ForwardUnit.h"
#include "domain/Project.h"
#include "ui_U_ProtlDopr.h"
#include "widgets/CalculationFrame.h"
#include "widgets/NumericKeyFilter.h"
#include "widgets/UiServices.h"
#include "widgets/WindowOutputs.h"
#include "widgets/WindowParts.h"

#include <QButtonGroup>
#include <QLabel>

namespace prolis {

using namespace fwd;

namespace {

// Copies the application palette's colour for `role` into the widget's own background role.
void setBackground(QWidget* w, QPalette::ColorRole role) {
    QPalette p = w->palette();
    p.setColor(w->backgroundRole(), QApplication::palette().color(role));
    w->setPalette(p);
}
} // namespace

// A null `outputs` makes the window create and own a WindowOutputs; m_outputs points to whichever
// is used.
TProtlDopr::TProtlDopr(Workspace& workspace, QWidget* owner, Outputs* outputs)
    : CalculationWindow(workspace, workspace.forward(), owner), m_ui(std::make_unique<Ui::TProtlDopr>()),
      m_ownOutputs(outputs ? nullptr : std::make_unique<WindowOutputs>(ui())),
      m_outputs(outputs ? outputs : m_ownOutputs.get()), m_keys(new NumericKeyFilter(this)),
      m_die(new QButtonGroup(this)) {
    m_ui->setupUi(this);
    m_frame = std::make_unique<CalculationFrame>(this, workspace, m_ui->Label26,
                                                 QList<QPushButton*>{m_ui->UlozitP, m_ui->TiskP},
                                                 [this](int row) { ListBox1Click(row); });
    // Ids 0 and 1 are what dieType() casts to DieType, so they must match the enum's order.
    m_die->addButton(m_ui->TypVypoctu0, 0);
    m_die->addButton(m_ui->TypVypoctu1, 1);
    for (QLabel* l : validityLabels())
        setButtonFaceBackground(l);

    // Enter moves on; without the cone the angle and f2 are skipped.
    const QList<QLineEdit*> e = edits();
    // Enter moves on: from Edit11 (i 10) to Vypocet; without a cone Edit7 and Edit9 (i 6, 8) skip
    // the disabled Edit8 and Edit10.
    for (int i = 0; i < e.size(); ++i) {
        m_keys->attach(e[i], [this, i, e] {
            const bool noCone = dieType() == DieType::WithoutCone;
            if (i == 10)
                m_ui->Vypocet->setFocus(Qt::TabFocusReason);
            else if ((i == 6 || i == 8) && noCone)
                e[i + 2]->setFocus(Qt::TabFocusReason);
            else
                e[i + 1]->setFocus(Qt::TabFocusReason);
        });
    }

    m_frame->on(m_ui->VyberMaterial, &QPushButton::clicked, [this] { VyberMaterialClick(); });
    m_frame->on(m_ui->Ukoncit, &QPushButton::clicked, [this] { UkoncitClick(); });
    m_frame->on(m_ui->Vypocet, &QPushButton::clicked, [this] { VypocetClick(); });
    m_frame->on(m_ui->UlozitP, &QPushButton::clicked, [this] { UlozitPClick(); });
    m_frame->on(m_ui->TiskP, &QPushButton::clicked, [this] { TiskPClick(); });
    // An equation change reapplies the die rule, which may rewrite Edit8 and Edit10.
    m_frame->on(m_frame->equationGroup(), &QButtonGroup::idClicked, [this] { RcePretOdporuClick(); });
    m_frame->on(m_die, &QButtonGroup::idClicked, [this] { TypVypoctuClick(); });
}

TProtlDopr::~TProtlDopr() {}

QList<QLineEdit*> TProtlDopr::edits() const {
    return {m_ui->Edit1, m_ui->Edit2, m_ui->Edit3, m_ui->Edit4,  m_ui->Edit5, m_ui->Edit6,
            m_ui->Edit7, m_ui->Edit8, m_ui->Edit9, m_ui->Edit10, m_ui->Edit11};
}

QList<QLabel*> TProtlDopr::validityLabels() const {
    return {m_ui->Label20, m_ui->Label21, m_ui->Label22, m_ui->Label24};
}

DieType TProtlDopr::dieType() const {
    return static_cast<DieType>(m_die->checkedId());
}

// Selecting in code runs the same handler as a click.
void TProtlDopr::selectEquation(int index) {
    m_frame->selectEquation(index);
    guarded([this] { RcePretOdporuClick(); });
}

void TProtlDopr::selectDieType(int index) {
    m_die->button(index)->setChecked(true);
    guarded([this] { TypVypoctuClick(); });
}

Inputs TProtlDopr::inputs() const {
    return Inputs{m_ui->Edit1->text(), m_ui->Edit2->text(),  m_ui->Edit3->text(), m_ui->Edit4->text(),
                  m_ui->Edit5->text(), m_ui->Edit6->text(),  m_ui->Edit7->text(), m_ui->Edit8->text(),
                  m_ui->Edit9->text(), m_ui->Edit10->text(), m_ui->Edit11->text()};
}

void TProtlDopr::VyberMaterialClick() {
    chooseMaterial(this, this);
}

void TProtlDopr::UkoncitClick() {
    if (confirm(QStringLiteral("Skutečně chcete ukončit výpočty Dopředného Protlačování ?"))) accept();
}

void TProtlDopr::ApplyCalculationType() {
    // Only Edit8 gets its Base background back; Edit10 is just re-enabled.
    if (dieType() == DieType::WithCone) {
        setBackground(m_ui->Edit8, QPalette::Base);
        m_ui->Edit8->setEnabled(true);
        m_ui->Label47->setText(QStringLiteral("2"));
        m_ui->Edit10->setEnabled(true);
    } else if (dieType() == DieType::WithoutCone) {
        // The die's own rule for the angle and f2, shown in their fields.
        Inputs in = inputs();
        // adjustInputsForDie derives alpha2 and f2 for a die without cone; they are shown in their
        // fields and locked.
        adjustInputsForDie(in, DieType::WithoutCone);
        m_ui->Edit8->setText(in.alpha2);
        setBackground(m_ui->Edit8, QPalette::Window);
        m_ui->Edit8->setEnabled(false);
        m_ui->Label47->setText(QStringLiteral("2max"));
        m_ui->Edit10->setText(in.f2);
        m_ui->Edit10->setEnabled(false);
    }
}

void TProtlDopr::RcePretOdporuClick() {
    if (dieType() != DieType::None) ApplyCalculationType();
}

void TProtlDopr::TypVypoctuClick() {
    // A die type needs an equation first; the radio button stays checked but the fields are not
    // adjusted.
    if (equation() == EquationKind::None) {
        warning(MsgNoEquation);
        return;
    }
    ApplyCalculationType();
}

void TProtlDopr::inputMissing(const InputProblem& problem) {
    warning(problem.message);
    // focusField counts fields from 1; 0 focuses nothing.
    if (problem.focusField > 0) edits()[problem.focusField - 1]->setFocus(Qt::TabFocusReason);
}

void TProtlDopr::validityStarts() {
    for (QLabel* l : validityLabels())
        setButtonFaceBackground(l);
}

void TProtlDopr::showValidity(const Validity& v) {
    const QList<QLabel*> labels = validityLabels();
    // Rows map to the four labels in order; only out-of-range rows turn red, and validityStarts
    // resets the colour first.
    for (int i = 0; i < 4; ++i) {
        labels[i]->setText(v.rows[static_cast<size_t>(i)].text);
        if (!v.rows[static_cast<size_t>(i)].inRange) setRedBackground(labels[i]);
    }
}

bool TProtlDopr::ask(const Ratio& ratio) {
    return warningYesNo(ratio.question);
}

void TProtlDopr::declined(const Ratio& ratio) {
    information(ratio.refusal);
    m_ui->Edit1->setFocus(Qt::TabFocusReason);
}

void TProtlDopr::VypocetClick() {
    // A full history refuses before anything is calculated.
    if (m_unit.history.size() >= project::MaxEntries) {
        warning(MsgHistoryFull);
        return;
    }
    const std::optional<quint64> serial =
        m_unit.calculate(m_ui->Label30->text(), equation(), dieType(), inputs(), *this);
    // No serial: the calculation stopped, and the callbacks have already told the user why.
    if (!serial) return;
    RebuildHistoryList(dieType() == DieType::WithCone ? SeparatorWithCone : SeparatorWithoutCone);
    m_frame->calculated(*serial);
}

void TProtlDopr::RebuildHistoryList(const QString& separator) {
    m_frame->rebuildList(m_unit, [&](const Calculation& c) { return historyLine(c.record, separator); });
}

void TProtlDopr::DeleteHistoryEntry(int index) {
    if (!m_frame->deleteEntry(m_unit, index, [this] { RebuildHistoryList(SeparatorWithCone); })) return;
    // The latest calculation gone: nothing for the buttons to act on.
    if (!latestEntry()) m_frame->setLatestButtonsEnabled(false);
    reportDeletion();
}

void TProtlDopr::UlozitPClick() {
    const auto latest = latestEntry();
    if (!latest) return;
    const proc::Calculation c = m_unit.at(*latest);
    // saveAs 0 writes the text protocol, 1 the Word document, any other value nothing.
    if (m_frame->saveAs() == 0)
        m_outputs->WriteTextProtocol(c);
    else if (m_frame->saveAs() == 1)
        m_outputs->WriteWordDocument(c);
}

void TProtlDopr::TiskPClick() {
    if (const auto latest = latestEntry()) m_outputs->PrintReport(m_unit.at(*latest));
}

void TProtlDopr::ListBox1Click(int k) {
    // Rows outside the history are ignored.
    if (k < 0 || k >= m_unit.history.size()) return;
    m_frame->lineActions(m_unit.at(k), *m_outputs, [&] { DeleteHistoryEntry(k); });
}

} // namespace prolis
