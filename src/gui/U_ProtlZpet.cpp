/*
 * Implements the backward extrusion window: it builds the form, routes every button through the
 * calculation frame, and acts as the unit's dialogue, so that the unit's calculate call writes the
 * mean friction, reduction and strain into the labels and asks or refuses through message boxes. A
 * "Výpočet" that yields a serial adds a history entry, after which the list is rebuilt and the
 * frame is told the serial. "Uložit" and "Tisk" first run the optional summary output over the
 * whole history. Its result can set the unit's stop flag, and only after that do they output the
 * latest calculation, unless that flag is set or the latest entry is gone.
 */
#include "U_ProtlZpet.h"

#include "U_VyberMat.h"
#include "domain/BackwardUnit.h"
#include "domain/Project.h"
#include "output/ChartWorkbook.h"
#include "ui_U_ProtlZpet.h"
#include "widgets/CalculationFrame.h"
#include "widgets/NumericKeyFilter.h"
#include "widgets/UiServices.h"
#include "widgets/WindowOutputs.h"
#include "widgets/WindowParts.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <algorithm>

namespace prolis {

using namespace bwd;

// m_ownOutputs is declared before m_outputs, so it already exists when m_outputs takes its
// pointer. With outputs given, m_ownOutputs stays null and the caller's object is used instead.
TProtlZpet::TProtlZpet(Workspace& workspace, QWidget* owner, Outputs* outputs)
    : CalculationWindow(workspace, workspace.backward(), owner), m_ui(std::make_unique<Ui::TProtlZpet>()),
      m_ownOutputs(outputs ? nullptr : std::make_unique<WindowOutputs>(ui())),
      m_outputs(outputs ? outputs : m_ownOutputs.get()), m_keys(new NumericKeyFilter(this)) {
    // setupUi must run first: the frame, the label colours and the key filter below all reach into
    // m_ui's widgets.
    m_ui->setupUi(this);
    m_frame = std::make_unique<CalculationFrame>(
        this, workspace, m_ui->Label37, QList<QPushButton*>{m_ui->UlozitP, m_ui->TiskP, m_ui->GrafBB},
        [this](int row) { ListBox1Click(row); });
    // The five result labels start in the button-face colour, the same colour reductionStarts and
    // strainStarts restore before each new value, so a red label from an earlier calculation is
    // cleared.
    for (QLabel* l : {m_ui->Label20, m_ui->Label21, m_ui->Label23, m_ui->Label24, m_ui->Label27})
        setButtonFaceBackground(l);
    // "Uložit jako" as narrow as its two items and at the right of its
    // column: shown beside the material rows, it leaves the name its line
    // beside "Aktuální materiál :".
    {
        QGroupBox* group = m_ui->Ulozitjako;
        const int right = group->x() + group->width();
        // Each width gets 16 pixels of margin. Example: a designer width of 200 at x 300 gives
        // right 500; a title needing 80 and items needing 60 and 70 give needed 96. The group then
        // becomes 96 wide at x 404, keeping its right edge, and it is never widened past the
        // designer width.
        const int needed = std::max({group->fontMetrics().horizontalAdvance(group->title()) + 16,
                                     m_ui->Ulozitjako0->sizeHint().width() + 16,
                                     m_ui->Ulozitjako1->sizeHint().width() + 16});
        const int width = std::min(group->width(), needed);
        group->setGeometry(right - width, group->y(), width, group->height());
        // The material display is laid out again because the group's geometry has just changed;
        // UlozitSClick does the same after toggling the group.
        m_frame->materialDisplay()->relayout();
    }

    // Enter moves on: Edit1 ... Edit6, then "Výpočet".
    const QList<QLineEdit*> e = edits();
    for (int i = 0; i < e.size(); ++i)
        m_keys->attach(e[i], [this, i, e] {
            // The lambda holds its own copy of the list and its index. Enter in Edit6 has no next
            // edit and goes to "Výpočet".
            if (i + 1 < e.size())
                e[i + 1]->setFocus(Qt::TabFocusReason);
            else
                m_ui->Vypocet->setFocus(Qt::TabFocusReason);
        });

    m_frame->on(m_ui->VyberMaterial, &QPushButton::clicked, [this] { VyberMaterialClick(); });
    m_frame->on(m_ui->Ukoncit, &QPushButton::clicked, [this] { UkoncitClick(); });
    m_frame->on(m_ui->Vypocet, &QPushButton::clicked, [this] { VypocetClick(); });
    m_frame->on(m_ui->UlozitP, &QPushButton::clicked, [this] { UlozitPClick(); });
    m_frame->on(m_ui->TiskP, &QPushButton::clicked, [this] { TiskPClick(); });
    m_frame->on(m_ui->GrafBB, &QPushButton::clicked, [this] { GrafBBClick(); });
    m_frame->on(m_ui->UlozitS, &QCheckBox::clicked, [this] { UlozitSClick(); });
    m_frame->on(m_ui->TiskS, &QCheckBox::clicked, [this] { TiskSClick(); });
}

// Defined here, where Ui::TProtlZpet and WindowOutputs are complete types, so the unique_ptr
// members can be destroyed.
TProtlZpet::~TProtlZpet() {}

QList<QLineEdit*> TProtlZpet::edits() const {
    return {m_ui->Edit1, m_ui->Edit2, m_ui->Edit3, m_ui->Edit4, m_ui->Edit5, m_ui->Edit6};
}

void TProtlZpet::selectEquation(int index) {
    m_frame->selectEquation(index);
}

// Only the six input edits, in the order Edit1 to Edit6, passed as raw text; Edit7 is written by
// showMeanFriction and is not an input.
Inputs TProtlZpet::inputs() const {
    return Inputs{m_ui->Edit1->text(), m_ui->Edit2->text(), m_ui->Edit3->text(),
                  m_ui->Edit4->text(), m_ui->Edit5->text(), m_ui->Edit6->text()};
}

void TProtlZpet::VyberMaterialClick() {
    chooseMaterial(this, this);
}

void TProtlZpet::UkoncitClick() {
    if (confirm(QStringLiteral("Skutečně chcete ukončit výpočty Zpětného Protlačování ?"))) accept();
}

void TProtlZpet::inputMissing(const QString& message) {
    warning(message);
}

void TProtlZpet::showMeanFriction(const QString& f2str) {
    m_ui->Edit7->setText(f2str);
}

void TProtlZpet::reductionStarts() {
    setButtonFaceBackground(m_ui->Label21);
}

void TProtlZpet::showReduction(const Reduction& reduction) {
    m_ui->Label20->setText(reduction.bText);
    m_ui->Label21->setText(reduction.epsText);
    // Only the reduction's epsilon label turns red; reductionStarts has already reset it, so an
    // in-range value leaves it plain.
    if (!reduction.epsInRange) setRedBackground(m_ui->Label21);
}

void TProtlZpet::strainStarts() {
    for (QLabel* l : {m_ui->Label23, m_ui->Label24, m_ui->Label27})
        setButtonFaceBackground(l);
}

void TProtlZpet::showStrain(const Strain& strain) {
    m_ui->Label23->setText(strain.phi1Text);
    // Of the three strain values, only phi1 has a range check here; Label24 and Label27 just
    // receive their text.
    if (!strain.phi1InRange) setRedBackground(m_ui->Label23);
    m_ui->Label24->setText(strain.phicText);
    m_ui->Label27->setText(strain.phi2Text);
}

bool TProtlZpet::ask(const QString& question) {
    return warningYesNo(question);
}

void TProtlZpet::declined(const QString& question, const QString& refusal) {
    information(refusal);
    // A refused reduction sends the user back to the billet; a refused strain does not.
    if (question == QuestionEpsilon) m_ui->Edit1->setFocus(Qt::TabFocusReason);
}

void TProtlZpet::VypocetClick() {
    // With the history at MaxEntries, nothing is calculated: the check comes before calculate, so
    // the unit is never asked.
    if (m_unit.history.size() >= project::MaxEntries) {
        warning(MsgHistoryFull);
        return;
    }
    const std::optional<quint64> serial =
        m_unit.calculate(m_ui->Label30->text(), equation(), inputs(), *this);
    // Without a serial the list and the frame stay as they were.
    if (!serial) return;
    RebuildHistoryList();
    m_frame->calculated(*serial);
}

void TProtlZpet::RebuildHistoryList() {
    m_frame->rebuildList(m_unit, [](const Entry& e) { return historyLine(e.record); });
}

void TProtlZpet::DeleteHistoryEntry(int index) {
    // The buttons stay enabled: "Uložit" and "Tisk" then say what is left.
    if (m_frame->deleteEntry(m_unit, index, [this] { RebuildHistoryList(); })) reportDeletion();
}

void TProtlZpet::summaryOutputEnded(OutputResult result) {
    // A summary output that ran (written, cancelled or failed, handed over,
    // previewed) makes "Uložit" and "Tisk" skip the latest calculation; one
    // that could not start leaves the flag alone.
    if (result != OutputResult::Unavailable) m_unit.summaryOutputRan();
}

bool TProtlZpet::refuseEmptyHistory(const QCheckBox* summary) {
    // Every calculation deleted and no summary asked for: nothing to save or
    // print, said as "Graf" says it (a summary of no rows is still written).
    if (!m_unit.history.isEmpty() || summary->isChecked()) return false;
    showMessage(out::MsgNoSummaryRows);
    return true;
}

void TProtlZpet::UlozitPClick() {
    BackwardUnit& unit = m_unit;
    if (refuseEmptyHistory(m_ui->UlozitS)) return;
    if (m_ui->UlozitS->isChecked()) {
        // saveAs 0 writes the summary as text and 1 as a Word document; any other value writes no
        // summary.
        if (m_frame->saveAs() == 0)
            summaryOutputEnded(m_outputs->WriteSummaryText(unit.key(), unit.all()));
        else if (m_frame->saveAs() == 1)
            summaryOutputEnded(m_outputs->WriteSummaryWord(unit.key(), unit.all()));
    }
    // A deleted latest calculation is skipped as after a summary output.
    if (unit.StopFlag || !latestEntry()) return;
    if (confirm(QStringLiteral("Uložit aktuální výpočet ve formátu *.TXT?"))) {
        if (const auto latest = latestEntry()) m_outputs->WriteTextProtocol(unit.at(*latest));
    }
    if (confirm(QStringLiteral("Uložit aktuální výpočet ve formátu *.DOC? (MS Word)"))) {
        if (const auto latest = latestEntry()) m_outputs->WriteWordDocument(unit.at(*latest));
    }
}

void TProtlZpet::TiskPClick() {
    BackwardUnit& unit = m_unit;
    if (refuseEmptyHistory(m_ui->TiskS)) return;
    // As in UlozitPClick, the summary goes first, so its effect on StopFlag decides whether the
    // latest report is printed.
    if (m_ui->TiskS->isChecked()) summaryOutputEnded(m_outputs->PrintSummaryReport(unit.key(), unit.all()));
    const auto latest = latestEntry();
    if (!unit.StopFlag && latest) m_outputs->PrintReport(unit.at(*latest));
}

void TProtlZpet::GrafBBClick() {
    m_outputs->DrawChart(m_unit.key(), m_unit.all());
}

void TProtlZpet::UlozitSClick() {
    // Flips the group's visibility: hidden becomes shown and shown becomes hidden.
    m_ui->Ulozitjako->setVisible(m_ui->Ulozitjako->isHidden());
    m_frame->materialDisplay()->relayout();
    m_unit.summaryChoiceChanged();
}

void TProtlZpet::TiskSClick() {
    m_unit.summaryChoiceChanged();
}

void TProtlZpet::ListBox1Click(int i) {
    // A row outside the history, such as -1 for no selection, does nothing.
    if (i < 0 || i >= m_unit.history.size()) return;
    m_frame->lineActions(m_unit.at(i), *m_outputs, [&] { DeleteHistoryEntry(i); });
}

} // namespace prolis
