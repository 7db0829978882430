/*
 * Drives the main window's scene list the way a user would: adding, dropping, dragging, moving,
 * deleting, replacing and reloading pictures. Each test checks that the list's paths, its
 * thumbnails and the Pictures section of the store still describe the same scenes in the same
 * order. RecordingSceneWindows is installed through setSceneWindows, so requests for the
 * properties dialog or the preview become entries in a list instead of windows. markScene and
 * expectMarked tag every key of a scene so that a reorder can be traced key by key.
 * PropertiesFromTheListTest installs no recorder and checks the real dialogs.
 */
#include "properties/scenewindows.h"
#include "scenes/cardlayout.h"
#include "scenes/scenetexts.h"
#include "scenes/thumbnail.h"
#include "tests/app/scenes_fixture.h"

#include "tests/app/modaldialogs.h"
#include <QAction>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>

using namespace gf;
using namespace gf::ini;
using gf::test::readFile;

namespace
{

// Records what the scene list asks of the properties dialog and the full-screen preview.
class RecordingSceneWindows : public SceneWindows
{
public:
    // What propertiesVisible reports. Tests also set it directly to make the list behave as if the
    // dialog were already open.
    bool visible = false;
    // One entry per request, in arrival order. Tests compare either the whole list or only its
    // last entry.
    QStringList calls;
    bool propertiesVisible() const override { return visible; }
    // Sets visible as well, so a later request from the list sees the dialog as open.
    void showProperties() override
    {
        visible = true;
        calls << "show";
    }
    void bringPropertiesForward() override { calls << "forward"; }
    void refreshProperties() override { calls << "refresh"; }
    // Clears visible, so the next showProperties counts as a fresh opening.
    void hideProperties() override
    {
        visible = false;
        calls << "hide";
    }
    void previewFullScreen() override { calls << "preview"; }
};

} // namespace

// The scene-list tests with the recorder in place of the properties dialog and the full-screen
// preview.
class ScenesTest : public gf::test::SceneWindowTest
{
protected:
    RecordingSceneWindows windows;

    // The base SetUp must run first because it creates form. After it, every dialog or preview
    // request the window makes lands in windows.calls.
    void SetUp() override
    {
        SceneWindowTest::SetUp();
        form->setSceneWindows(&windows);
    }

    // The point is the card's cell origin for the list's current column count, shifted by (60, 60)
    // into the cell. A card index past the last scene gives a point on empty space, for example
    // card 4 when there are 3 scenes.
    void mouse(QEvent::Type type, int card, Qt::MouseButton button, Qt::MouseButtons held)
    {
        const QPoint pos = card::cellOrigin(card, form->listView()->columns()) + QPoint(60, 60);
        QMouseEvent e(type, pos, form->listView()->mapToGlobal(pos), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(form->listView(), &e);
    }
    // Press, move with the left button held, then release. A drag only happens in that order, and
    // all three events are sent synchronously.
    void drag(int from, int to)
    {
        mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }
    // Sends a drag enter and then a drop to the main window, with the files given as local URLs.
    void drop(const QStringList& paths)
    {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& p : paths)
            urls << QUrl::fromLocalFile(p);
        data.setUrls(urls);
        const QPoint at(100, 100);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(form.get(), &enter);
        // An enter the window refuses ends the helper here, before any drop is sent.
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(form.get(), &dropped);
        // Lets work that the drop queued run before the test checks the list.
        QCoreApplication::processEvents();
    }

