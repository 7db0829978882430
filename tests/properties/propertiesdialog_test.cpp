/*
 * Tests PropertiesDialog, which edits one scene of a Project at a time. The scene it edits is
 * chosen through a SceneSelection. Each test adds BMP scenes to the project and sets the selection
 * index. It then calls refreshScene, which loads that scene's stored values into the controls; the
 * dialog does not follow a selection change until refreshScene runs. The tests then drive the
 * controls by name and check four things: the keys written to the project's IniStore, the working
 * file's bytes, the project's modified flag, and the boxes and file or font dialogs recorded by
 * scriptedPrompts. Comparing the file bytes before and after shows that merely showing a scene
 * writes nothing.
 */
#include "platform/prompts.h"
#include "project/inistore.h"
#include "project/project.h"
#include "project/projectkeys.h"
#include "project/scenelist.h"
#include "project/sceneselection.h"
#include "properties/fullscreencomposer.h"
#include "properties/propertiesdialog.h"
#include "scenes/thumbnail.h"
#include "tests/support/scriptedprompts.h"
#include "tests/support/testfolders.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace gf;
using namespace gf::ini;
using gf::test::readFile;
using gf::test::scriptedPrompts;

namespace
{

// Members are destroyed in reverse order, so the dialog, which is built from project and selection
// in SetUp, goes before both of them.
class PropertiesDialogTest : public gf::test::FoldersTest
{
protected:
    Project project;
    SceneSelection selection;
    std::unique_ptr<PropertiesDialog> dialog;

    void SetUp() override { dialog = std::make_unique<PropertiesDialog>(project, selection); }

