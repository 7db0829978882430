#include "app/Unit1.h"

#include "app/globalval.h"
#include "output/bareplayer.h"
#include "output/stubfile.h"
#include "platform/prompts.h"
#include "platform/shell.h"

namespace gf
{

// Shows the project being edited as the screen saver would, without building anything: a bare
// player (the player program and the trailer 0) in the temporary folder reads the working
// project file, which always holds the latest change.
void TForm1::PreviewScreenSaver1Click()
{
    if (sceneCount() < 2) {
        showInformation(QStringLiteral("Please add at least 2 images in the list!"));
        return;
    }
    const QString player = previewScreenSaverFile();
    writeBarePlayer(playerStubFile(), player);
    shell().startDetached(player, {QStringLiteral("\\s")});
}

} // namespace gf