    // Gives every key of scene n a value of its own.
    void markScene(int n, int tag)
    {
        // Path is skipped so that the scene still matches its file. Each value depends on the tag
        // and the key: a string gets "suffix-tag", an integer gets 1000*tag+id, and a bool gets
        // the parity of tag+id. With tag 2 and id 5 these are 2005 and true, so a key that lands
        // on the wrong scene shows up.
        for (const SceneKeyInfo& k : kSceneKeys) {
            if (k.id == SceneKey::Path)
                continue;
            const QString key = sceneKey(n, k.id);
            switch (k.type) {
            case ValueType::String:
                store().writeString(section::Pictures, key,
                                    QStringLiteral("%1-%2").arg(k.suffix).arg(tag));
                break;
            case ValueType::Integer:
                store().writeInteger(section::Pictures, key, 1000 * tag + int(k.id));
                break;
            case ValueType::Bool:
                store().writeBool(section::Pictures, key, (tag + int(k.id)) % 2 == 1);
                break;
            }
        }
    }
    // True when every key of scene n carries the values markScene(_, tag) gave.
    void expectMarked(int n, int tag, const QString& path)
    {
        // Labels every failure below with the scene and the tag it should carry.
        SCOPED_TRACE(testing::Message() << "scene " << n << " should be former " << tag);
        EXPECT_EQ(sceneValue(n, SceneKey::Path), path);
        for (const SceneKeyInfo& k : kSceneKeys) {
            if (k.id == SceneKey::Path)
                continue;
            const QString key = sceneKey(n, k.id);
            switch (k.type) {
            case ValueType::String:
                EXPECT_EQ(store().readString(section::Pictures, key),
                          QStringLiteral("%1-%2").arg(k.suffix).arg(tag))
                    << key.toStdString();
                break;
            case ValueType::Integer:
                // The default of -7 is never written by markScene, so a missing key fails here.
                EXPECT_EQ(store().readInteger(section::Pictures, key, -7), 1000 * tag + int(k.id))
                    << key.toStdString();
                break;
            case ValueType::Bool:
                EXPECT_EQ(store().readBool(section::Pictures, key, false),
                          (tag + int(k.id)) % 2 == 1)
                    << key.toStdString();
                break;
            }
        }
    }
    // The size check must pass before the loop indexes paths(). After it, the stored count matches
    // the list and each scene's path key matches its list entry.
    void expectAligned()
    {
        ASSERT_EQ(thumbnails().size(), paths().size());
        EXPECT_EQ(imageCount(), form->scenes().count());
        for (int i = 0; i < form->scenes().count(); ++i)
            EXPECT_EQ(sceneValue(i, SceneKey::Path), paths()[i]) << i;
    }
};

