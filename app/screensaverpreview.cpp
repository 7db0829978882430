#include "app/mainwindow.h"

#include "output/bareplayer.h"
#include "output/stubfile.h"
#include "platform/prompts.h"
#include "platform/shell.h"
#include "project/project.h"
#include "project/scenelist.h"
#include "project/workingfiles.h"

namespace gf
{

// Shows the project being edited as the screen saver would, without building anything: a bare
// player (the player program and the trailer 0) in the working folder reads the working
// project file, which always holds the latest change.
void MainWindow::previewScreenSaver()
{
    if (scenes().count() < 2) {
        showInformation(QStringLiteral("Please add at least 2 images in the list!"));
        return;
    }
    const QString player = previewScreenSaverFile();
    writeBarePlayer(playerStubFile(), player);
    shell().startDetached(player, {QStringLiteral("\\s")});
}

} // namespace gf
