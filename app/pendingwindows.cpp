#include "app/mainwindow.h"

// Commands whose windows are not built yet. Each window is a class of its own in the folder
// named here, handed the project (and the selection where it edits scenes), never this window;
// the command moves to the file of its group when the window arrives.

namespace gf
{

// options/: the options dialog with its five pages, opened on `page`; the status bar's
// panels 1 and 2 are refreshed afterwards.
void MainWindow::showOptions(OptionsPage) {}

// output/: the setting-dialog and preview-monitor customisation dialogs and the building
// wizard.
void MainWindow::customizeSettingWindow() {}
void MainWindow::customizePreviewMonitor() {}
void MainWindow::showBuildingWizard() {}

} // namespace gf