TEST_F(ScenesTest, ThreeFilesWithACorruptOneInTheMiddle)
{
    // The defaults are written before the add so that new scenes take their values from them.
    // Clearing the modified flag makes the later true come from the add.
    store().writeInteger(section::PicturesDefault, "DefaultSceneDuration", 7);
    store().writeString(section::PicturesDefault, "DefaultCaption", "Hello");
    model->setModified(false);
    const QString a = picture("a.bmp"), bad = corrupt("b.bmp"), c = picture("c.bmp");
    add({a, bad, c});

    // value(0) yields an empty entry when no dialog was recorded, so the title check fails instead
    // of crashing.
    const auto& dialog = prompts().openDialogs.value(0);
    EXPECT_EQ(dialog.title, "Add New Image(s)");
    EXPECT_EQ(
        dialog.filter,
        "All Formats(*.gif;*.jpg;*.jpeg;*.bmp;*.png;*.webp;*.tif;*.tiff;*.heic;*.heif;*.avif)|"
        "*.gif;*.jpg;*.jpeg;*.bmp;*.png;*.webp;*.tif;*.tiff;*.heic;*.heif;*.avif|"
        "GIF Image (*.gif)|*.gif|JPEG Image (*.jpg;*.jpeg)|*.jpg;*.jpeg|"
        "Bitmaps (*.bmp)|*.bmp|PNG Image (*.png)|*.png|WebP Image (*.webp)|"
        "*.webp|TIFF Image (*.tif;*.tiff)|*.tif;*.tiff|HEIC Image "
        "(*.heic;*.heif)|*.heic;*.heif|AVIF Image (*.avif)|*.avif");
    EXPECT_TRUE(dialog.multiSelect);
    // Only the corrupt file is reported. The two good files are still added, keeping their
    // relative order.
    EXPECT_EQ(prompts().texts(), QStringList{"Can not open file: " + bad +
                                             ". The file may be not an image or be a bad file."});
    EXPECT_EQ(paths(), (QStringList{a, c}));
    EXPECT_EQ(thumbnails().size(), 2);
    EXPECT_EQ(imageCount(), 2);
    EXPECT_EQ(sceneValue(0, SceneKey::Path), a);
    EXPECT_EQ(sceneValue(1, SceneKey::Path), c);
    EXPECT_EQ(sceneValue(2, SceneKey::Path), "<none>");
    EXPECT_TRUE(model->isModified());
    EXPECT_EQ(form->statusPanel(0), "2 Scenes");

    // The key set of a new scene, in its order, from the defaults or the built-in values.
    QStringList expected;
    // For each of the two scenes, every key of kSceneKeys in table order. The corrupt file left no
    // keys behind.
    for (int n = 0; n < 2; ++n)
        for (const SceneKeyInfo& k : kSceneKeys)
            expected << sceneKey(n, k.id);
    EXPECT_EQ(store().keys(section::Pictures), expected);
    EXPECT_EQ(sceneValue(1, SceneKey::SceneDuration), "7");
    EXPECT_EQ(sceneValue(1, SceneKey::Caption), "Hello");
    EXPECT_EQ(sceneValue(1, SceneKey::Size), "3");
    EXPECT_EQ(sceneValue(1, SceneKey::CaptionFontName), "Arial");
    EXPECT_EQ(sceneValue(1, SceneKey::FontColor), "16777215");
    EXPECT_EQ(sceneValue(1, SceneKey::CaptionPosition), "0");
    EXPECT_EQ(sceneValue(1, SceneKey::TransitionMode), "-1");
    EXPECT_EQ(sceneValue(1, SceneKey::TransitionStep), "2");
}

TEST_F(ScenesTest, CancellingTheDialogStillMarksTheProjectModified)
{
    EXPECT_FALSE(model->isModified());
    EXPECT_FALSE(store().valueExists(section::Picture, key::ImageCount));
    // An empty answer acts as a cancelled picture dialog.
    add({});
    EXPECT_TRUE(model->isModified());
    EXPECT_EQ(imageCount(), 0); // the unchanged count is written again
    EXPECT_TRUE(prompts().boxes.isEmpty());
}

TEST_F(ScenesTest, DroppingAFolderAddsItsPicturesAndMissingFilesGiveFileNotFoundScenes)
{
    const QString folder = dirs.path("pics/holidays/");
    QDir().mkpath(folder);
    const QString inside = picture("holidays/inside.bmp", Qt::green);
    const QString good = picture("good.bmp");
    // This file is never created. It still becomes a scene, but with the file-not-found thumbnail.
    const QString gone = dirs.root() + "pics/gone.jpg";
    // A path far beyond 254 characters is kept whole.
    QString deep = dirs.root() + "pics";
    // Appends folder names until the path reaches at least 300 characters.
    while (deep.size() < 300)
        deep += "/a-rather-long-folder-name";
    QDir().mkpath(deep);
    const QString longPath = deep + "/deep.bmp";
    QImage(8, 8, QImage::Format_RGB32).save(longPath, "BMP");

    // cleanPath removes the folder's trailing slash. The folder is replaced by its one picture, in
    // the folder's place at the front.
    drop({QDir::cleanPath(folder), good, gone, longPath});

    EXPECT_EQ(paths(), (QStringList{inside, good, gone, longPath}));
    EXPECT_NE(thumbnails()[0], fileNotFoundThumbnail());
    EXPECT_NE(thumbnails()[1], fileNotFoundThumbnail());
    EXPECT_EQ(thumbnails()[2], fileNotFoundThumbnail());
    EXPECT_NE(thumbnails()[3], fileNotFoundThumbnail());
    EXPECT_EQ(prompts().texts(), QStringList{"One or more pictures can not be located. It may be "
                                             "removed or renamed.\nPlease browse the file "
                                             "manually."});
    EXPECT_EQ(sceneValue(3, SceneKey::Path), longPath);
    EXPECT_EQ(imageCount(), 4);
    EXPECT_TRUE(model->isModified());
}

