/*
 * Runs the scene list's commands: adding pictures by dialog or drop, moving, deleting, replacing
 * and reloading scenes. Each command keeps three things in step by index: the thumbnails in
 * ImageList1, the paths in FileList and the scene's key set in the store. Building a list is
 * bracketed by a SceneBatch, and deferWhileLoading queues any drop or project open that arrives
 * while the progress form lets events through. The queued work runs once the outermost batch ends.
 * Pictures are decoded through loadThumbnails, whose per-picture callback moves the progress form.
 */
#include "app/Unit1.h"

#include "app/globalval.h"
#include "app/progress.h"
#include "app/scenewindows.h"
#include "platform/error.h"
#include "platform/prompts.h"
#include "project/projectkeys.h"
#include "project/scenekeys.h"
#include "scenes/scenetexts.h"
#include "scenes/thumbnail.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QScrollArea>
#include <QUrl>

#include <utility>

namespace gf
{

using namespace gf::ini;

namespace
{

// The Add and Change commands share these settings; Change allows several files but uses only the
// first one picked.
Prompts::FileDialog OpenPictureDialog1()
{
    Prompts::FileDialog d;
    d.title = scenetext::PictureDialogTitle;
    d.filter = scenetext::PictureDialogFilter;
    d.multiSelect = true;
    d.mustExist = true;
    return d;
}

// The progress form for the length of one batch (none when no form exists, as in tests of
// the window alone).
class BatchProgress
{
public:
    // ProgressForm() may give no form, so every call below checks for null first.
    BatchProgress(const QString& caption, int maximum) : m_form(ProgressForm())
    {
        if (m_form)
            m_form->start(caption, maximum);
    }
    ~BatchProgress()
    {
        if (m_form)
            m_form->finish();
    }
    void setPosition(int position)
    {
        if (m_form)
            m_form->setPosition(position);
    }

private:
    TProgressForm* m_form;
};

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
TForm1::SceneBatch::SceneBatch(TForm1& form) : m_form(form)
{
    // Batches nest. OpenProjectFile holds one and LoadScenesFromStore opens another inside it, so
    // the counter reaches 2.
    ++m_form.m_sceneBatches;
}

TForm1::SceneBatch::~SceneBatch()
{
    // Only the outermost batch releases the waiting actions. With two nested batches, the inner
    // end leaves 1 and returns; the outer end reaches 0 and goes on.
    if (--m_form.m_sceneBatches > 0)
        return;
    // The list is emptied before anything is queued, so an action that is put off again later
    // lands in a new list.
    const QList<std::function<void()>> waiting = std::exchange(m_form.m_afterSceneBatch, {});
    // Queued calls run only after this destructor and its caller have returned, each in a later
    // turn of the event loop.
    for (const std::function<void()>& action : waiting)
        QMetaObject::invokeMethod(&m_form, action, Qt::QueuedConnection);
}

bool TForm1::deferWhileLoading(const std::function<void()>& action)
{
    // False tells the caller to run the action now itself.
    if (m_sceneBatches == 0)
        return false;
    m_afterSceneBatch.append(action);
    return true;
}

SceneListView* TForm1::createListView1()
{
    SceneListSource source;
    source.thumbnails = &ImageList1;
    source.paths = &FileList;
    // The view reaches the store through this function on each use, because reopenStore replaces
    // the object behind m_store.
    source.store = [this]() -> const IniStore& { return store(); };
    source.bitmaps = &Bitmaps;
    auto* view = new SceneListView(source);
    connect(view, &SceneListView::userSelected, this, &TForm1::ListView1Click);
    connect(view, &SceneListView::doubleClicked, this, &TForm1::ListView1DblClick);
    connect(view, &SceneListView::contextMenuRequested, this, &TForm1::ListView1ContextMenu);
    connect(view, &SceneListView::moveRequested, this, [this](int from, int to) {
        MoveScene(from, to);
        setModified();
    });
    connect(view, &SceneListView::cardToShow, this, [this](const QRect& r) {
        // The margins are half the card plus 2 pixels around its centre, so the whole card and a
        // 2-pixel border scroll into view.
        ScrollBox1->ensureVisible(r.center().x(), r.center().y(), r.width() / 2 + 2,
                                  r.height() / 2 + 2);
    });
    return view;
}

void TForm1::ListView1ContextMenu(const QPoint& globalPos)
{
    // The menu's entries are set for the current selection before it opens.
    PopupMenu1Popup(ListView1->selectedIndex() >= 0);
    PopupMenu1->popup(globalPos);
}

void TForm1::ScenesChanged()
{
    ListView1->scenesChanged();
    UpdateListHeight();
    setScenesPanel(sceneCount());
}

void TForm1::ClearScenes()
{
    ImageList1.clear();
    FileList.clear();
    // The selection is cleared before the view hears of the change, so it never points past the
    // emptied list.
    ListView1->setSelectedIndex(-1);
    ListView1->scenesChanged();
}

void TForm1::AddNewImage1Click()
{
    // Opening the dialog counts as a change, even when it is cancelled.
    setModified();
    const QStringList files = prompts().openFiles(OpenPictureDialog1());
    // A cancelled dialog still rewrites ImageCount with the unchanged count and marks the project
    // modified.
    if (files.isEmpty()) {
        store().writeInteger(section::Picture, key::ImageCount, sceneCount());
        setModified();
        return;
    }
    AddPictures(files);
}

void TForm1::AddPictures(const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    // The deferred call repeats this method with the same paths once the running batch is over.
    if (deferWhileLoading([this, paths]() { AddPictures(paths); }))
        return;
    SceneBatch building(*this);
    setModified();
    bool missing = false;
    {
        IniBatch batch;
        {
            // The maximum and the positions are both one less than the count: with 3 paths the
            // maximum is 2, and the third picture sets position 2.
            BatchProgress progress(scenetext::LoadingCaption, int(paths.size()) - 1);
            const std::vector<ThumbnailResult> results =
                loadThumbnails(paths, [&progress](int done) { progress.setPosition(done - 1); });
            // An undecodable picture gets no scene and no keys. Keys are numbered from the list's
            // new size, so skipped pictures leave no gap: with 4 scenes, adding A, undecodable B
            // and C gives A number 4 and C number 5.
            for (int i = 0; i < paths.size(); ++i) {
                const ThumbnailResult& r = results[std::size_t(i)];
                if (r.status == ThumbnailResult::Undecodable) {
                    showInformation(scenetext::cannotOpen(paths[i]));
                    continue;
                }
                // A missing picture still becomes a scene, holding the thumbnail that
                // loadThumbnails returned for it.
                if (r.status == ThumbnailResult::Missing)
                    missing = true;
                ImageList1.append(r.thumbnail);
                FileList.append(paths[i]);
                writeNewSceneKeys(store(), int(ImageList1.size()) - 1, paths[i]);
                setScenesPanel(sceneCount());
            }
        }
        // ImageCount is written once, after every key set of the batch.
        store().writeInteger(section::Picture, key::ImageCount, sceneCount());
    }
    setModified();
    ScenesChanged();
    if (missing)
        showInformation(scenetext::missingPictures());
}

void TForm1::dragEnterEvent(QDragEnterEvent* event)
{
    // A drag is accepted only when it carries at least one local path; other drags are ignored.
    if (!droppedPaths(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TForm1::dragMoveEvent(QDragMoveEvent* event)
{
    if (!droppedPaths(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event)
{
    const QStringList paths = droppedPaths(event->mimeData());
    if (paths.isEmpty())
        return;
    // Accepting first lets the drag source finish before the slow picture loading starts.
    event->acceptProposedAction();
    // The drop completes first; the pictures load right after, with the progress form.
    QMetaObject::invokeMethod(
        this, [this, paths]() { AddPictures(paths); }, Qt::QueuedConnection);
}

void TForm1::MoveScene(int from, int to)
{
    ImageList1.move(from, to);
    FileList.move(from, to);
    {
        IniBatch batch;
        const QString temp = QStringLiteral("temp");
        // The moved key set waits under "temp" while its neighbours shift by one. With from 1 and
        // to 3: temp takes 1, then 1 takes 2, 2 takes 3, and 3 takes temp. With from 3 and to 1:
        // temp takes 3, then 3 takes 2, 2 takes 1, and 1 takes temp.
        copySceneKeys(store(), QString::number(from), temp);
        if (to < from) {
            for (int i = from; i >= to + 1; --i)
                copySceneKeys(store(), i - 1, i);
        } else {
            for (int i = from; i <= to - 1; ++i)
                copySceneKeys(store(), i + 1, i);
        }
        copySceneKeys(store(), temp, QString::number(to));
        deleteSceneKeys(store(), temp);
    }
    ListView1->setSelectedIndex(to);
    ListView1->update();
    // An open properties dialog shows the moved scene under its new number.
    if (sceneWindows().propertiesVisible())
        sceneWindows().refreshProperties();
}

void TForm1::MoveToTheNextPosition1Click()
{
    const int s = ListView1->selectedIndex();
    // The last scene has no next position to move to.
    if (s != -1 && s < sceneCount() - 1) {
        MoveScene(s, s + 1);
        setModified();
    }
}

void TForm1::MoveToThePreviousPosition1Click()
{
    const int s = ListView1->selectedIndex();
    if (s > 0) {
        MoveScene(s, s - 1);
        setModified();
    }
}

void TForm1::RemoveSceneKeys(int k)
{
    const int count = sceneCount();
    IniBatch batch;
    // With 4 scenes and k 1: set 1 takes 2, set 2 takes 3, and set 3 is deleted. This reads the
    // count from the lists, so it must run before they shrink.
    for (int i = k; i <= count - 2; ++i)
        copySceneKeys(store(), i + 1, i);
    deleteSceneKeys(store(), count - 1);
}

void TForm1::DeleteSelectedImage1Click()
{
    if (sceneCount() == 0) {
        showInformation(scenetext::NoImageInList);
        return;
    }
    const int k = ListView1->selectedIndex();
    if (k < 0) {
        showInformation(scenetext::SelectImageFirst);
        return;
    }
    setModified();
    // Painting stays off while the selection passes through -1, so the emptied selection never
    // shows.
    ListView1->setUpdatesEnabled(false);
    RemoveSceneKeys(k);
    ImageList1.removeAt(k);
    FileList.removeAt(k);
    ListView1->setSelectedIndex(-1);
    ListView1->scenesChanged();
    // Deleting the last scene selects the one before it. For example, with 3 scenes and k 2, the
    // new selection is 1. An emptied list gets next -1 and no selection.
    const int next = k == sceneCount() ? k - 1 : k;
    if (next >= 0)
        ListView1->setSelectedIndex(next);
    ListView1->setUpdatesEnabled(true);
    if (sceneCount() == 0)
        sceneWindows().hideProperties();
    else if (sceneWindows().propertiesVisible())
        sceneWindows().refreshProperties();
    store().writeInteger(section::Picture, key::ImageCount, sceneCount());
    ScenesChanged();
}

void TForm1::RemoveAll2Click()
{
    setModified();
    ClearScenes();
    sceneWindows().hideProperties();
    store().writeInteger(section::Picture, key::ImageCount, 0);
    ScenesChanged();
}

void TForm1::ChangeImageFile1Click()
{
    const int s = ListView1->selectedIndex();
    if (s < 0) {
        showInformation(scenetext::SelectImage);
        return;
    }
    // The properties window is hidden before the dialog, and stays hidden even if the dialog is
    // cancelled.
    sceneWindows().hideProperties();
    const QStringList files = prompts().openFiles(OpenPictureDialog1());
    if (files.isEmpty())
        return;
    setModified();
    const QString path = files.first();
    QImage thumbnail;
    try {
        // A failed load leaves the scene as it was, though the project is already marked modified.
        thumbnail = loadThumbnail(path);
    } catch (const Error&) {
        showInformation(scenetext::cannotOpen(path));
        return;
    }
    // Only the path key is rewritten; the scene's other keys stay as they are.
    store().writeString(section::Pictures, sceneKey(s, SceneKey::Path), path);
    ImageList1[s] = thumbnail;
    FileList[s] = path;
    // Only the changed card is repainted.
    ListView1->update(ListView1->cardRect(s));
}

bool TForm1::LoadScenesFromStore(const QString& progressCaption)
{
    SceneBatch building(*this);
    // A negative or absent ImageCount loads no scenes.
    const int count = std::max(0, store().readInteger(section::Picture, key::ImageCount, 0));
    QStringList paths;
    paths.reserve(count);
    for (int i = 0; i < count; ++i)
        paths << store().readString(section::Pictures, sceneKey(i, SceneKey::Path));

    bool missing = false;
    BatchProgress progress(progressCaption, count);
    const std::vector<ThumbnailResult> results = loadThumbnails(paths, [&](int done) {
        // Positions run from 0 to count - 1, and panel 0 shows how many pictures are done so far.
        progress.setPosition(done - 1);
        setScenesPanel(done);
    });
    ImageList1.reserve(count);
    FileList.reserve(count);
    for (int i = 0; i < count; ++i) {
        const ThumbnailResult& r = results[std::size_t(i)];
        // A picture that cannot be shown keeps its place, so card N stays scene N.
        if (r.status == ThumbnailResult::Undecodable)
            showInformation(scenetext::cannotOpen(paths[i]));
        else if (r.status == ThumbnailResult::Missing)
            missing = true;
        // Every stored path gets a thumbnail and a path entry, whatever its status, so the list
        // length always equals ImageCount.
        ImageList1.append(r.thumbnail);
        FileList.append(paths[i]);
    }
    return missing;
}

void TForm1::ReloadAllImages1Click()
{
    sceneWindows().hideProperties();
    // An empty list reloads nothing, though the properties window is hidden anyway.
    if (sceneCount() == 0)
        return;
    ClearScenes();
    const bool missing = LoadScenesFromStore(scenetext::ReloadingCaption);
    ScenesChanged();
    if (missing)
        showInformation(scenetext::missingPictures());
}

void TForm1::ListView1DblClick()
{
    if (sceneCount() == 0) {
        showInformation(scenetext::NoImageInList);
        return;
    }
    // Without a selection the first scene is selected, so the properties window always has a scene
    // to show.
    if (ListView1->selectedIndex() < 0)
        ListView1->setSelectedIndex(0);
    if (sceneWindows().propertiesVisible()) {
        sceneWindows().bringPropertiesForward();
    } else {
        sceneWindows().showProperties();
        sceneWindows().refreshProperties();
    }
}

void TForm1::ListView1Click()
{
    // Clearing the selection hides the properties; another selection refreshes them only when they
    // are already open.
    if (ListView1->selectedIndex() < 0)
        sceneWindows().hideProperties();
    else if (sceneWindows().propertiesVisible())
        sceneWindows().refreshProperties();
}

void TForm1::PreviewImageInFullScreen1Click()
{
    if (sceneCount() == 0)
        return;
    // The full-screen preview, like the properties, falls back to the first scene when nothing is
    // selected.
    if (ListView1->selectedIndex() < 0)
        ListView1->setSelectedIndex(0);
    sceneWindows().previewFullScreen(*this);
}

} // namespace gf