    // A w x h bitmap of one colour, added as a scene.
    QString addScene(const QString& name, QColor colour = Qt::red, int w = 400, int h = 300)
    {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(colour);
        const QString p = dirs.path("pics/" + name);
        img.save(p, "BMP");
        // The scene is appended with its thumbnail, and the scene count is written to the store,
        // so key() can read this scene's keys.
        project.scenes().append(p, loadThumbnail(p));
        project.scenes().writeCount();
        return p;
    }
    // Looks a child control up by object name; a missing name fails the test with that name in the
    // message.
    template <typename T> T* find(const char* name)
    {
        T* w = dialog->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QString text(const char* name) { return find<QLabel>(name)->text(); }
    IniStore& store() { return project.store(); }
    QString key(int n, SceneKey k)
    {
        return store().readString(section::Pictures, sceneKey(n, k), "<none>");
    }
};

TEST_F(PropertiesDialogTest, ShowsTheSelectedSceneOrTheEmptyState)
{
    // No scenes exist yet, so the empty state is shown and Apply To All is disabled.
    dialog->refreshScene();
    EXPECT_EQ(text("Label1"), "No Image");
    EXPECT_EQ(text("Label4"), "File Size:");
    EXPECT_TRUE(find<QTabWidget>("PageControl2")->isVisibleTo(dialog.get()));
    EXPECT_FALSE(find<QTabWidget>("PageControl1")->isVisibleTo(dialog.get()));
    EXPECT_FALSE(find<QPushButton>("ApplyToAllButton")->isEnabled());

    addScene("a.bmp");
    const QString b = addScene("b.bmp", Qt::blue, 1024, 768);
    // Index 1 is the second scene; the label counts from 1, giving "Scene 2 of 2".
    selection.setIndex(1);
    dialog->refreshScene();
    EXPECT_EQ(dialog->sceneIndex(), 1);
    EXPECT_EQ(text("Label1"), "Scene 2 of 2");
    EXPECT_EQ(text("Label2"), "Image: b.bmp");
    EXPECT_EQ(text("Label3"), "Original Size: 1024x768 pixels");
    // The file size is shown in whole kilobytes, the byte count divided by 1024 with the remainder
    // dropped.
    EXPECT_EQ(text("Label4"), QStringLiteral("FileSize: %1 KB").arg(QFileInfo(b).size() / 1024));
    EXPECT_TRUE(find<QPushButton>("ApplyToAllButton")->isEnabled());
    EXPECT_TRUE(find<QTabWidget>("PageControl1")->isVisibleTo(dialog.get()));
    // Fitted into the 260 x 195 preview: all blue.
    EXPECT_EQ(dialog->previewImage().pixelColor(0, 0), QColor(Qt::blue));
    // 1024 x 768 has the box's 4:3 ratio, so the fitted picture covers the whole 260 x 195
    // preview, corners included.
    EXPECT_EQ(dialog->previewImage().pixelColor(259, 194), QColor(Qt::blue));

    // With nothing selected the shown scene stays; a missing picture shows the not-found
    // picture and the empty size labels.
    QFile::remove(b);
    // -1 means nothing is selected; the dialog keeps scene 1, now with its picture file removed.
    selection.setIndex(-1);
    dialog->refreshScene();
    EXPECT_EQ(dialog->sceneIndex(), 1);
    EXPECT_EQ(text("Label3"), "Original Size:");
    EXPECT_EQ(text("Label4"), "FileSize: ");
}

TEST_F(PropertiesDialogTest, ShowingAScenesValuesChangesNothing)
{
    addScene("a.bmp");
    struct Case {
        const char* size; // null: the key is absent
        int comboIndex;
        bool keepRatioEnabled;
        bool keepRatioTicked;
    };
    // Maps the stored size code to the controls. Code 1 is combo index 0, with keep-ratio
    // disabled. An absent key and code 2 are index 1 with keep-ratio unticked. Codes 3 and 7 are
    // index 1 with keep-ratio ticked.
    for (const Case& c :
         {Case{nullptr, 1, true, false}, Case{"1", 0, false, false}, Case{"2", 1, true, false},
          Case{"3", 1, true, true}, Case{"7", 1, true, true}}) {
        if (c.size)
            store().writeString(section::Pictures, "File0Size", c.size);
        else
            store().deleteKey(section::Pictures, "File0Size");
        // 25 is stored, yet the spin box below shows 10, and the file comparison shows the shown
        // value is not written back.
        store().writeInteger(section::Transition, key::TransitionStep, 25);
        store().writeString(section::Pictures, "File0Caption",
                            "A caption well beyond thirty characters");
        // Clearing the flag and taking the file's bytes lets any write made by refreshScene be
        // caught.
        project.setModified(false);
        const QByteArray before = readFile(store().path());

        selection.setIndex(0);
        dialog->refreshScene();

        EXPECT_EQ(readFile(store().path()), before) << (c.size ? c.size : "absent");
        EXPECT_FALSE(project.isModified());
        EXPECT_EQ(find<QComboBox>("DisplaySizeComboBox")->currentIndex(), c.comboIndex);
        EXPECT_EQ(find<QCheckBox>("KeepRatioCheckBox")->isEnabled(), c.keepRatioEnabled);
        if (c.keepRatioEnabled) {
            EXPECT_EQ(find<QCheckBox>("KeepRatioCheckBox")->isChecked(), c.keepRatioTicked);
        }
        EXPECT_EQ(find<QSpinBox>("TransitionStepEdit")->value(), 10);
        EXPECT_EQ(find<QLineEdit>("CaptionEdit")->text(),
                  "A caption well beyond thirty characters");
    }
    // Missing caption keys: Arial 15 white, "Left Up", X and Y 0, X and Y disabled.
    for (SceneKey k : {SceneKey::CaptionFontSize, SceneKey::CaptionPosition, SceneKey::CaptionX,
                       SceneKey::CaptionY})
        store().deleteKey(section::Pictures, sceneKey(0, k));
    // With the position key gone it reads as 0, "Left Up", which keeps X and Y disabled; only
    // choice 6 enables them.
    dialog->refreshScene();
    EXPECT_EQ(find<QLabel>("CaptionFontPanel")->font().pointSize(), 15);
    EXPECT_EQ(find<QComboBox>("CaptionPositionComboBox")->currentIndex(), 0);
    EXPECT_EQ(find<QSpinBox>("XEdit")->value(), 0);
    EXPECT_FALSE(find<QSpinBox>("XEdit")->isEnabled());
}

TEST_F(PropertiesDialogTest, ATypedCaptionPlaceAboveAHundredIsBoundedWhenTheFieldIsLeft)
{
    addScene("a.bmp");
    selection.setIndex(0);
    dialog->refreshScene();
    auto* position = find<QComboBox>("CaptionPositionComboBox");
    position->setCurrentIndex(6);
    // setCurrentIndex alone does not emit activated, so the signal is sent by hand to run the
    // dialog's handler as a user's choice would.
    emit position->activated(6);
    for (const char* name : {"XEdit", "YEdit"}) {
        SCOPED_TRACE(name);
        auto* spin = find<QSpinBox>(name);
        ASSERT_TRUE(spin->isEnabled());
        spin->selectAll();
        // 150 is above the spin box's maximum of 100, yet typing keeps it until focus leaves.
        QTest::keyClicks(spin, "150");
        EXPECT_EQ(spin->text(), "150"); // every digit typed is kept while typing
        // Losing focus bounds the typed text to 100, and that bounded value is what reaches the
        // store.
        QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(spin, &leave);
        EXPECT_EQ(spin->text(), "100");
        EXPECT_EQ(spin->value(), 100);
    }
    EXPECT_EQ(key(0, SceneKey::CaptionX), "100");
    EXPECT_EQ(key(0, SceneKey::CaptionY), "100");
}

// The name a screen reader gives a control.
QString spokenName(QWidget* w)
{
    // A widget with no accessible interface gives an empty name.
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(QAccessible::Name) : QString();
}

// Every control is reached and worked from the keyboard, and each field has a name of its own.
TEST_F(PropertiesDialogTest, TheKeyboardReachesEveryControlAndEachFieldHasItsName)
{
    addScene("a.bmp");
    selection.setIndex(0);
    dialog->refreshScene();
    dialog->show();
    dialog->activateWindow();
    // The window must be active for focus changes and key clicks to reach the controls.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));

    // Tab goes from the size choice to the duration bar, whose arrow keys change the duration.
    find<QTabWidget>("PageControl1")->setCurrentIndex(0);
    auto* duration = find<QScrollBar>("SceneDurationScrollBar");
    find<QWidget>("KeepRatioCheckBox")->setFocus();
    // At most five Tab presses are tried; if the duration bar is not reached by then, the next
    // assertion stops the test.
    for (int n = 0; n < 5 && QApplication::focusWidget() != duration; ++n)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), duration);
    const int before = duration->value();
    // Right adds 1 and writes the key at once; PageUp then adds 10, giving before + 11, and Left
    // takes 1 off, giving before + 10.
    QTest::keyClick(duration, Qt::Key_Right);
    EXPECT_EQ(duration->value(), before + 1);
    EXPECT_EQ(key(0, SceneKey::SceneDuration), QString::number(before + 1));
    QTest::keyClick(duration, Qt::Key_PageUp);
    EXPECT_EQ(duration->value(), before + 11);
    QTest::keyClick(duration, Qt::Key_Left);
    EXPECT_EQ(duration->value(), before + 10);