TEST_F(ScenesTest, DraggingSceneZeroOfFourOntoSceneTwo)
{
    const QStringList files = addScenes(4);
    for (int i = 0; i < 4; ++i)
        markScene(i, i);
    // A copy taken before the drag, so thumbnails can be compared by their former index.
    const QList<QImage> thumbs = thumbnails();
    model->setModified(false);

    drag(0, 2);

    // Card 0 is taken out and put in at index 2, which gives the former scenes 1, 2, 0, 3. The
    // path, the thumbnail and every key must follow that order together.
    const int order[] = {1, 2, 0, 3};
    for (int j = 0; j < 4; ++j) {
        EXPECT_EQ(paths()[j], files[order[j]]);
        EXPECT_EQ(thumbnails()[j], thumbs[order[j]]);
        expectMarked(j, order[j], files[order[j]]);
    }
    // The selection follows the moved scene to its new place.
    EXPECT_EQ(form->listView()->selectedIndex(), 2);
    EXPECT_TRUE(model->isModified());
    EXPECT_EQ(imageCount(), 4);
    // After the move, no key name in the Pictures section contains "temp".
    for (const QString& k : store().keys(section::Pictures))
        EXPECT_FALSE(k.contains("temp")) << k.toStdString();

    // And back again, from the right to the left.
    drag(2, 0);
    // Dragging index 2 back to 0 restores the first order, so scene j carries tag j again.
    for (int j = 0; j < 4; ++j)
        expectMarked(j, j, files[j]);
}

TEST_F(ScenesTest, MoveToTheNextAndPreviousPosition)
{
    const QStringList files = addScenes(3);
    for (int i = 0; i < 3; ++i)
        markScene(i, i);
    model->setModified(false);
    // At the ends nothing happens.
    form->listView()->setSelectedIndex(0);
    form->moveToPreviousPosition();
    form->listView()->setSelectedIndex(2);
    form->moveToNextPosition();
    // -1 means nothing is selected, so moving does nothing here either.
    form->listView()->setSelectedIndex(-1);
    form->moveToNextPosition();
    EXPECT_FALSE(model->isModified());
    EXPECT_EQ(paths(), files);

    form->listView()->setSelectedIndex(0);
    // Swaps scenes 0 and 1 with all their keys, and the selection follows to index 1.
    form->moveToNextPosition();
    EXPECT_EQ(form->listView()->selectedIndex(), 1);
    expectMarked(0, 1, files[1]);
    expectMarked(1, 0, files[0]);
    EXPECT_TRUE(model->isModified());
    form->moveToPreviousPosition();
    for (int j = 0; j < 3; ++j)
        expectMarked(j, j, files[j]);
}

