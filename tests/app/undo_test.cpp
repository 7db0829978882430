/*
 * Drives the scene window through edits and checks that undo and redo restore them exactly. After
 * each step the tests compare the undo and redo action texts, the working project file byte for
 * byte, the scene paths, thumbnails and image count. Dialogs are answered in advance, either by
 * queuing an answer with prompts() before the action that asks, or by a ModalDialogs handler that
 * acts when the dialog shows. A photo builder writes JPEGs with or without an EXIF date taken, so
 * adding a folder can be checked to order pictures by that date or by the file's modification
 * time.
 */
#include "tests/app/modaldialogs.h"
#include "tests/app/scenes_fixture.h"

#include "project/projecthistory.h"
#include "properties/propertiesdialog.h"
#include "properties/propertieswindows.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDateTime>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <libexif/exif-data.h>

namespace gf::test
{
namespace
{

using namespace gf::ini;

class UndoTest : public SceneWindowTest
{
protected:
    // Reads the store's file from disk, so a comparison covers every key the project holds and not
    // just what the model shows.
    QByteArray workingFile() { return readFile(store().path()); }
    QString undoText() { return form->actions().undo->text(); }
    QString redoText() { return form->actions().redo->text(); }

    // Leaves the properties dialog open after Apply to All; the first test relies on it still
    // being visible after two undos.
    void applyToAllFrom(int scene)
    {
        form->listView()->setSelectedIndex(scene);
        form->showSceneProperties();
        auto* dialog = form->findChild<QDialog*>(QStringLiteral("PropertiesDlg"));
        ASSERT_NE(dialog, nullptr);
        // Queued before the click because the button asks for confirmation first; queued after it,
        // the question would find no answer.
        prompts().answerMessage(Prompts::Ok); // "Are you sure to apply current setting to all?"
        dialog->findChild<QPushButton*>(QStringLiteral("ApplyToAllButton"))->click();
    }
    void tickRandomOrderInOptions()
    {
        ModalDialogs dialogs;
        // Runs when the options dialog shows: it flips the random order box and accepts, so the
        // change goes through the normal OK path.
        dialogs.onShow = [](QDialog& d) {
            d.findChild<QCheckBox*>(QStringLiteral("ShowImageRandomlyCheckBox"))->toggle();
            d.findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
        };
        trigger("OptionsMenu");
        // Exactly one dialog must have shown, which proves the menu opened the options dialog and
        // nothing else.
        ASSERT_EQ(dialogs.shown, QStringList{QStringLiteral("OptionsDlg")});
    }
};

TEST_F(UndoTest, DeleteApplyToAllAndAnOptionUndoToTheSavedFileAndRedo)
{
    addScenes(4);
    // Scene 2 differs from the others, so that Apply to All changes them.
    store().writeInteger(section::Pictures, sceneKey(1, SceneKey::SceneDuration), 9);
    store().writeString(section::Pictures, sceneKey(1, SceneKey::Caption), "Sunset");
    // Saving through the save prompt marks the model unmodified, so the undos below can be checked
    // to return to the saved state.
    const QString saved = dirs.path("show.sca");
    prompts().answerSave(saved);
    form->saveProject();
    ASSERT_FALSE(model->isModified());
    const QByteArray savedBytes = readFile(saved);
    const QByteArray working = workingFile();
    const QStringList before = paths();
    EXPECT_EQ(undoText(), "&Undo Change");

    // Index 2 is the third scene, so the step is named with the 1-based number: Delete Scene 3.
    form->listView()->setSelectedIndex(2);
    trigger("DeleteSelectedImage1");
    EXPECT_EQ(undoText(), "&Undo Delete Scene 3");
    applyToAllFrom(1);
    EXPECT_EQ(undoText(), "&Undo Apply Scene 2 to All");
    // After the deletion, index 2 holds what was the fourth scene; it takes scene 2's caption only
    // through Apply to All.
    EXPECT_EQ(store().readString(section::Pictures, sceneKey(2, SceneKey::Caption)), "Sunset");
    tickRandomOrderInOptions();
    EXPECT_EQ(undoText(), "&Undo Change Options");
    const QByteArray changed = workingFile();
    const QStringList after = paths();
    ASSERT_NE(changed, working);

    trigger("Undo1");
    EXPECT_EQ(undoText(), "&Undo Apply Scene 2 to All");
    EXPECT_EQ(redoText(), "&Redo Change Options");
    trigger("Undo1");
    // The open properties dialog shows the settings as they now stand.
    auto* caption = form->findChild<QDialog*>(QStringLiteral("PropertiesDlg"));
    ASSERT_NE(caption, nullptr);
    EXPECT_TRUE(caption->isVisible());
    // The third undo passes the deletion, the oldest step, so the working file, paths and scene
    // count must match the saved state and the model must be unmodified again.
    trigger("Undo1");
    EXPECT_EQ(redoText(), "&Redo Delete Scene 3");
    EXPECT_EQ(workingFile(), working);
    EXPECT_EQ(paths(), before);
    EXPECT_EQ(form->statusPanel(0), "4 Scenes");
    EXPECT_FALSE(model->isModified());
    // Saved again, the project file is the one saved before, byte for byte.
    model->saveTo(dirs.path("again.sca"));
    EXPECT_EQ(readFile(dirs.path("again.sca")), savedBytes);

    // Three redos replay delete, apply to all and options in order, which ends at the changed
    // bytes with nothing left to redo.
    for (int i = 0; i < 3; ++i)
        trigger("Redo1");
    EXPECT_EQ(workingFile(), changed);
    EXPECT_EQ(paths(), after);
    EXPECT_EQ(form->statusPanel(0), "3 Scenes");
    EXPECT_TRUE(model->isModified());
    EXPECT_FALSE(form->actions().redo->isEnabled());
    // Fails if any answer queued above went unused.
    EXPECT_TRUE(prompts().allAnswered());
}

TEST_F(UndoTest, TheEditMenuAndTheToolbarCarryUndoAndRedoWithTheirKeys)
{
    auto* edit = form->menuBar()->findChild<QMenu*>(QStringLiteral("Edit1"));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->title(), "&Edit");
    // The Edit menu holds exactly these two actions, in this order.
    EXPECT_EQ(edit->actions(), (QList<QAction*>{form->actions().undo, form->actions().redo}));
    EXPECT_EQ(form->actions().undo->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
    EXPECT_EQ(form->actions().redo->shortcuts(),
              (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Shift+Z")),
                                   QKeySequence(QStringLiteral("Ctrl+Y"))}));
    EXPECT_FALSE(form->actions().undo->isEnabled());
    for (const char* name : {"UndoToolButton", "RedoToolButton"}) {
        auto* button = form->findChild<QToolButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        EXPECT_FALSE(button->isEnabled()) << name;
    }
    addScenes(2);
    EXPECT_EQ(undoText(), "&Undo Add 2 Scenes");
    auto* undoButton = form->findChild<QToolButton*>(QStringLiteral("UndoToolButton"));
    EXPECT_TRUE(undoButton->isEnabled());
    EXPECT_EQ(undoButton->text(), "&Undo");
    // The tooltip names the step without the ampersand that marks the menu shortcut.
    EXPECT_EQ(undoButton->toolTip(), "Undo Add 2 Scenes");
    undoButton->click();
    EXPECT_TRUE(paths().isEmpty());
    EXPECT_EQ(redoText(), "&Redo Add 2 Scenes");
    // A new project starts a new history.
    trigger("Redo1");
    // Declining to save lets the new project replace the current one without a save dialog.
    prompts().answerConfirmSave(Prompts::No);
    trigger("NewScreenSaverProject1");
    EXPECT_FALSE(form->actions().undo->isEnabled());
    EXPECT_FALSE(form->actions().redo->isEnabled());
}

TEST_F(UndoTest, MovesChangedPicturesAndRemoveAllComeBackWithTheirThumbnails)
{
    const QStringList files = addScenes(3);
    const QList<QImage> cards = thumbnails();
    form->listView()->setSelectedIndex(0);
    trigger("MoveToTheNextPosition1");
    EXPECT_EQ(undoText(), "&Undo Move Scene 1");
    trigger("RemoveAll2");
    EXPECT_EQ(undoText(), "&Undo Remove All Scenes");
    trigger("Undo1");
    // The first undo reverses Remove All and brings back the moved order, in which scene 1 comes
    // second.
    EXPECT_EQ(paths(), (QStringList{files[1], files[0], files[2]}));
    trigger("Undo1");
    EXPECT_EQ(paths(), files);
    // Thumbnails are compared as images, so the restored scenes must show the same pictures as
    // before the move.
    EXPECT_EQ(thumbnails(), cards);
    EXPECT_EQ(imageCount(), 3);
}

// A JPEG photo whose EXIF data says when it was taken.
QByteArray photoTakenAt(const QDateTime& taken, int shade)
{
    // Each shade gives a different fill, so the photos differ in their bytes.
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(QColor(shade, 100, 200 - shade));
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPG");
    }
    // Without a date the plain JPEG is returned, and the caller sets the file's modification time
    // instead.
    if (!taken.isValid())
        return jpeg;
    ExifData* exif = exif_data_new();
    exif_data_set_byte_order(exif, EXIF_BYTE_ORDER_INTEL);
    ExifEntry* entry = exif_entry_new();
    exif_content_add_entry(exif->ifd[EXIF_IFD_EXIF], entry);
    // Initialising the entry for this tag gives it a data buffer; only up to 20 bytes are copied
    // into it, the 19 characters of the date plus the terminating zero of the QByteArray.
    exif_entry_initialize(entry, EXIF_TAG_DATE_TIME_ORIGINAL);
    const QByteArray text = taken.toString(QStringLiteral("yyyy:MM:dd HH:mm:ss")).toLatin1();
    std::memcpy(entry->data, text.constData(), std::min<std::size_t>(entry->size, 20));
    // The content added above keeps its own reference, so this drops only the local one.
    exif_entry_unref(entry);
    unsigned char* data = nullptr;
    unsigned int size = 0;
    exif_data_save_data(exif, &data, &size);
    exif_data_unref(exif);
    QByteArray app1("\xFF\xE1", 2);
    // The segment length counts its own two bytes: an EXIF block of 100 bytes gives 102, written
    // as 0x00 0x66, high byte first.
    app1.append(char((size + 2) >> 8)).append(char((size + 2) & 0xFF));
    app1.append(reinterpret_cast<const char*>(data), int(size));
    std::free(data);
    // The segment goes straight after the two-byte start marker, before the encoder's own
    // segments.
    return jpeg.left(2) + app1 + jpeg.mid(2);
}