    // The speed takes a typed number.
    auto* speed = find<QSpinBox>("TransitionStepEdit");
    // Selecting all first makes the typed 7 replace the old value; it is stored without leaving
    // the field.
    speed->selectAll();
    QTest::keyClicks(speed, "7");
    EXPECT_EQ(speed->value(), 7);
    EXPECT_EQ(store().readString(section::Transition, key::TransitionStep), "7");

    const QStringList names = {
        spokenName(find<QWidget>("CaptionEdit")), spokenName(find<QWidget>("XEdit")),
        spokenName(find<QWidget>("YEdit")), spokenName(duration), spokenName(speed)};
    EXPECT_EQ(names,
              (QStringList{"Caption text", "Caption X position (%)", "Caption Y position (%)",
                           "Scene Duration (seconds)", "Transition speed"}));

    // The "%" signs are greyed with X and Y.
    auto* position = find<QComboBox>("CaptionPositionComboBox");
    // Choice 6 is the only custom position here; choices 0 and 2 both disable X and Y together
    // with their two "%" labels.
    for (const int choice : {0, 6, 2}) {
        SCOPED_TRACE(choice);
        position->setCurrentIndex(choice);
        emit position->activated(choice);
        const bool custom = choice == 6;
        EXPECT_EQ(find<QWidget>("XEdit")->isEnabled(), custom);
        int signs = 0;
        for (QLabel* l : find<QWidget>("CaptionPositionGroupBox")->findChildren<QLabel*>()) {
            if (l->text() == "%") {
                ++signs;
                EXPECT_EQ(l->isEnabled(), custom);
            }
        }
        EXPECT_EQ(signs, 2);
    }
}

