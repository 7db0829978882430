/*
 * Adds every picture found below a chosen folder to the scene list, as one named history step. A
 * progress dialog that can be cancelled covers the search first. The found paths are then
 * thumbnailed in chunks of kPicturesAtOnce, and each decoded picture is appended. Pictures that
 * fail to decode are gathered and reported in one message afterwards. All the store writes of the
 * adding run inside one IniBatch that is committed at the end.
 */
#include "app/mainwindow.h"

#include "platform/commandguard.h"
#include "platform/prompts.h"
#include "project/inistore.h"
#include "project/project.h"
#include "project/projecthistory.h"
#include "project/scenelist.h"
#include "scenes/picturefolder.h"
#include "scenes/scenetexts.h"
#include "scenes/thumbnail.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProgressDialog>

#include <algorithm>

namespace gf
{

namespace
{

// Pictures go into the list a few at a time, so that Cancel is heard between them.
constexpr int kPicturesAtOnce = 32;

// At most this many names of pictures that could not be opened are listed in the message.
constexpr int kNamesListed = 10;

// Builds a singular or plural heading followed by up to kNamesListed native paths, one per line.
// For 12 paths it lists 10 names and then "...".
QString cannotOpenText(const QStringList& paths)
{
    QString text = paths.size() == 1
                       ? QStringLiteral("1 picture could not be opened and was left out:")
                       : QStringLiteral("%1 pictures could not be opened and were left out:")
                             .arg(paths.size());
    for (int i = 0; i < std::min<int>(int(paths.size()), kNamesListed); ++i)
        text += QLatin1Char('\n') + QDir::toNativeSeparators(paths[i]);
    if (paths.size() > kNamesListed)
        text += QStringLiteral("\n...");
    return text;
}

} // namespace

void MainWindow::addFolder()
{
    Prompts::FileDialog d;
    d.title = QStringLiteral("Add Folder");
    d.folder = true;
    const QStringList chosen = prompts().openFiles(d);
    if (chosen.isEmpty())
        return;
    // Only the first chosen path is taken.
    addPicturesOfFolder(chosen.first());
}

void MainWindow::addPicturesOfFolder(const QString& folder)
{
    // When deferWhileLoading takes the call (returns true), nothing happens now; the lambda reruns
    // it later with the same folder.
    if (deferWhileLoading([this, folder]() { addPicturesOfFolder(folder); }))
        return;
    SceneBatch building(*this);
    // A root such as "/" has an empty file name, so the whole native path names it instead.
    const QString name = QFileInfo(folder).fileName().isEmpty() ? QDir::toNativeSeparators(folder)
                                                                : QFileInfo(folder).fileName();

    QProgressDialog progress(QStringLiteral("Looking for pictures in %1...").arg(name),
                             QStringLiteral("Cancel"), 0, 0, this);
    progress.setObjectName(QStringLiteral("AddFolderProgress"));
    progress.setWindowTitle(QStringLiteral("Add Folder"));
    progress.setWindowModality(Qt::WindowModal);
    // The range 0..0 shows a busy bar, and the dialog appears only once the work lasts 400 ms.
    // With autoReset and autoClose off, reaching the end of the range later neither resets nor
    // hides it.
    progress.setMinimumDuration(400);
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    progress.setValue(0);

    bool stopped = false;
    const QStringList paths = picturesBelowFolder(
        folder,
        [&](int looked) {
            progress.setLabelText(
                QStringLiteral("Looking for pictures in %1... (%2 files)").arg(name).arg(looked));
            QCoreApplication::processEvents();
            // processEvents lets a Cancel click arrive. Returning false asks the search to stop.
            return !progress.wasCanceled();
        },
        &stopped);
    // A cancelled search adds nothing and shows no message.
    if (stopped)
        return;
    if (paths.isEmpty()) {
        progress.close();
        showInformation(
            QStringLiteral("There are no pictures in %1.").arg(QDir::toNativeSeparators(folder)));
        return;
    }

    // Every picture added is one step of the history; Cancel keeps those already added.
    m_project.setModified();
    const ProjectEdit edit(m_project, QStringLiteral("Add Folder %1").arg(name));
    SceneList& list = scenes();
    QStringList undecodable;
    bool missing = false;
    progress.setLabelText(QStringLiteral("Adding the pictures of %1...").arg(name));
    progress.setRange(0, int(paths.size()));
    {
        IniBatch batch;
        // Cancel is checked only between chunks, so up to 32 pictures still finish after it is
        // pressed. With 70 paths, the chunks start at 0, 32 and 64.
        for (int first = 0; first < paths.size() && !progress.wasCanceled();
             first += kPicturesAtOnce) {
            const QStringList some = paths.mid(first, kPicturesAtOnce);
            loadThumbnailsInOrder(some, [&](int i, ThumbnailResult& r) {
                // i counts within the chunk, so adding first makes the bar count across all
                // chunks.
                progress.setValue(first + i + 1);
                if (r.status == ThumbnailResult::Undecodable) {
                    undecodable << some[i];
                    return;
                }
                // A missing picture is still appended with the thumbnail returned, and it raises
                // one notice at the end.
                if (r.status == ThumbnailResult::Missing)
                    missing = true;
                list.append(some[i], r.thumbnail);
            });
            setScenesPanel(list.count());
        }
        // The count is written once after all appends, then the batch commits; both also happen
        // when Cancel ended the loop early.
        list.writeCount();
        batch.commit();
    }
    progress.close();
    scenesChanged();
    // Undecodable pictures take precedence: the missing-pictures notice shows only when every
    // picture decoded.
    if (!undecodable.isEmpty())
        showInformation(cannotOpenText(undecodable));
    else if (missing)
        showInformation(scenetext::missingPictures());
}

} // namespace gf