TEST_F(ScenesTest, DeletingScenes)
{
    // Nothing to delete, nothing selected.
    form->deleteSelectedImage();
    const QStringList files = addScenes(3);
    form->deleteSelectedImage();
    // Two messages in call order: first for the empty list, then for three scenes with no
    // selection.
    EXPECT_EQ(prompts().texts(),
              (QStringList{"No image in the list!", "Please select an image first!"}));
    for (int i = 0; i < 3; ++i)
        markScene(i, i);

    // The last of three: the new last one is selected.
    form->listView()->setSelectedIndex(2);
    // With the dialog reported as open, a deletion refreshes it rather than hiding it.
    windows.visible = true;
    form->deleteSelectedImage();
    EXPECT_EQ(paths(), (QStringList{files[0], files[1]}));
    EXPECT_EQ(form->listView()->selectedIndex(), 1);
    EXPECT_EQ(imageCount(), 2);
    EXPECT_EQ(form->statusPanel(0), "2 Scenes");
    EXPECT_FALSE(store().valueExists(section::Pictures, "File2CaptionShadow"));
    EXPECT_EQ(windows.calls.last(), "refresh");

    // The first: the others move down with all their keys.
    form->listView()->setSelectedIndex(0);
    form->deleteSelectedImage();
    // After scene 0 is removed, the selection stays at 0, which now holds the former scene 1 with
    // its tag.
    EXPECT_EQ(form->listView()->selectedIndex(), 0);
    expectMarked(0, 1, files[1]);
    EXPECT_FALSE(store().valueExists(section::Pictures, "File1"));

    // The only one: empty list, count 0, the dialog hidden.
    form->deleteSelectedImage();
    EXPECT_EQ(form->scenes().count(), 0);
    EXPECT_EQ(form->listView()->selectedIndex(), -1);
    EXPECT_EQ(imageCount(), 0);
    EXPECT_EQ(windows.calls.last(), "hide");
    expectAligned();
}

TEST_F(ScenesTest, RemoveAllKeepsTheOldKeysButCountsZero)
{
    addScenes(2);
    model->setModified(false);
    // Only the count goes to zero. The old keys stay and only one hide request is made.
    form->removeAllImages();
    EXPECT_EQ(form->scenes().count(), 0);
    EXPECT_TRUE(thumbnails().isEmpty());
    EXPECT_EQ(imageCount(), 0);
    EXPECT_EQ(form->statusPanel(0), "0 Scenes");
    EXPECT_TRUE(store().valueExists(section::Pictures, "File1"));
    EXPECT_TRUE(model->isModified());
    EXPECT_EQ(windows.calls, QStringList{"hide"});
    // Later additions overwrite them.
    const QString p = picture("new.bmp");
    // The new scene is written from index 0 and overwrites the old keys of that index.
    add({p});
    EXPECT_EQ(sceneValue(0, SceneKey::Path), p);
    EXPECT_EQ(imageCount(), 1);
}

TEST_F(ScenesTest, ChangingThePictureFile)
{
    // With an empty list and no selection there is only the message.
    form->changeImageFile();
    EXPECT_EQ(prompts().texts(), QStringList{"Please select an image."});
    const QStringList files = addScenes(2);
    markScene(1, 5);
    form->listView()->setSelectedIndex(1);
    const QImage before = thumbnails()[1];

    // A file that cannot be decoded leaves the scene as it was.
    const QString bad = corrupt("bad.gif");
    // Clearing first leaves only this change's message in texts().
    prompts().clear();
    prompts().answerOpen({bad});
    form->changeImageFile();
    EXPECT_EQ(prompts().texts(), QStringList{gf::scenetext::cannotOpen(bad)});
    EXPECT_EQ(paths()[1], files[1]);
    EXPECT_EQ(thumbnails()[1], before);

    // A blue picture at a different size, so its thumbnail cannot equal the one it replaces.
    const QString other = picture("other.bmp", Qt::blue, 300, 400);
    prompts().answerOpen({other});
    form->changeImageFile();
    EXPECT_EQ(paths()[1], other);
    EXPECT_EQ(thumbnails()[1], loadThumbnail(other));
    expectMarked(1, 5, other); // the other keys stay
    EXPECT_EQ(windows.calls.last(), "hide");
}