// A caption with fields shows beside its field as the screen saver will show it; one without
// shows nothing more.
TEST_F(PropertiesDialogTest, ACaptionWithFieldsShowsFilledBesideItsField)
{
    // Three scenes with scene 2 selected, so {scene} of {count} fills as "2 of 3" and {filename}
    // as "dunes", without the extension.
    addScene("a.bmp");
    addScene("dunes.bmp");
    addScene("c.bmp");
    selection.setIndex(1);
    dialog->refreshScene();
    auto* filled = find<QLabel>("CaptionFilledLabel");
    auto* edit = find<QLineEdit>("CaptionEdit");
    edit->setText("Plain words");
    // Text without fields keeps the filled label hidden.
    EXPECT_TRUE(filled->isHidden());
    edit->setText("{filename}, {scene} of {count}");
    EXPECT_FALSE(filled->isHidden());
    EXPECT_EQ(filled->text(), "Shows: dunes, 2 of 3");
    edit->setText("{description} {filename}");
    // {description} fills with nothing for this scene, which leaves only "dunes".
    EXPECT_EQ(filled->text(), "Shows: dunes");
    // Another scene shows its own.
    selection.setIndex(2);
    dialog->refreshScene();
    // Scene 3 has an empty caption of its own, so the label hides again.
    EXPECT_TRUE(filled->isHidden());
}

// Each control writes its own key of the shown scene as soon as it changes and marks the project
// modified; only scene 1 is touched throughout.
TEST_F(PropertiesDialogTest, EachControlWritesItsKeyAtOnce)
{
    addScene("a.bmp");
    addScene("b.bmp");
    selection.setIndex(1);
    dialog->refreshScene();
    project.setModified(false);

    // A programmatic setValue on the bar is enough to write the key, unlike the combo boxes, whose
    // handlers run on activated.
    find<QScrollBar>("SceneDurationScrollBar")->setValue(42);
    EXPECT_EQ(key(1, SceneKey::SceneDuration), "42");
    EXPECT_EQ(text("SceneDurationLabel"), "42");
    EXPECT_TRUE(project.isModified());

    find<QLineEdit>("CaptionEdit")->setText("Sunset");
    EXPECT_EQ(key(1, SceneKey::Caption), "Sunset");
    find<QCheckBox>("ShowShadowCheckBox")->setChecked(false);
    EXPECT_EQ(key(1, SceneKey::CaptionShadow), "0");

    auto* position = find<QComboBox>("CaptionPositionComboBox");
    position->setCurrentIndex(6);
    emit position->activated(6);
    EXPECT_EQ(key(1, SceneKey::CaptionPosition), "6");
    EXPECT_TRUE(find<QSpinBox>("XEdit")->isEnabled());
    // The spin box bounds 999 to its maximum of 100 before the value is written.
    find<QSpinBox>("XEdit")->setValue(999); // bounded by the control
    EXPECT_EQ(key(1, SceneKey::CaptionX), "100");

    auto* size = find<QComboBox>("DisplaySizeComboBox");
    size->setCurrentIndex(0);
    emit size->activated(0);
    // Combo index 0 is stored as size code 1, actual size, which disables keep-ratio.
    EXPECT_EQ(key(1, SceneKey::Size), "1");
    EXPECT_FALSE(find<QCheckBox>("KeepRatioCheckBox")->isEnabled());

    struct Row {
        int row;
        const char* stored;
        bool setAvailable;
    };
    auto* list = find<QListWidget>("TransitionListBox");
    // Rows are stored as codes: row 2 as "5", row 0 as "-2" and row 1 as "-1". Only row 1 enables
    // the Set Available Transitions button.
    for (const Row& r : {Row{2, "5", false}, Row{0, "-2", false}, Row{1, "-1", true}}) {
        list->setCurrentRow(r.row);
        EXPECT_EQ(key(1, SceneKey::TransitionMode), r.stored);
        EXPECT_EQ(find<QPushButton>("SetAvailableTransitionsButton")->isEnabled(), r.setAvailable);
    }
    list->setCurrentRow(2);
    // Reloading the scene reads back the stored 5 and selects row 2 again.
    dialog->refreshScene();
    EXPECT_EQ(list->currentRow(), 2);

    find<QSpinBox>("TransitionStepEdit")->setValue(7);
    // The transition step is read from the Transition section, not from a scene's keys.
    EXPECT_EQ(store().readInteger(section::Transition, key::TransitionStep, 0), 7);
    // Scene 0 was never touched.
    EXPECT_EQ(key(0, SceneKey::SceneDuration), "3");
}

