/*
 * Builds the program's main window from its designer form: it sets the program icon and banner
 * picture, enlarges the banner label's font, and fixes the window's size. Each menu action is
 * connected to one handler member, which runs inside guarded(). Most handlers pass the work to
 * free functions that open modal dialogs or calculation windows over the Workspace. The form only
 * holds a reference to that Workspace. Construction ends with FormCreate, which loads the
 * connection settings and hands over a callback that can show the password dialog.
 */
#include "U_MainForm.h"

#include "Companion.h"
#include "U_About.h"
#include "U_IniData.h"
#include "U_Password.h"
#include "WindowCommands.h"
#include "db/ConnectionSettings.h"
#include "ui_U_MainForm.h"
#include "widgets/Glyphs.h"
#include "widgets/Pictures.h"
#include "widgets/ProjectCommands.h"
#include "widgets/UiServices.h"

#include <QAction>
#include <QLayout>

namespace prolis {

TMainForm::TMainForm(Workspace& workspace, QWidget* parent)
    : QMainWindow(parent), m_workspace(workspace), m_ui(std::make_unique<Ui::TMainForm>()) {
    m_ui->setupUi(this);
    setWindowIcon(programIcon());
    m_ui->Image3->setPixmap(bannerPixmap());
    QFont banner = m_ui->Label1->font();
    banner.setPixelSize(23);
    m_ui->Label1->setFont(banner);
    // "&Editace" starts the companion that maintains the material database.
    // Without one beside the program the item stays hidden, in no menu, so
    // neither the menu nor an accelerator can reach it; with MatEdit there
    // it is the last item of "Databáze".
    const bool companion = companionInstalled();
    m_ui->Editace->setVisible(companion);
    m_ui->Editace->setEnabled(companion);
    if (companion) m_ui->Databaze->addAction(m_ui->Editace);
    // A fixed client area of 572 x 130 below the menu bar.
    m_ui->centralwidget->setFixedSize(572, 130);
    // With the central widget at a fixed size, SetFixedSize makes the window take exactly the size
    // its layout computes, menu bar included, and the user cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // Each triggered signal calls its member function through guarded(), so every menu handler
    // runs under the same wrapper as FormCreate below.
    const auto bind = [this](QAction* a, void (TMainForm::*handler)()) {
        connect(a, &QAction::triggered, this,
                [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
    };
    bind(m_ui->Vypis, &TMainForm::VypisClick);
    bind(m_ui->NastaveniDB, &TMainForm::NastaveniDBClick);
    bind(m_ui->Editace, &TMainForm::EditaceClick);
    bind(m_ui->Dopredne, &TMainForm::DopredneClick);
    bind(m_ui->Zpetne, &TMainForm::ZpetneClick);
    bind(m_ui->PrubehSily, &TMainForm::PrubehSilyClick);
    bind(m_ui->UlozitVypocty, &TMainForm::UlozitVypoctyClick);
    bind(m_ui->OtevritVypocty, &TMainForm::OtevritVypoctyClick);
    bind(m_ui->About, &TMainForm::AboutClick);
    bind(m_ui->Konec, &TMainForm::KonecClick);
    // Runs after every action is bound and the hidden or shown state of "Editace" is settled, so
    // whatever FormCreate opens finds a finished menu.
    guarded([this] { FormCreate(); });
}

TMainForm::~TMainForm() = default;

void TMainForm::FormCreate() {
    // The callback passed here shows the password dialog modally over this window;
    // loadConnectionSettings decides whether and when it is called.
    loadConnectionSettings([this] {
        TPassword dialog(this);
        ui().execModal(&dialog);
    });
}

void TMainForm::VypisClick() {
    openMaterialListing(this);
}

void TMainForm::EditaceClick() {
    startCompanion();
}

void TMainForm::NastaveniDBClick() {
    TIniData dialog(this);
    ui().execModal(&dialog);
}

void TMainForm::DopredneClick() {
    openForwardWindow(this, m_workspace);
}

void TMainForm::ZpetneClick() {
    openBackwardWindow(this, m_workspace);
}

void TMainForm::PrubehSilyClick() {
    openPressCheckWindow(this, m_workspace);
}

void TMainForm::UlozitVypoctyClick() {
    saveCalculations(m_workspace);
}

void TMainForm::OtevritVypoctyClick() {
    openCalculations(m_workspace);
}

void TMainForm::AboutClick() {
    TAboutBox dialog(this);
    ui().execModal(&dialog);
}

void TMainForm::KonecClick() {
    // The window closes only after the user answers yes to the question; otherwise nothing
    // happens.
    if (confirm(QStringLiteral("Skutečně chcete ukončit program ?"))) close();
}

} // namespace prolis
