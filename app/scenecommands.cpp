/*
 * Implements the main window's scene-list commands: adding pictures from dialogs and drops,
 * moving, deleting, replacing and reloading scenes, and driving the properties and preview
 * windows. Loading runs inside a SceneBatch, which counts nested loads in m_sceneBatches. Commands
 * that arrive meanwhile are stored by deferWhileLoading and replayed after the outermost batch
 * ends. Thumbnails load one by one through loadThumbnailsInOrder while a ProgressScope shows the
 * progress window. Each change to the list is wrapped in a ProjectEdit that names the step, and
 * scenesChanged then updates the list view, its height and the scene count panel.
 */
#include "app/mainwindow.h"

#include "app/progresswindow.h"
#include "platform/commandguard.h"
#include "platform/error.h"
#include "platform/prompts.h"
#include "project/inistore.h"
#include "project/project.h"
#include "project/projecthistory.h"
#include "project/scenelist.h"
#include "scenes/scenelistview.h"
#include "scenes/scenetexts.h"
#include "scenes/thumbnail.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QUrl>

#include <utility>

namespace gf
{

namespace
{

// Picks pictures for adding or replacing scenes: several files may be chosen, and each must exist.
Prompts::FileDialog pictureDialog()
{
    Prompts::FileDialog d;
    d.title = scenetext::PictureDialogTitle;
    d.filter = scenetext::PictureDialogFilter;
    d.multiSelect = true;
    d.mustExist = true;
    return d;
}

// The local paths of a drop, in the drop's order; folders lose a trailing separator.
QStringList droppedPaths(const QMimeData* data)
{
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            paths << QDir::cleanPath(url.toLocalFile());
    }
    return paths;
}

} // namespace

// Marks the time a list is being built; what was put off meanwhile runs afterwards, each in
// its own turn of the event loop, in the order it arrived.
MainWindow::SceneBatch::SceneBatch(MainWindow& window) : m_window(window)
{
    // Nested batches are counted, so only the end of the outermost one releases the deferred
    // actions.
    ++m_window.m_sceneBatches;
}

MainWindow::SceneBatch::~SceneBatch()
{
    // An inner batch that ends leaves the waiting actions in place; with two batches open, the
    // first destructor drops the count to 1 and returns.
    if (--m_window.m_sceneBatches > 0)
        return;
    // The list is taken out and emptied before anything is queued, so an action that finds a new
    // batch open defers into a fresh list.
    const QList<std::function<void()>> waiting = std::exchange(m_window.m_afterSceneBatch, {});
    for (const std::function<void()>& action : waiting) {
        // Queued, so each action starts after this destructor and its caller have returned, one
        // per turn of the event loop.
        QMetaObject::invokeMethod(
            &m_window, [action]() { runCommand(action); }, Qt::QueuedConnection);
    }
}

bool MainWindow::deferWhileLoading(const std::function<void()>& action)
{
    // Outside any batch the caller runs the command itself; a true result means it was stored, and
    // the caller must return.
    if (m_sceneBatches == 0)
        return false;
    m_afterSceneBatch.append(action);
    return true;
}

void MainWindow::prepareScenePopupMenu()
{
    showSceneEntries(*m_popup, !m_selection.isEmpty());
}

void MainWindow::setScenesPanel(int count)
{
    // The first status panel shows the count, for example "3 Scenes".
    setStatusPanel(0, QString::number(count) + QStringLiteral(" Scenes"));
}

void MainWindow::scenesChanged()
{
    m_listView->scenesChanged();
    updateListHeight();
    setScenesPanel(scenes().count());
}

void MainWindow::addImages()
{
    // Opening the dialog counts as a change, even when it is cancelled.
    m_project.setModified();
    const QStringList files = prompts().openFiles(pictureDialog());
    if (files.isEmpty()) {
        scenes().writeCount();
        m_project.setModified();
        return;
    }
    addPictures(files);
}