TEST_F(PropertiesDialogTest, SoundAndCaptionFontGoThroughTheirDialogs)
{
    addScene("a.bmp");
    selection.setIndex(0);
    dialog->refreshScene();
    const QString sound = dirs.writeFile("s/waves.wav", "RIFF");
    // The queued answer is the file the open dialog returns; the dialog's filter is checked
    // against soundFileFilter.
    scriptedPrompts().answerOpen({sound});
    find<QPushButton>("BrowseSoundButton")->click();
    ASSERT_FALSE(scriptedPrompts().openDialogs.isEmpty());
    EXPECT_EQ(scriptedPrompts().openDialogs.last().filter, soundFileFilter());
    EXPECT_EQ(key(0, SceneKey::Sound), sound);
    EXPECT_EQ(find<QLineEdit>("SoundLabel")->text(), sound);
    // Four bytes are no sound: shown all the same, saying it is not playable.
    EXPECT_TRUE(find<QLineEdit>("SoundLabel")->toolTip().startsWith("Not playable: " + sound));
    find<QPushButton>("RemoveSoundButton")->click();
    EXPECT_EQ(key(0, SceneKey::Sound), "");
    EXPECT_EQ(find<QLineEdit>("SoundLabel")->text(), "No Sound");

    QFont font("DejaVu Serif");
    font.setPointSize(22);
    font.setBold(true);
    font.setUnderline(true);
    scriptedPrompts().answerFont(font);
    // The colour 0x11, 0x22, 0x33 is stored with red in the low byte: 0x332211, that is 3351057.
    scriptedPrompts().answerColor(QColor(0x11, 0x22, 0x33));
    // Button9 asks for a font and then a colour, using the two queued answers in that order.
    find<QPushButton>("Button9")->click();
    EXPECT_EQ(key(0, SceneKey::CaptionFontName), "DejaVu Serif");
    EXPECT_EQ(key(0, SceneKey::CaptionFontSize), "22");
    EXPECT_EQ(key(0, SceneKey::FontColor), QString::number(0x332211));
    EXPECT_EQ(key(0, SceneKey::FfsBold), "1");
    EXPECT_EQ(key(0, SceneKey::FfsUnderline), "1");
    EXPECT_EQ(key(0, SceneKey::FfsItalic), "0");

    // Cancelling the font changes nothing.
    project.setModified(false);
    const QByteArray before = readFile(store().path());
    // std::nullopt stands for a cancelled font dialog; no colour answer is queued for this click.
    scriptedPrompts().answerFont(std::nullopt);
    find<QPushButton>("Button9")->click();
    EXPECT_EQ(readFile(store().path()), before);
    EXPECT_FALSE(project.isModified());
    // No queued answer is left unused, so every dialog asked for was answered exactly once.
    EXPECT_TRUE(scriptedPrompts().allAnswered());
}

