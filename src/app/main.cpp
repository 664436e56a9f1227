#include "ProlisApplication.h"
#include "U_MainForm.h"
#include "domain/Journal.h"
#include "widgets/Glyphs.h"
#include "widgets/Pictures.h"
#include "widgets/ProjectCommands.h"
#include "widgets/QtUiServices.h"

#include <QScreen>
#include <QTimer>
#include <optional>

int main(int argc, char** argv) {
    prolis::ProlisApplication app(argc, argv);
    prolis::QtUiServices services;
    prolis::setUi(&services);
    prolis::applyApplicationFont();
    app.setWindowIcon(prolis::programIcon());

    // The units of the run, and their journal: every change of a history is
    // on disk until the program ends cleanly.
    prolis::Workspace workspace;
    prolis::journal::Journal journal(prolis::journal::stateFolder());
    std::optional<prolis::journal::Keeper> keeper(std::in_place, workspace, journal);

    prolis::TMainForm mainForm(workspace);
    mainForm.adjustSize();
    const QRect screen = app.primaryScreen()->availableGeometry();
    mainForm.move(screen.center() - mainForm.rect().center());
    mainForm.show();
    // A run that ended without closing its journal is offered back once the
    // main window stands.
    QTimer::singleShot(0, &mainForm,
                       [&] { prolis::guarded([&] { prolis::restorePreviousRun(journal, workspace); }); });
    const int code = app.exec();
    keeper.reset(); // the last write waited for
    journal.close();
    return code;
}
