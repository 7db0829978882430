#include "app/mainwindow.h"

#include "codecs/pictureloader.h"
#include "engine/show.h"
#include "engine/showcheck.h"
#include "output/bareplayer.h"
#include "output/buildroutine.h"
#include "output/builtscreensaver.h"
#include "output/stubfile.h"
#include "platform/error.h"
#include "platform/prompts.h"
#include "platform/shell.h"
#include "project/project.h"
#include "project/scenelist.h"
#include "project/workingfiles.h"

#include <QDir>
#include <QPointer>

namespace gf
{

// Shows the project being edited as the screen saver would, without building anything: a bare
// player (the player program and the trailer 0) in the working folder reads the working
// project file, which always holds the latest change.
void MainWindow::previewScreenSaver()
{
    // One preview at a time: a second full-screen player would only hide the first, and the
    // running one's file cannot be written anew.
    if (m_previewRunning)
        return;
    if (scenes().count() < 2) {
        showInformation(QStringLiteral("Please add at least 2 images in the list!"));
        return;
    }
    const QString player = previewScreenSaverFile();
    writeBarePlayer(playerStubFile(), player);
    // The project as a build would carry it: captions filled, their fonts named by their files.
    {
        struct Silent : BuildProgress {
            void setMaximum(int) override {}
            void setPosition(int) override {}
        } silent;
        writePreviewProject(workingProjectFile(), previewProjectFile(), silent);
    }

    // The player's own reading, in-process: when it would show nothing, say why here instead
    // of starting a player that ends at once.
    {
        BuiltScreenSaver check(player);
        check.useProjectFile(workingProjectFile());
        ScreenSaverReader& reader = check.reader();
        const int scenes = int(reader.showSetup().scenes.size());
        const QString why = QString::fromStdString(whyNothingToShow(scenes, [&](int scene) {
            const std::string path = reader.originalPath(PieceRole::ScenePicture, scene);
            if (path.empty())
                return "The project names no file for the " +
                       pieceRoleText(PieceRole::ScenePicture) + ".";
            try {
                loadPicture(QString::fromStdString(path));
                return std::string();
            } catch (const Error& e) {
                return e.text().toStdString();
            }
        }));
        if (!why.isEmpty()) {
            showInformation(QStringLiteral("The preview cannot start.\n\n") + why);
            return;
        }
    }

    QPointer<MainWindow> self(this);
    m_previewRunning = shell().startWatched(
        player, {QStringLiteral("\\s")}, [self](int code, const QString& errors) {
            if (!self)
                return;
            self->m_previewRunning = false;
            // A player that fails says why on its error output.
            if (code != 0 && !errors.trimmed().isEmpty())
                showInformation(QStringLiteral("The preview ended early.\n\n") + errors.trimmed());
        });
    if (!m_previewRunning)
        showInformation(QStringLiteral("The preview player %1 could not be started.")
                            .arg(QDir::toNativeSeparators(player)));
}

bool MainWindow::previewRunning() const
{
    return m_previewRunning;
}

} // namespace gf
