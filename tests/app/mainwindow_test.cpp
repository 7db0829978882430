/*
 * Exercises MainWindow from construction to close inside the per-test folders that FoldersTest
 * provides. Scripted prompts answer its questions, and a RecordingShell catches the URLs it hands
 * out. Each test builds a Project and then a MainWindow on it, so the window's constructor does
 * its start-up work before any check: the working project, the run counter and the file-type
 * registration. Tests then drive the window through actions, commands and activated(). They read
 * back files, status panels, child widgets found by object name, and the recorded prompts and
 * shell calls.
 */
#include "app/commandguard.h"
#include "app/mainwindow.h"
#include "app/startupstate.h"
#include "platform/error.h"
#include "project/inistore.h"
#include "project/project.h"
#include "project/projectkeys.h"
#include "project/scenelist.h"
#include "project/workingfiles.h"
#include "scenes/scenelistview.h"
#include "tests/support/recordingshell.h"
#include "tests/support/scriptedprompts.h"
#include "tests/support/testfolders.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QSignalSpy>
#include <QStatusBar>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace gf;
using gf::test::readFile;
using gf::test::scriptedPrompts;

class MainWindowTest : public gf::test::FoldersTest
{
protected:
    // Its opened list collects, in order, every URL the window passes to the shell during the
    // test.
    gf::test::RecordingShell shell;
    // The MIME package and the desktop entry are expected under folders().userDesktop after the
    // first start.
    QString mimeFile() { return folders().userDesktop + "mime/packages/glimmerfold-sca.xml"; }
    QString desktopFile() { return folders().userDesktop + "applications/glimmerfold.desktop"; }
};

TEST_F(MainWindowTest, CreationPreparesAFreshWorkingProjectAndTheWindow)
{
    // Pre-existing content with a picture count; the bytes expected below hold no Picture section,
    // so the new working project does not take it over.
    dirs.writeFile("working/globalscreensaverini.ini", "[Picture]\r\nImageCount=5\r\n");
    Project project;
    MainWindow form(project);
    // The comparison is byte for byte, CRLF line ends included, so any change to the default keys
    // or their order fails here.
    EXPECT_EQ(readFile(workingProjectFile()),
              QByteArray("[Transition]\r\n119=0\r\n120=0\r\n121=0\r\n122=0\r\n"));
    EXPECT_FALSE(project.isModified());
    EXPECT_TRUE(project.path().isEmpty());
    // No readme file is made before the user writes a readme.
    EXPECT_TRUE(project.readmeTextFile().isEmpty());
    // Looks in the program folder itself, so a readme written as a side effect is caught even if
    // the project does not report it.
    EXPECT_TRUE(QDir(folders().program).entryList({"*.txt"}, QDir::Files).isEmpty());
    EXPECT_EQ(form.windowTitle(), "Glimmerfold 1.2");
    EXPECT_EQ(form.size(), QSize(672, 534));
    auto* list = form.findChild<QWidget*>("ListView1");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->height(), 513);
    EXPECT_NE(form.findChild<QScrollArea*>("ScrollBox1"), nullptr);
    // The four card bitmaps already exist after construction; their exact sizes are pinned here.
    const CardBitmaps& bitmaps = form.listView()->bitmaps();
    EXPECT_EQ(bitmaps.pointer.size(), QSize(6, 9));
    EXPECT_EQ(bitmaps.clock.size(), QSize(16, 16));
    EXPECT_EQ(bitmaps.camera.size(), QSize(16, 16));
    EXPECT_EQ(bitmaps.transition.size(), QSize(16, 16));

    // activated() is called by hand; the panel texts are read after it.
    form.activated();
    EXPECT_EQ(form.statusPanel(0), "0 Scenes");
    EXPECT_EQ(form.statusPanel(1), "0 Musics");
    EXPECT_EQ(form.statusPanel(2), "No Splash Screen, Color Mode Background");
    // Panel 0 is found by its object name to check its minimum width.
    EXPECT_EQ(form.findChild<QLabel*>("StatusBar1Panel0")->minimumWidth(), 125);
}

TEST_F(MainWindowTest, TheFileTypeIsRegisteredOnTheFirstStartOnly)
{
    // One Project serves both windows; the two constructions differ only in the Runs.ini count
    // they find.
    Project project;
    {
        MainWindow form(project);
        // Times counts window constructions: 1 after the first, 2 after the second.
        EXPECT_EQ(IniStore(runsIniPath()).readInteger("RunTime", "Times", 0), 1);
        EXPECT_TRUE(readFile(mimeFile()).contains("<glob pattern=\"*.sca\"/>"));
        QByteArray desktop = readFile(desktopFile());
        EXPECT_TRUE(desktop.contains("MimeType=application/x-glimmerfold-project;"));
        // The desktop entry's command ends with a closing quote, then " %f", so the opened file is
        // passed as the argument.
        EXPECT_TRUE(desktop.contains("\" %f\n"));
    }
    // The registration files are deleted before the second start, and they stay absent afterwards.
    // The run count, not the missing files, decides whether to register.
    QFile::remove(mimeFile());
    QFile::remove(desktopFile());
    {
        MainWindow form(project);
        EXPECT_EQ(IniStore(runsIniPath()).readInteger("RunTime", "Times", 0), 2);
    }
    EXPECT_FALSE(QFile::exists(mimeFile()));
    EXPECT_FALSE(QFile::exists(desktopFile()));
}