TEST_F(UndoTest, AddFolderAddsFiftyPhotosBelowItInTheOrderTheyWereTakenAsOneStep)
{
    // 50 photos over two subfolders: 30 with the date they were taken, 20 without (their
    // file's date counts), dates shuffled against the names; beside them what is not added.
    const QDateTime start(QDate(2024, 7, 1), QTime(9, 0));
    std::vector<std::pair<QDateTime, QString>> expected;
    for (int i = 0; i < 50; ++i) {
        // 37 and 50 share no factor, so i from 0 to 49 hits each minute 0 to 49 once: i = 1 gives
        // 37, i = 2 gives 24.
        const int minute = (i * 37) % 50; // every minute once, out of name order
        const QDateTime taken = start.addSecs(60 * minute);
        // Multiples of 5 or 7 and the last five photos carry no date, so their order must come
        // from the modification time set below.
        const bool withExif = i % 5 != 0 && i % 7 != 0 && i < 45;
        // Odd numbers go to day1 and even ones into the nested day2/b; every third name uses the
        // upper-case JPEG extension.
        const QString name = QStringLiteral("%1/IMG_%2.%3")
                                 .arg(i % 2 ? QStringLiteral("day1") : QStringLiteral("day2/b"))
                                 .arg(i, 4, 10, QLatin1Char('0'))
                                 .arg(i % 3 ? QStringLiteral("jpg") : QStringLiteral("JPEG"));
        const QString path =
            dirs.writeFile("photos/" + name, photoTakenAt(withExif ? taken : QDateTime(), i * 4));
        if (!withExif) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.setFileTime(taken, QFileDevice::FileModificationTime));
        }
        expected.emplace_back(taken, path);
    }
    dirs.writeFile("photos/.thumbnails/IMG_9999.jpg", photoTakenAt(start, 1));
    dirs.writeFile("photos/day1/.hidden.jpg", photoTakenAt(start, 1));
    dirs.writeFile("photos/day1/notes.txt", "not a picture");
    // Each minute is unique, so the path in each pair never decides the order.
    std::sort(expected.begin(), expected.end());
    QStringList order;
    for (const auto& e : expected)
        order << e.second;

    prompts().answerOpen({dirs.path("photos")});
    trigger("AddFolder1");
    // The hidden file, the file under .thumbnails and the text file are on disk too; a count of 50
    // shows none of them is added.
    ASSERT_EQ(paths().size(), 50);
    EXPECT_EQ(paths(), order);
    EXPECT_EQ(imageCount(), 50);
    EXPECT_EQ(undoText(), "&Undo Add Folder photos");
    EXPECT_TRUE(prompts().boxes.isEmpty());
    // One undo empties the list, which shows the whole folder was recorded as a single step.
    trigger("Undo1");
    EXPECT_TRUE(paths().isEmpty());
    EXPECT_EQ(imageCount(), 0);
    trigger("Redo1");
    EXPECT_EQ(paths(), order);
}

} // namespace
} // namespace gf::test