TEST_F(PropertiesDialogTest, ReplacingThePictureDecodesFirst)
{
    const QString a = addScene("a.bmp");
    selection.setIndex(0);
    dialog->refreshScene();
    project.setModified(false);
    const QImage thumbnail = project.scenes().thumbnail(0);

    const QString bad = dirs.writeFile("pics/bad.gif", "GIF89a but not really");
    scriptedPrompts().answerOpen({bad});
    // The file does not decode, so the path, thumbnail and modified flag stay as they were and one
    // box names the file.
    find<QPushButton>("BrowseNewImageButton")->click();
    EXPECT_EQ(key(0, SceneKey::Path), a);
    EXPECT_EQ(project.scenes().path(0), a);
    EXPECT_EQ(project.scenes().thumbnail(0), thumbnail);
    EXPECT_FALSE(project.isModified());
    ASSERT_EQ(scriptedPrompts().boxes.size(), 1);
    EXPECT_TRUE(scriptedPrompts().boxes[0].text.contains("bad.gif"));

    QImage other(30, 60, QImage::Format_RGB32);
    other.fill(Qt::green);
    const QString good = dirs.path("pics/c.bmp");
    ASSERT_TRUE(other.save(good, "BMP"));
    // A caption written straight to the store before replacing shows that only the path changes,
    // not the scene's other keys.
    store().writeString(section::Pictures, "File0Caption", "kept");
    scriptedPrompts().answerOpen({good});
    find<QPushButton>("BrowseNewImageButton")->click();
    EXPECT_EQ(key(0, SceneKey::Path), good);
    EXPECT_EQ(project.scenes().path(0), good);
    EXPECT_EQ(project.scenes().thumbnail(0), loadThumbnail(good));
    EXPECT_EQ(key(0, SceneKey::Caption), "kept");
    EXPECT_EQ(text("Label2"), "Image: c.bmp");
    // Only a successful replacement marks the project modified.
    EXPECT_TRUE(project.isModified());
}

TEST_F(PropertiesDialogTest, PreviousAndNextWalkTheListAndStopAtItsEnds)
{
    addScene("a.bmp");
    addScene("b.bmp");
    addScene("c.bmp");
    selection.setIndex(0);
    dialog->refreshScene();
    auto* next = find<QPushButton>("ButtonNext");
    auto* previous = find<QPushButton>("ButtonPrevious");
    // At the first scene Previous leaves the index where it is.
    previous->click(); // the first: a beep, nothing else
    EXPECT_EQ(dialog->sceneIndex(), 0);
    next->click();
    next->click();
    EXPECT_EQ(dialog->sceneIndex(), 2);
    // The buttons move the shared selection as well as the dialog's own scene index.
    EXPECT_EQ(selection.index(), 2);
    EXPECT_EQ(text("Label1"), "Scene 3 of 3");
    next->click(); // the last
    EXPECT_EQ(dialog->sceneIndex(), 2);
    previous->click();
    EXPECT_EQ(selection.index(), 1);
    EXPECT_EQ(text("Label2"), "Image: b.bmp");
}