TEST_F(ScenesTest, ReloadingKeepsEveryPlaceAndReports)
{
    const QStringList files = addScenes(4);
    const QString project = dirs.path("reloaded.sca");
    prompts().answerSave(project);
    form->saveProjectAs();
    // File 1 is deleted and file 2 is overwritten with bytes that do not decode. Files 0 and 3
    // stay intact.
    QFile::remove(files[1]);
    QFile f(files[2]);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("garbage");
    f.close();
    prompts().clear();

    form->reloadAllImages();

    EXPECT_EQ(paths(), files);
    EXPECT_EQ(thumbnails()[1], fileNotFoundThumbnail());
    EXPECT_EQ(thumbnails()[2], cannotOpenThumbnail());
    EXPECT_EQ(thumbnails()[3], loadThumbnail(files[3]));
    // The cannot-open message for file 2 comes first, then a single message about missing
    // pictures.
    EXPECT_EQ(prompts().texts(),
              (QStringList{gf::scenetext::cannotOpen(files[2]), gf::scenetext::missingPictures()}));
    // Reloading keeps the project's path as well as each scene's place.
    EXPECT_EQ(model->path(), project);
    EXPECT_EQ(windows.calls, QStringList{"hide"});
    expectAligned();
}

TEST_F(ScenesTest, TheListGrowsWithItsScenes)
{
    // Five columns and three visible rows: 20 scenes need four rows.
    form->show();
    // Lets the shown window lay out before the column count is read.
    QCoreApplication::processEvents();
    const int columns = form->columns();
    ASSERT_EQ(columns, 5);
    QStringList files;
    const QString p = picture("p.bmp");
    // The same file twenty times still makes twenty separate scenes.
    for (int i = 0; i < 20; ++i)
        files << p;
    add(files);
    // 20 scenes in 5 columns fill 4 rows.
    EXPECT_EQ(form->listView()->height(), 4 * 122 + 147);
    EXPECT_EQ(form->listView()->columns(), columns);
    // Deleting from the end each time keeps the next index valid.
    form->listView()->setSelectedIndex(19);
    form->deleteSelectedImage();
    form->listView()->setSelectedIndex(18);
    form->deleteSelectedImage();
    form->listView()->setSelectedIndex(17);
    form->deleteSelectedImage();
    form->listView()->setSelectedIndex(16);
    form->deleteSelectedImage();
    form->listView()->setSelectedIndex(15);
    form->deleteSelectedImage();
    // 15 scenes in 5 columns fill exactly 3 rows, and the height follows.
    EXPECT_EQ(form->listView()->height(), 3 * 122 + 147);
}