void MainWindow::addPictures(const QStringList& paths, const QString& label)
{
    if (paths.isEmpty())
        return;
    // Re-issued later with the same paths and label, once the running load ends.
    if (deferWhileLoading([this, paths, label]() { addPictures(paths, label); }))
        return;
    SceneBatch building(*this);
    m_project.setModified();
    SceneList& list = scenes();
    // Without a label, the undo step names what is added: one path onto a list of 4 scenes gives
    // "Add Scene 5", and three paths give "Add 3 Scenes". The edit lasts to the end of the method,
    // so it includes the count write and the refresh.
    const ProjectEdit edit(m_project, !label.isEmpty() ? label
                                      : paths.size() == 1
                                          ? QStringLiteral("Add Scene %1").arg(list.count() + 1)
                                          : QStringLiteral("Add %1 Scenes").arg(paths.size()));
    bool missing = false;
    {
        IniBatch batch;
        {
            // The bar runs from 0 to the last index the callback passes: with 3 paths the range is
            // 0..2, and index 2 fills it. The inner block hides the window before the count is
            // written.
            ProgressScope progress(*m_progress, scenetext::LoadingCaption, int(paths.size()) - 1);
            // Each card goes into the list (which keeps it small) as soon as it is its turn.
            loadThumbnailsInOrder(paths, [&](int i, ThumbnailResult& r) {
                progress.setPosition(i);
                // An undecodable picture gets a message and no scene, so the pictures after it
                // move up one place.
                if (r.status == ThumbnailResult::Undecodable) {
                    showInformation(scenetext::cannotOpen(paths[i]));
                    return;
                }
                // A missing picture still becomes a scene; one message covers all of them at the
                // end.
                if (r.status == ThumbnailResult::Missing)
                    missing = true;
                list.append(paths[i], r.thumbnail);
                setScenesPanel(list.count());
            });
        }
        // The count is written before the batch commits; if loading throws, commit is never
        // reached.
        list.writeCount();
        batch.commit();
    }
    m_project.setModified();
    scenesChanged();
    if (missing)
        showInformation(scenetext::missingPictures());
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    // A drag is accepted only when it carries at least one local path.
    if (!droppedPaths(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event)
{
    if (!droppedPaths(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    const QStringList paths = droppedPaths(event->mimeData());
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    // A folder dropped adds the pictures below it, as Add Folder does; files are added as
    // they are.
    QStringList files;
    QStringList folders;
    // Each dropped path is sorted by whether it names a directory now.
    for (const QString& path : paths)
        (QFileInfo(path).isDir() ? folders : files) << path;
    // The drop completes first; the pictures load right after, with the progress window.
    QMetaObject::invokeMethod(
        this,
        [this, files, folders]() {
            // The files are added in one call first; then each folder gets its own runCommand
            // call, in drop order.
            runCommand([&]() { addPictures(files); });
            for (const QString& folder : folders)
                runCommand([&]() { addPicturesOfFolder(folder); });
        },
        Qt::QueuedConnection);
}

void MainWindow::moveScene(int from, int to)
{
    {
        // The undo step names the scene by its 1-based number before the move. The block closes
        // the edit before the selection follows the scene to its new place.
        const ProjectEdit edit(m_project, QStringLiteral("Move Scene %1").arg(from + 1));
        scenes().move(from, to);
    }
    m_listView->setSelectedIndex(to);
    m_listView->update();
    // An open properties dialog shows the moved scene under its new number.
    if (m_sceneWindows->propertiesVisible())
        m_sceneWindows->refreshProperties();
}

void MainWindow::moveToNextPosition()
{
    const int s = m_selection.index();
    // Leaves no selection (-1) and the last scene (index count-1) where they are.
    if (s != -1 && s < scenes().count() - 1) {
        moveScene(s, s + 1);
        m_project.setModified();
    }
}

void MainWindow::moveToPreviousPosition()
{
    const int s = m_selection.index();
    // Both -1 and 0 fail this test, so nothing moves.
    if (s > 0) {
        moveScene(s, s - 1);
        m_project.setModified();
    }
}

void MainWindow::deleteSelectedImage()
{
    SceneList& list = scenes();
    if (list.isEmpty()) {
        showInformation(scenetext::NoImageInList);
        return;
    }
    const int k = m_selection.index();
    if (k < 0) {
        showInformation(scenetext::SelectImageFirst);
        return;
    }
    m_project.setModified();
    // The list's painting is suspended while the selection is cleared, the scene removed and a new
    // one chosen.
    m_listView->setUpdatesEnabled(false);
    m_listView->setSelectedIndex(-1);
    {
        const ProjectEdit edit(m_project, QStringLiteral("Delete Scene %1").arg(k + 1));
        list.remove(k);
    }
    // The selection stays at the same index, or steps back when the last scene went. Of 5 scenes,
    // deleting index 4 selects 3, and deleting index 2 selects 2, the scene that followed it.
    // Deleting the only scene gives -1, so nothing is selected.
    const int next = k == list.count() ? k - 1 : k;
    if (next >= 0)
        m_listView->setSelectedIndex(next);
    m_listView->setUpdatesEnabled(true);
    if (list.isEmpty())
        m_sceneWindows->hideProperties();
    else if (m_sceneWindows->propertiesVisible())
        m_sceneWindows->refreshProperties();
    scenesChanged();
}

void MainWindow::removeAllImages()
{
    m_project.setModified();
    m_listView->setSelectedIndex(-1);
    m_sceneWindows->hideProperties();
    {
        const ProjectEdit edit(m_project, QStringLiteral("Remove All Scenes"));
        scenes().removeAll();
    }
    scenesChanged();
}

void MainWindow::changeImageFile()
{
    const int s = m_selection.index();
    if (s < 0) {
        showInformation(scenetext::SelectImage);
        return;
    }
    m_sceneWindows->hideProperties();
    const QStringList files = prompts().openFiles(pictureDialog());
    if (files.isEmpty())
        return;
    // The project is marked modified once a file is chosen, even if that file then cannot be
    // opened.
    m_project.setModified();
    const QString path = files.first();
    QImage thumbnail;
    try {
        // A failed load leaves the scene's picture as it was.
        thumbnail = loadThumbnail(path);
    } catch (const Error&) {
        showInformation(scenetext::cannotOpen(path));
        return;
    }
    // Only the picture swap goes into this undo step.
    const ProjectEdit edit(m_project, QStringLiteral("Change Picture of Scene %1").arg(s + 1));
    scenes().replacePicture(s, path, thumbnail);
}

bool MainWindow::loadScenesFromStore(const QString& progressCaption)
{
    // Commands that arrive during the load wait until this batch ends.
    SceneBatch building(*this);
    SceneList& list = scenes();
    const QStringList paths = list.storedPaths();
    const int count = int(paths.size());

    bool missing = false;
    ProgressScope progress(*m_progress, progressCaption, count);
    // Each card goes into the list (which keeps it small) as soon as it is its turn.
    loadThumbnailsInOrder(paths, [&](int i, ThumbnailResult& r) {
        progress.setPosition(i);
        // i counts from 0, so the panel shows i + 1 scenes loaded so far.
        setScenesPanel(i + 1);
        // A picture that cannot be shown keeps its place, so card N stays scene N.
        if (r.status == ThumbnailResult::Undecodable)
            showInformation(scenetext::cannotOpen(paths[i]));
        else if (r.status == ThumbnailResult::Missing)
            missing = true;
        list.appendLoaded(paths[i], r.thumbnail);
    });
    // True when at least one stored picture was missing; the caller shows the one message.
    return missing;
}

void MainWindow::reloadAllImages()
{
    m_sceneWindows->hideProperties();
    if (scenes().isEmpty())
        return;
    m_listView->setSelectedIndex(-1);
    // The cards are dropped and rebuilt from the stored paths; an empty list returned earlier,
    // with the properties dialog hidden.
    scenes().clearLoaded();
    const bool missing = loadScenesFromStore(scenetext::ReloadingCaption);
    scenesChanged();
    if (missing)
        showInformation(scenetext::missingPictures());
}

void MainWindow::showSceneProperties()
{
    if (scenes().isEmpty()) {
        showInformation(scenetext::NoImageInList);
        return;
    }
    // With no selection the first scene is selected, so the dialog has a scene to show.
    if (m_selection.isEmpty())
        m_listView->setSelectedIndex(0);
    // An open dialog is only raised; a closed one is shown, then given the selected scene.
    if (m_sceneWindows->propertiesVisible()) {
        m_sceneWindows->bringPropertiesForward();
    } else {
        m_sceneWindows->showProperties();
        m_sceneWindows->refreshProperties();
    }
}

void MainWindow::followUserSelection()
{
    // Losing the selection closes the dialog; a new selection reaches it only while it is open.
    if (m_selection.isEmpty())
        m_sceneWindows->hideProperties();
    else if (m_sceneWindows->propertiesVisible())
        m_sceneWindows->refreshProperties();
}

void MainWindow::previewImageFullScreen()
{
    if (scenes().isEmpty())
        return;
    // The preview also falls back to the first scene when none is selected.
    if (m_selection.isEmpty())
        m_listView->setSelectedIndex(0);
    m_sceneWindows->previewFullScreen();
}

} // namespace gf