TEST_F(PropertiesDialogTest, TheDefaultButtonsAskFirst)
{
    addScene("a.bmp");
    addScene("b.bmp");
    selection.setIndex(0);
    dialog->refreshScene();
    // The caption goes straight to the store after refreshScene, so the edit does not show it, yet
    // Apply To All below still copies "Sunset" to scene 1.
    store().writeString(section::Pictures, "File0Caption", "Sunset");
    project.setModified(false);
    const QByteArray before = readFile(store().path());
    for (const char* name : {"SaveDefaultButton", "ApplyDefaultButton", "ApplyToAllButton"}) {
        // Each button gets a Cancel answer, and the file comparison below shows that none of them
        // wrote anything.
        scriptedPrompts().answerMessage(Prompts::Cancel);
        find<QPushButton>(name)->click();
    }
    EXPECT_EQ(readFile(store().path()), before);
    EXPECT_FALSE(project.isModified());
    EXPECT_EQ(scriptedPrompts().texts(),
              (QStringList{"Are you sure to save current settings as default?",
                           "Are you sure to apply default setting to current?",
                           "Are you sure to apply current setting to all?"}));
    EXPECT_EQ(scriptedPrompts().boxes[0].title, "Confirm");

    // With Ok the copy goes ahead, and the project is marked modified.
    scriptedPrompts().answerMessage(Prompts::Ok);
    find<QPushButton>("ApplyToAllButton")->click();
    EXPECT_EQ(key(1, SceneKey::Caption), "Sunset");
    EXPECT_TRUE(project.isModified());
}

} // namespace

// A control whose write cannot reach the working file reports it once, in one error box, and
// the dialog goes on: the next change of the same control is written.
TEST_F(PropertiesDialogTest, AFailedWriteFromAControlShowsOneErrorAndTheDialogGoesOn)
{
    addScene("a.bmp");
    selection.setIndex(0);
    dialog->refreshScene();
    struct Case {
        const char* control;
        SceneKey key;
        // Each case has a setter and the stored text it produces; n changes on every call, so each
        // call is a real change of the control.
        std::function<void(QWidget*, int)> change; // sets the control to a value made from n
        QString (*expected)(int n);
    };
    const Case cases[] = {
        {"SceneDurationScrollBar", SceneKey::SceneDuration,
         [](QWidget* w, int n) { static_cast<QScrollBar*>(w)->setValue(10 + n); },
         [](int n) { return QString::number(10 + n); }},
        {"ShowCaptionCheckBox", SceneKey::ShowCaption,
         [](QWidget* w, int n) { static_cast<QCheckBox*>(w)->setChecked(n % 2 == 0); },
         [](int n) { return QString(n % 2 == 0 ? "1" : "0"); }},
        {"CaptionEdit", SceneKey::Caption,
         [](QWidget* w, int n) { static_cast<QLineEdit*>(w)->setText(QString("cap %1").arg(n)); },
         [](int n) { return QString("cap %1").arg(n); }},
        {"XEdit", SceneKey::CaptionX,
         [](QWidget* w, int n) { static_cast<QSpinBox*>(w)->setValue(40 + n); },
         [](int n) { return QString::number(40 + n); }},
    };
    const QString working = store().path();
    // n rises twice per case. For the scroll bar, the first change (n = 1, value 11) fails to
    // write; the second (n = 2, value 12) is then found on disk as the key = 12 line.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        QWidget* control = find<QWidget>(c.control);
        ASSERT_NE(control, nullptr);
        scriptedPrompts().clear();
        // A folder where the working file was: the file cannot be replaced.
        ASSERT_TRUE(QFile::remove(working));
        // A folder with the working file's name makes the write fail, so the change must produce
        // exactly one critical box.
        ASSERT_TRUE(QDir().mkdir(working));
        c.change(control, ++n);
        ASSERT_EQ(scriptedPrompts().boxes.size(), 1);
        EXPECT_EQ(scriptedPrompts().boxes[0].kind, Prompts::Kind::Critical);
        EXPECT_TRUE(scriptedPrompts().boxes[0].text.startsWith("Cannot write file " + working))
            << scriptedPrompts().boxes[0].text.toStdString();

        ASSERT_TRUE(QDir().rmdir(working));
        // With the folder gone the next change writes again and adds no second box.
        c.change(control, ++n);
        EXPECT_EQ(scriptedPrompts().boxes.size(), 1);
        EXPECT_TRUE(QFileInfo(working).isFile());
        // On disk, not only in the store's copy.
        EXPECT_TRUE(
            readFile(working).contains((sceneKey(0, c.key) + "=" + c.expected(n)).toUtf8()));
        // The first page of controls stays enabled after the failure.
        EXPECT_TRUE(dialog->findChild<QTabWidget*>("PageControl1")->isEnabled());
    }
}

