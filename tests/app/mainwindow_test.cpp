#include "app/Unit1.h"
#include "app/application.h"
#include "app/globalval.h"
#include "app/startupstate.h"
#include "platform/error.h"
#include "project/inistore.h"
#include "project/projectkeys.h"
#include "tests/support/recordingshell.h"
#include "tests/support/scriptedprompts.h"
#include "tests/support/testfolders.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QStatusBar>
#include <gtest/gtest.h>

using namespace gf;
using gf::test::readFile;
using gf::test::scriptedPrompts;

class MainWindowTest : public gf::test::FoldersTest
{
protected:
    gf::test::RecordingShell shell;
    QString mimeFile() { return folders().userDesktop + "mime/packages/glimmerfold-sca.xml"; }
    QString desktopFile() { return folders().userDesktop + "applications/glimmerfold.desktop"; }
};

TEST_F(MainWindowTest, CreationPreparesAFreshWorkingProjectAndTheWindow)
{
    dirs.writeFile("tmp/globalscreensaverini.ini", "[Picture]\r\nImageCount=5\r\n");
    TForm1 form;
    EXPECT_EQ(readFile(workingProjectFile()),
              QByteArray("[Transition]\r\n119=0\r\n120=0\r\n121=0\r\n122=0\r\n"));
    EXPECT_FALSE(globals().modified);
    EXPECT_TRUE(globals().currentProjectPath.isEmpty());
    EXPECT_TRUE(globals().readmeTextFile.endsWith("/program/1.txt"));
    EXPECT_EQ(form.windowTitle(), "Glimmerfold 1.2");
    EXPECT_EQ(form.size(), QSize(672, 534));
    auto* list = form.findChild<QWidget*>("ListView1");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->height(), 513);
    EXPECT_NE(form.findChild<QScrollArea*>("ScrollBox1"), nullptr);
    EXPECT_EQ(form.Bitmaps.pointer.size(), QSize(6, 9));
    EXPECT_EQ(form.Bitmaps.clock.size(), QSize(16, 16));
    EXPECT_EQ(form.Bitmaps.camera.size(), QSize(16, 16));
    EXPECT_EQ(form.Bitmaps.transition.size(), QSize(16, 16));
    EXPECT_EQ(form.ThumbnailWork.size(), QSize(120, 120));
    EXPECT_EQ(form.ThumbnailWork.depth(), 24);

    form.FormActivate();
    EXPECT_EQ(form.statusPanel(0), "0 Scenes");
    EXPECT_EQ(form.statusPanel(1), "0 Musics");
    EXPECT_EQ(form.statusPanel(2), "No Splash Screen, Color Mode Background");
    EXPECT_EQ(form.findChild<QLabel*>("StatusBar1Panel0")->minimumWidth(), 125);
}

TEST_F(MainWindowTest, TheFileTypeIsRegisteredOnTheFirstStartOnly)
{
    {
        TForm1 form;
        EXPECT_EQ(IniStore(runsIniPath()).readInteger("RunTime", "Times", 0), 1);
        EXPECT_TRUE(readFile(mimeFile()).contains("<glob pattern=\"*.sca\"/>"));
        QByteArray desktop = readFile(desktopFile());
        EXPECT_TRUE(desktop.contains("MimeType=application/x-glimmerfold-project;"));
        EXPECT_TRUE(desktop.contains("\" %f\n"));
    }
    QFile::remove(mimeFile());
    QFile::remove(desktopFile());
    {
        TForm1 form;
        EXPECT_EQ(IniStore(runsIniPath()).readInteger("RunTime", "Times", 0), 2);
    }
    EXPECT_FALSE(QFile::exists(mimeFile()));
    EXPECT_FALSE(QFile::exists(desktopFile()));
}

TEST_F(MainWindowTest, AnUnwritableProgramFolderStillStartsAndCountsPerUser)
{
    // The program folder is a file here, so nothing can be written into it.
    Folders f = folders();
    QFile::remove(dirs.root() + "program-file");
    f.program = dirs.writeFile("program-file", "not a folder") + "/";
    setFolders(f);
    TForm1 form;
    EXPECT_TRUE(QFile::exists(folders().userData + "Runs.ini"));
    EXPECT_TRUE(globals().readmeTextFile.startsWith(folders().userData));
}