TEST_F(ScenesTest, PropertiesAndFullScreenFollowTheSelection)
{
    // With an empty list, properties shows a message and the preview makes no request at all.
    form->showSceneProperties();
    EXPECT_EQ(prompts().texts(), QStringList{"No image in the list!"});
    form->previewImageFullScreen();
    EXPECT_TRUE(windows.calls.isEmpty());

    addScenes(3);
    form->showSceneProperties();
    // With nothing selected, properties first selects scene 0 and then asks for show followed by
    // refresh.
    EXPECT_EQ(form->listView()->selectedIndex(), 0);
    EXPECT_EQ(windows.calls, (QStringList{"show", "refresh"}));
    // A second request while the dialog is visible only brings it forward.
    form->showSceneProperties();
    EXPECT_EQ(windows.calls.last(), "forward");

    // A click on a card refreshes the visible dialog, a click on empty space hides it.
    mouse(QEvent::MouseButtonPress, 2, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, 2, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(windows.calls.last(), "refresh");
    // Card 4 of 3 scenes is empty space: the selection is cleared and the dialog hidden.
    mouse(QEvent::MouseButtonPress, 4, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, 4, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(form->listView()->selectedIndex(), -1);
    EXPECT_EQ(windows.calls.last(), "hide");

    // The preview with no selection picks scene 0 first.
    form->previewImageFullScreen();
    EXPECT_EQ(form->listView()->selectedIndex(), 0);
    EXPECT_EQ(windows.calls.last(), "preview");
}

TEST_F(ScenesTest, ContextMenuShowsSceneEntriesOnlyWithASelection)
{
    addScenes(1);
    auto entry = [this](const char* name) {
        return form->scenePopupMenu()->findChild<QAction*>(name)->isVisible();
    };
    // A right click on empty space clears the selection.
    mouse(QEvent::MouseButtonPress, 3, Qt::RightButton, Qt::RightButton);
    // Context menu positions are given in list view coordinates.
    QContextMenuEvent onEmpty(QContextMenuEvent::Mouse, QPoint(400, 60), QPoint(400, 60));
    QCoreApplication::sendEvent(form->listView(), &onEmpty);
    EXPECT_FALSE(entry("ChangeImageFile2"));
    EXPECT_FALSE(entry("ImageProperties2"));
    EXPECT_TRUE(entry("AddNewImage2"));
    form->scenePopupMenu()->hide();

    mouse(QEvent::MouseButtonPress, 0, Qt::RightButton, Qt::RightButton);
    QContextMenuEvent onCard(QContextMenuEvent::Mouse, QPoint(60, 60), QPoint(60, 60));
    QCoreApplication::sendEvent(form->listView(), &onCard);
    EXPECT_TRUE(entry("ChangeImageFile2"));
    EXPECT_TRUE(entry("MoveToThePreviousPosition2"));
    form->scenePopupMenu()->hide();
}

using PropertiesFromTheListTest = gf::test::SceneWindowTest;

// No recorder here, so the window opens its real properties dialog.
TEST_F(PropertiesFromTheListTest, ThePropertiesDialogFollowsTheListsSelection)
{
    addScenes(3);
    prompts().clear();
    trigger("ImageProperties1");
    auto* dialog = form->findChild<QDialog*>("PropertiesDlg");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->findChild<QLabel*>("Label1")->text(), "Scene 1 of 3");

    // A click on another card shows that scene; the keys it writes show on the card.
    form->listView()->setSelectedIndex(2);
    // Setting the index alone does not update the dialog. This call makes it follow the list's
    // selection.
    form->followUserSelection();
    EXPECT_EQ(dialog->findChild<QLabel*>("Label1")->text(), "Scene 3 of 3");
    // Moving the scroll bar writes the new duration to the store at once and marks the project
    // modified.
    dialog->findChild<QScrollBar*>("SceneDurationScrollBar")->setValue(61);
    EXPECT_EQ(sceneValue(2, SceneKey::SceneDuration), "61");
    EXPECT_TRUE(model->isModified());

    // Removing every scene hides it.
    trigger("RemoveAll2");
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(PropertiesFromTheListTest, EachOptionsCommandOpensItsPageAndTheStatusBarFollows)
{
    gf::test::ModalDialogs dialogs;
    int page = -1;
    // Runs for each modal dialog shown and records which tab it opened on.
    dialogs.onShow = [&](QDialog& dialog) {
        page = dialog.findChild<QTabWidget*>("PageControl1")->currentIndex();
        // On the music page a piece is added through the scripted open answer and OK is pressed,
        // so the status bar can show the count.
        if (page == 3) {
            // Music added and OK pressed.
            const QString piece = dirs.writeFile("m/a.wav", "RIFF");
            prompts().answerOpen({piece});
            dialog.findChild<QPushButton*>("MusicAddButton")->click();
            dialog.findChild<QPushButton*>("OKBtn")->click();
        }
    };
    struct Case {
        const char* action;
        int page;
    };
    // Each action name with the tab it must open. OptionsMenu and General1 both open tab 0.
    for (const Case& c :
         {Case{"OptionsMenu", 0}, Case{"General1", 0}, Case{"SplashScreen1", 1},
          Case{"Background1", 2}, Case{"ransitionEffects1", 4}, Case{"Musics1", 3}}) {
        trigger(c.action);
        EXPECT_EQ(page, c.page) << c.action;
    }
    // Six triggers must show six dialogs.
    EXPECT_EQ(dialogs.shown.size(), 6);
    EXPECT_EQ(form->statusPanel(1), "1 Musics");
    // The toolbar button opens the options on tab 0 as well.
    form->findChild<QToolButton*>("OptionToolButton")->click();
    EXPECT_EQ(page, 0);
}