// "Zoom in 30 %" on the Display page is written at once, and the preview drifts: at the start
// it shows the whole picture, its red side bands included (a tenth of its width each); at the
// end the middle 1/1.3 of it, which leaves the bands out.
TEST_F(PropertiesDialogTest, MotionIsWrittenAndThePreviewMovesOverTheScene)
{
    QImage banded(400, 300, QImage::Format_RGB32);
    banded.fill(Qt::red);
    // Columns 40..359 are blue, which leaves a 40-pixel red band on each side: a tenth of the
    // 400-pixel width.
    for (int y = 0; y < 300; ++y)
        for (int x = 40; x < 360; ++x)
            banded.setPixelColor(x, y, Qt::blue);
    const QString p = dirs.path("pics/banded.bmp");
    ASSERT_TRUE(banded.save(p, "BMP"));
    project.scenes().append(p, loadThumbnail(p));
    project.scenes().writeCount();
    selection.setIndex(0);
    dialog->refreshScene();
    // Index 0 when the key is absent, with the amount disabled until a motion is chosen.
    EXPECT_EQ(find<QComboBox>("MotionBox")->currentIndex(), 0); // none when the key is absent
    EXPECT_FALSE(find<QSpinBox>("MotionAmount")->isEnabled());
    project.setModified(false);

    auto* motion = find<QComboBox>("MotionBox");
    motion->setCurrentIndex(1);
    emit motion->activated(1);
    // Choosing motion 1 enables the amount, and 30 is stored at once.
    find<QSpinBox>("MotionAmount")->setValue(30);
    EXPECT_EQ(key(0, SceneKey::Motion), "1");
    EXPECT_EQ(key(0, SceneKey::MotionAmount), "30");
    EXPECT_TRUE(project.isModified());
    EXPECT_TRUE(find<QSpinBox>("MotionAmount")->isEnabled());

    // Counts pixels whose red part is above 128; the blue middle has none, so only the bands
    // count.
    auto redPixels = [](const QImage& image) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixelColor(x, y).red() > 128 ? 1 : 0;
        return n;
    };
    // The picture fills the 260 x 195 preview.
    dialog->showPreviewAt(0.0);
    // At time 0 the whole picture fills the preview, so pixels near both side edges fall in the
    // red bands.
    EXPECT_EQ(dialog->previewImage().pixelColor(2, 97), QColor(Qt::red));
    EXPECT_EQ(dialog->previewImage().pixelColor(257, 97), QColor(Qt::red));
    dialog->showPreviewAt(0.5);
    const int halfway = redPixels(dialog->previewImage());
    dialog->showPreviewAt(1.0);
    EXPECT_EQ(dialog->previewImage().pixelColor(2, 97), QColor(Qt::blue));
    EXPECT_EQ(redPixels(dialog->previewImage()), 0);
    EXPECT_GT(halfway, 0);
    // Scaled to 260 wide, each band is 26 pixels across over 195 rows, so halfway must show some
    // red but less than both bands at full size.
    EXPECT_LT(halfway, 2 * 26 * 195);

    // The full-screen preview composes the same moments of the scene.
    FullScreenComposer full(store(), 0, QSize(800, 600));
    ASSERT_TRUE(full.moves());
    // The picture is 400 wide, so on 800 pixels its bands are 80 pixels wide and x = 20 is red at
    // the start; by the end the zoom has moved the bands off screen.
    EXPECT_EQ(full.compose(0.0).pixelColor(20, 300), QColor(Qt::red));
    EXPECT_EQ(full.compose(1.0).pixelColor(20, 300), QColor(Qt::blue));
    EXPECT_EQ(redPixels(full.compose(1.0)), 0);
}