TEST_F(MainWindowTest, AnUnwritableProgramFolderStillStartsAndCountsPerUser)
{
    // The program folder is a file here, so nothing can be written into it.
    Folders f = folders();
    // Clears any earlier copy so that writeFile creates a plain file at this path.
    QFile::remove(dirs.root() + "program-file");
    // The program folder now names a regular file plus a trailing slash, so every write beneath it
    // fails.
    f.program = dirs.writeFile("program-file", "not a folder") + "/";
    setFolders(f);
    Project project;
    MainWindow form(project);
    // The run counter is kept in the per-user data folder instead.
    EXPECT_TRUE(QFile::exists(folders().userData + "Runs.ini"));
    // The readme target also moves under userData.
    EXPECT_TRUE(project.readmeTextFileToWrite().startsWith(folders().userData));
}

TEST_F(MainWindowTest, ClosingAModifiedProjectAsksAndCancelKeepsTheWindow)
{
    Project project;
    MainWindow form(project);
    form.show();
    project.setModified(true);
    // Cancel on the save question makes close() return false and leaves the window shown.
    scriptedPrompts().answerConfirmSave(Prompts::Cancel);
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(form.isVisible());
    ASSERT_EQ(scriptedPrompts().confirmTexts.size(), 1);
    EXPECT_EQ(scriptedPrompts().confirmTexts[0],
              "The project has been changed. Do you want to save it now?");

    // No discards the changes, and the close goes through.
    scriptedPrompts().answerConfirmSave(Prompts::No);
    EXPECT_TRUE(form.close());

    // A clean project closes without a question.
    project.setModified(false);
    MainWindow clean(project);
    clean.show();
    EXPECT_TRUE(clean.close());
    // Still two questions, the Cancel and the No above; the clean window added none.
    EXPECT_EQ(scriptedPrompts().confirmTexts.size(), 2);
}

TEST_F(MainWindowTest, TheProjectDeletesTheWorkingProjectAndThePreviewFileWhenItEnds)
{
    // Allocated on the heap so that the project ends only when the test deletes it, after the
    // window is gone.
    auto* project = new Project;
    {
        MainWindow form(*project);
    }
    // This preview file appears only after the window has closed, yet the project's end still
    // removes it.
    dirs.writeFile("working/previewscreensaver.scr", "player");
    // The working project outlives the window; only deleting the project removes it.
    ASSERT_TRUE(QFile::exists(workingProjectFile()));
    delete project;
    EXPECT_FALSE(QFile::exists(workingProjectFile()));
    EXPECT_FALSE(QFile::exists(previewScreenSaverFile()));
}

TEST_F(MainWindowTest, ResizingKeepsWholeCells)
{
    Project project;
    MainWindow form(project);
    form.show();
    // The rule speaks of the outer size, frame included.
    const QSize frame = form.frameGeometry().size() - form.size();
    form.resize(QSize(700, 600) - frame);
    // An outer request of 700x600 ends at 772x656 with six columns, and the list grows to
    // 4*122+147 = 635 pixels.
    EXPECT_EQ(form.frameGeometry().size(), QSize(772, 656));
    EXPECT_EQ(form.columns(), 6);
    EXPECT_EQ(form.listView()->height(), 4 * 122 + 147);
    form.resize(QSize(772, 100) - frame); // refused: not even one row
    // The refused resize leaves the earlier outer size unchanged.
    EXPECT_EQ(form.frameGeometry().size(), QSize(772, 656));
}