TEST_F(MainWindowTest, ClosingAModifiedProjectAsksAndCancelKeepsTheWindow)
{
    TForm1 form;
    form.show();
    setModified(true);
    scriptedPrompts().answerConfirmSave(Prompts::Cancel);
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(form.isVisible());
    ASSERT_EQ(scriptedPrompts().confirmTexts.size(), 1);
    EXPECT_EQ(scriptedPrompts().confirmTexts[0],
              "The project has been changed. Do you want to save it now?");

    scriptedPrompts().answerConfirmSave(Prompts::No);
    EXPECT_TRUE(form.close());

    // A clean project closes without a question.
    TForm1 clean;
    clean.show();
    EXPECT_TRUE(clean.close());
    EXPECT_EQ(scriptedPrompts().confirmTexts.size(), 2);
}

TEST_F(MainWindowTest, DestructionDeletesTheWorkingProjectAndThePreviewFile)
{
    auto* form = new TForm1;
    dirs.writeFile("tmp/previewscreensaver.scr", "player");
    ASSERT_TRUE(QFile::exists(workingProjectFile()));
    delete form;
    EXPECT_FALSE(QFile::exists(workingProjectFile()));
    EXPECT_FALSE(QFile::exists(previewScreenSaverFile()));
}

TEST_F(MainWindowTest, ResizingKeepsWholeCells)
{
    TForm1 form;
    form.show();
    // The rule speaks of the outer size, frame included.
    const QSize frame = form.frameGeometry().size() - form.size();
    form.resize(QSize(700, 600) - frame);
    EXPECT_EQ(form.frameGeometry().size(), QSize(772, 656));
    EXPECT_EQ(form.columns(), 6);
    EXPECT_EQ(form.ListView1->height(), 4 * 122 + 147);
    form.resize(QSize(772, 100) - frame); // refused: not even one row
    EXPECT_EQ(form.frameGeometry().size(), QSize(772, 656));
}

TEST_F(MainWindowTest, ContextMenuShowsSceneEntriesOnlyWithASelection)
{
    TForm1 form;
    const QStringList sceneEntries = {"ChangeImageFile2",          "DeleteSelectedImage2",
                                      "MoveToTheNextPosition2",    "MoveToThePreviousPosition2",
                                      "PreviewImageInFullScreen2", "ImageProperties2"};
    form.PopupMenu1Popup(false);
    for (const QString& name : sceneEntries)
        EXPECT_FALSE(form.PopupMenu1->findChild<QAction*>(name)->isVisible()) << name.toStdString();
    EXPECT_TRUE(form.PopupMenu1->findChild<QAction*>("AddNewImage2")->isVisible());
    form.PopupMenu1Popup(true);
    for (const QString& name : sceneEntries)
        EXPECT_TRUE(form.PopupMenu1->findChild<QAction*>(name)->isVisible()) << name.toStdString();
    EXPECT_EQ(form.PopupMenu1->findChild<QAction*>("MoveToThePreviousPosition2")->text(),
              "Move To The Previous Positon");
}

TEST_F(MainWindowTest, HelpAndWebCommandsGoThroughTheShell)
{
    TForm1 form;
    form.Contents1Click();
    form.VisitOurWebsite1Click();
    form.echnicalsupport1Click();
    ASSERT_EQ(shell.opened.size(), 3);
    EXPECT_EQ(shell.opened[0].toLocalFile(), folders().program + "help.chm");
    EXPECT_EQ(shell.opened[2].scheme(), "mailto");
}

TEST_F(MainWindowTest, ARunTimeErrorReachesTheUserInAnErrorBox)
{
    bool result = callShowingErrors([]() -> bool { throw Error("Cannot open file /x/y.jpg"); });
    EXPECT_FALSE(result);
    ASSERT_EQ(scriptedPrompts().boxes.size(), 1);
    EXPECT_EQ(scriptedPrompts().boxes[0].kind, Prompts::Kind::Critical);
    EXPECT_EQ(scriptedPrompts().boxes[0].text, "Cannot open file /x/y.jpg");
}
