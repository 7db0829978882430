#include "app/mainwindow.h"

#include "app/modalrunner.h"
#include "options/optionsdialog.h"
#include "platform/qtmusicplayer.h"
#include "project/projecthistory.h"

namespace gf
{

// The options dialog on one of its pages. The status bar's panels follow whatever it changed,
// whether it closed with OK or Cancel, also when the properties dialog opened it.
void MainWindow::showOptions(OptionsPage page)
{
    // Whatever the dialog writes when it closes with OK is one step of the undo history.
    const ProjectEdit edit(m_project, QStringLiteral("Change Options"));
    QtMusicPlayer player;
    OptionsDialog dialog(m_project, player, this);
    dialog.setPage(OptionsDialog::Page(int(page)));
    runModal(dialog);
    refreshStatusBar();
}

} // namespace gf
