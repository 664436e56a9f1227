#pragma once
class QWidget;

namespace prolis {
class Workspace;

// The menu commands that open the database and calculation windows: each
// window is created for one modal showing and destroyed when it ends.
void openMaterialListing(QWidget* owner);
void openForwardWindow(QWidget* owner, Workspace& workspace);
void openBackwardWindow(QWidget* owner, Workspace& workspace);
// "Průběh síly a lis…": the histories' curves against the shop's presses.
void openPressCheckWindow(QWidget* owner, Workspace& workspace);
} // namespace prolis