TEST_F(MainWindowTest, EachCommandIsOneActionSharedByMenuAndToolbar)
{
    Project project;
    MainWindow form(project);
    // Every command action exists once, under its component name.
    QStringList names;
    // Collects every named action. Exactly one action per name shows that the menu and the toolbar
    // share a single QAction.
    for (QAction* a : form.findChildren<QAction*>()) {
        if (!a->objectName().isEmpty())
            names << a->objectName();
    }
    for (const char* name :
         {"NewScreenSaverProject1", "Load1", "AddNewImage1", "DeleteSelectedImage1",
          "ImageProperties1", "OptionsMenu", "Musics1", "ransitionEffects1", "PreviewScreenSaver1",
          "ScreenSaverBuildingWizard1", "Contents1", "About1"})
        EXPECT_EQ(names.count(QString::fromLatin1(name)), 1) << name;

    // The toolbar's buttons run the menu's actions under their own short captions.
    struct Case {
        const char* button;
        const char* action;
        const char* caption;
    };
    // Each button's defaultAction is the menu's action, yet the button's text is set on its own,
    // so the caption differs from the menu's.
    for (const Case& c : {Case{"AddToolButton", "AddNewImage1", "&Add Image"},
                          Case{"DeleteToolButton", "DeleteSelectedImage1", "&Delete"},
                          Case{"PropertiesToolButton", "ImageProperties1", "&Properties"},
                          Case{"OptionToolButton", "OptionsMenu", "Op&tions"},
                          Case{"PreviewToolButton", "PreviewScreenSaver1", "Pre&view"},
                          Case{"BuildingToolButton", "ScreenSaverBuildingWizard1", "&Building"}}) {
        auto* button = form.findChild<QToolButton*>(c.button);
        ASSERT_NE(button, nullptr) << c.button;
        EXPECT_EQ(button->defaultAction(), form.findChild<QAction*>(c.action)) << c.button;
        EXPECT_EQ(button->text(), c.caption) << c.button;
    }
    // The menu action keeps its long caption; the buttons' short texts do not overwrite it.
    EXPECT_EQ(form.actions().addImages->text(), "&Add New Image");
    EXPECT_EQ(form.actions().deleteSelectedImage->text(), "&Delete Seleted Image");
}

TEST_F(MainWindowTest, ContextMenuShowsSceneEntriesOnlyWithASelection)
{
    Project project;
    MainWindow form(project);
    QMenu* popup = form.scenePopupMenu();
    const QStringList sceneEntries = {"ChangeImageFile2",          "DeleteSelectedImage2",
                                      "MoveToTheNextPosition2",    "MoveToThePreviousPosition2",
                                      "PreviewImageInFullScreen2", "ImageProperties2"};
    // showSceneEntries toggles only the scene entries; AddNewImage2 stays visible either way.
    showSceneEntries(*popup, false);
    for (const QString& name : sceneEntries)
        EXPECT_FALSE(popup->findChild<QAction*>(name)->isVisible()) << name.toStdString();
    EXPECT_TRUE(popup->findChild<QAction*>("AddNewImage2")->isVisible());
    showSceneEntries(*popup, true);
    for (const QString& name : sceneEntries)
        EXPECT_TRUE(popup->findChild<QAction*>(name)->isVisible()) << name.toStdString();
    EXPECT_EQ(popup->findChild<QAction*>("MoveToThePreviousPosition2")->text(),
              "Move To The Previous Positon");
    EXPECT_EQ(popup->findChild<QAction*>("DeleteSelectedImage2")->text(), "&Delete Selected Image");
    // An entry runs the shared command: the menu bar's action fires.
    QSignalSpy about(form.actions().options, &QAction::triggered);
    popup->findChild<QAction*>("Options2")->trigger();
    EXPECT_EQ(about.count(), 1);
}

TEST_F(MainWindowTest, HelpAndWebCommandsGoThroughTheShell)
{
    // The manual file must exist; otherwise help reports it missing instead of opening it.
    dirs.writeFile("program/help/index.html", "<html></html>");
    Project project;
    MainWindow form(project);
    form.actions().helpContents->trigger();
    form.actions().visitWebsite->trigger();
    form.actions().technicalSupport->trigger();
    // The three URLs arrive in trigger order: the local help index first, and the mailto address
    // for support last.
    ASSERT_EQ(shell.opened.size(), 3);
    EXPECT_EQ(shell.opened[0].toLocalFile(), folders().program + "help/index.html");
    EXPECT_EQ(shell.opened[2].scheme(), "mailto");
}

TEST_F(MainWindowTest, ACommandsErrorReachesTheUserInAnErrorBox)
{
    struct Case {
        std::function<void()> command;
        bool ok;
        QString text;
    };
    // One gf::Error, one standard exception and one command that returns normally.
    const Case cases[] = {
        {[]() { throw Error("Cannot open file /x/y.jpg"); }, false, "Cannot open file /x/y.jpg"},
        {[]() { throw std::runtime_error("disk on fire"); }, false, "disk on fire"},
        {[]() {}, true, QString()},
    };
    for (const Case& c : cases) {
        // Cleared for each case so that every case counts only its own boxes.
        scriptedPrompts().clear();
        // runCommand returns true only when the command does not throw. On a throw it shows one
        // Critical box carrying the exception's text.
        EXPECT_EQ(runCommand(c.command), c.ok);
        if (c.ok) {
            EXPECT_TRUE(scriptedPrompts().boxes.isEmpty());
            continue;
        }
        ASSERT_EQ(scriptedPrompts().boxes.size(), 1);
        EXPECT_EQ(scriptedPrompts().boxes[0].kind, Prompts::Kind::Critical);
        EXPECT_EQ(scriptedPrompts().boxes[0].text, c.text);
    }
}
