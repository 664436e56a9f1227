/*
 * Opens the material listing and the calculation windows. Each calculation window is a local
 * object shown through one execModal call over the shared workspace. It is destroyed when that
 * call returns, so every command starts with a fresh window.
 */
#include "WindowCommands.h"

#include "gui/U_ProtlDopr.h"
#include "gui/U_ProtlZpet.h"
#include "gui/ToolTabs.h"
#include "gui/U_PrubehSily.h"
#include "gui/U_VypisMat.h"
#include "widgets/UiServices.h"

namespace prolis {

void openMaterialListing(QWidget* owner) {
    showMaterialListing(owner);
}
void openForwardWindow(QWidget* owner, Workspace& workspace) {
    TProtlDopr window(workspace, owner);
    ui().execModal(&window);
}
void openBackwardWindow(QWidget* owner, Workspace& workspace) {
    TProtlZpet window(workspace, owner);
    ui().execModal(&window);
}

void openPressCheckWindow(QWidget* owner, Workspace& workspace) {
    TPrubehSily window(workspace, loadShopPresses(), loadShopToolMaterials(), owner);
    ui().execModal(&window);
}

} // namespace prolis
