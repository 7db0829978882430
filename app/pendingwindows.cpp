#include "app/mainwindow.h"

// Commands whose windows are not built yet. Each window is a class of its own in the folder
// named here, handed the project (and the selection where it edits scenes), never this window;
// the command moves to the file of its group when the window arrives.

namespace gf
{

// options/: the options dialog with its five pages, opened on `page`. The status bar's panels
// follow whatever it changed, also when it was opened from the properties dialog.
void MainWindow::showOptions(OptionsPage)
{
    refreshStatusBar();
}

} // namespace gf
