/*
 * Tests opening, saving and starting projects through the SceneWindowTest main window. Each test
 * checks the working project file, the saved .sca file, and what the user is asked or told. The
 * saved file is the working project enciphered: decipher() of its bytes equals the working file,
 * and encipher() of the working bytes equals the file. Each test queues prompt answers before the
 * command that asks, then reads the recorded dialogs, questions and boxes. The failure tests break
 * the target path, the folder rights or the file-size limit, and expect the old file, the window
 * and the modified flag to stay as they were.
 */
#include "project/projectcipher.h"
#include "scenes/scenetexts.h"
#include "scenes/thumbnail.h"
#include "tests/app/scenes_fixture.h"
#include "tests/support/otheruser.h"
#include "tests/support/resourcelimits.h"

#include <QCloseEvent>
#include <QFile>

using namespace gf;
using namespace gf::ini;
using gf::test::readFile;

class ProjectFilesTest : public gf::test::SceneWindowTest
{
protected:
    // Reads the working project's bytes afresh on each call.
    QByteArray working() { return readFile(workingProjectFile()); }
    // The exact bytes of a new working project, CRLF line ends included.
    const QByteArray fresh = "[Transition]\r\n119=0\r\n120=0\r\n121=0\r\n122=0\r\n";

    // A saved project with two scenes at "<root>/<name>"; the window is left on it, clean.
    QString savedProject(const QString& name = "proj.sca")
    {
        // Two scenes and a splash path give the saved file content that differs from fresh.
        addScenes(2);
        store().writeString(section::Splash, key::SplashScreenImage, "/x/splash.bmp");
        const QString path = dirs.path(name);
        // saveProject on an unnamed project opens the save dialog, and this queued answer fills
        // it.
        prompts().answerSave(path);
        form->saveProject();
        EXPECT_EQ(model->path(), path);
        EXPECT_FALSE(model->isModified());
        // Clears the recorded prompts so that the caller counts only its own.
        prompts().clear();
        return path;
    }
};

TEST_F(ProjectFilesTest, NewAsksOnlyForAModifiedProject)
{
    // Clean: no question.
    form->newProject();
    EXPECT_TRUE(prompts().confirmTexts.isEmpty());
    EXPECT_EQ(working(), fresh);

    // Cancel keeps everything.
    addScenes(2);
    prompts().answerConfirmSave(Prompts::Cancel);
    form->newProject();
    EXPECT_EQ(prompts().confirmTexts,
              QStringList{"The project has been changed. Do you want to save it now?"});
    EXPECT_EQ(form->scenes().count(), 2);
    EXPECT_TRUE(model->isModified());

    // No discards it.
    prompts().answerConfirmSave(Prompts::No);
    form->newProject();
    EXPECT_EQ(form->scenes().count(), 0);
    EXPECT_TRUE(thumbnails().isEmpty());
    EXPECT_EQ(working(), fresh);
    EXPECT_FALSE(model->isModified());
    EXPECT_TRUE(model->path().isEmpty());
    EXPECT_EQ(form->statusPanel(0), "0 Scenes");
    EXPECT_EQ(form->statusPanel(1), "0 Musics");
    EXPECT_EQ(form->statusPanel(2), "No Splash Screen, Color Mode Background");

    // Yes saves first (asking for a name), then starts anew.
    addScenes(1);
    const QString target = dirs.path("first.sca");
    // Two answers queued in order: Yes to the question, then a file name for the save dialog that
    // the unnamed project opens.
    prompts().answerConfirmSave(Prompts::Yes);
    prompts().answerSave(target);
    form->newProject();
    EXPECT_TRUE(readFile(target).size() > 0);
    EXPECT_EQ(form->scenes().count(), 0);
    EXPECT_TRUE(model->path().isEmpty());
    // allAnswered shows that both queued answers were used, so the save dialog did appear.
    EXPECT_TRUE(prompts().allAnswered());
}

TEST_F(ProjectFilesTest, SaveAsAppendsTheExtensionAndReplacesAnExistingFile)
{
    addScenes(1);
    const QString existing = dirs.writeFile("named.sca", "old contents");
    // Answered without the extension; .sca is appended, so the save lands on the existing
    // named.sca and replaces it.
    prompts().answerSave(dirs.root() + "named");
    form->saveProject(); // a new project asks for a name
    ASSERT_EQ(prompts().saveDialogs.size(), 1);
    EXPECT_EQ(prompts().saveDialogs[0].title, "Save Project As...");
    EXPECT_EQ(prompts().saveDialogs[0].filter, "Screensaver Project(*.sca)|*.sca");
    // The save dialog is asked to confirm the overwrite itself.
    EXPECT_TRUE(prompts().saveDialogs[0].confirmOverwrite);
    EXPECT_EQ(model->path(), existing);
    // The saved file deciphers to the working project byte for byte.
    EXPECT_EQ(decipher(readFile(existing)), working());
    EXPECT_FALSE(model->isModified());

    // The extension is compared letter for letter.
    prompts().answerSave(dirs.root() + "upper.SCA");
    form->saveProjectAs();
    EXPECT_EQ(model->path(), dirs.root() + "upper.SCA.sca");

    // Save with a name asks nothing; Save As cancelled changes nothing.
    form->saveProject();
    // An empty answer stands for a cancelled dialog.
    prompts().answerSave(QString());
    form->saveProjectAs();
    // Three save dialogs: the first Save, the Save As to upper.SCA, and the cancelled one. The
    // plain Save between them asked nothing.
    EXPECT_EQ(prompts().saveDialogs.size(), 3);
    EXPECT_EQ(model->path(), dirs.root() + "upper.SCA.sca");
}

TEST_F(ProjectFilesTest, SavedAndReopenedGivesTheSameWorkingProject)
{
    addScenes(3);
    // Values in other sections must also survive the round trip.
    store().writeInteger(section::Pictures, "File1SceneDuration", 125);
    store().writeString(section::Music, key::MusicCount, "2");
    const QByteArray before = working();
    const QString path = dirs.path("round.sca");
    prompts().answerSave(path);
    form->saveProject();
    const QByteArray saved = working();
    EXPECT_EQ(saved, before) << "a project whose readme was never written names no readme file";
    // The file is exactly encipher() of the working bytes, with nothing added.
    EXPECT_EQ(readFile(path), encipher(saved));

    const QString readmeBefore = model->readmeTextFile();
    form->newProject();
    prompts().answerOpen({path});
    form->openProject();
    ASSERT_EQ(prompts().openDialogs.size(), 2); // the pictures', then the project's
    EXPECT_EQ(prompts().openDialogs[1].title, "Open Screensaver Project");
    EXPECT_EQ(prompts().openDialogs[1].filter, "Screensaver Project(*.sca)|*.sca");
    // Only one project file can be chosen.
    EXPECT_FALSE(prompts().openDialogs[1].multiSelect);
    EXPECT_EQ(working(), saved);
    EXPECT_EQ(form->scenes().count(), 3);
    EXPECT_EQ(model->path(), path);
    EXPECT_EQ(model->readmeTextFile(), readmeBefore);
    // A freshly opened project is clean.
    EXPECT_FALSE(model->isModified());
    EXPECT_EQ(form->statusPanel(0), "3 Scenes");
    EXPECT_EQ(form->statusPanel(1), "2 Musics");
    EXPECT_TRUE(prompts().boxes.isEmpty());
}

TEST_F(ProjectFilesTest, OpenWithThePromptsThreeAnswers)
{
    const QString project = savedProject();
    const QString other = dirs.path("other.sca");
    QFile::copy(project, other);

    // For each answer to the save question: whether the other project opens, and whether the first
    // was saved before.
    const struct {
        Prompts::Button answer;
        bool opens;
        bool savedFirst;
    } cases[] = {
        {Prompts::Cancel, false, false}, {Prompts::No, true, false}, {Prompts::Yes, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.answer));
        // Back on the first project with a change of three scenes.
        form->openProjectByPath(project, false);
        add({picture("extra.bmp")});
        ASSERT_EQ(form->scenes().count(), 3);
        prompts().clear();
        prompts().answerConfirmSave(c.answer);
        // An open-file answer is queued only when the open dialog is expected; Cancel stops before
        // it.
        if (c.opens)
            prompts().answerOpen({other});
        form->openProject();
        EXPECT_EQ(prompts().openDialogs.size(), c.opens ? 1 : 0);
        EXPECT_EQ(model->path(), c.opens ? other : project);
        EXPECT_EQ(form->scenes().count(), c.opens ? 2 : 3);
        // Only Cancel leaves the window modified; an opened project is clean.
        EXPECT_EQ(model->isModified(), !c.opens);
        // Yes wrote the three scenes into the first project.
        const QByteArray text = decipher(readFile(project));
        EXPECT_TRUE(text.contains(c.savedFirst ? "ImageCount=3" : "ImageCount=2"));
        // Restore the first project for the next case.
        if (c.savedFirst) {
            form->openProjectByPath(project, false);
            // Index 2 is extra.bmp, the third scene; deleting it and saving returns the file to
            // ImageCount=2.
            form->listView()->setSelectedIndex(2);
            form->deleteSelectedImage();
            form->saveProject();
        }
    }
}

TEST_F(ProjectFilesTest, AnotherStartOpensWithThePrompt)
{
    const QString project = savedProject();
    form->newProject();
    add({picture("x.bmp")});
    // With true the save question comes first, and Cancel keeps the single unsaved scene and the
    // empty path.
    prompts().answerConfirmSave(Prompts::Cancel);
    form->openProjectByPath(project, true);
    EXPECT_EQ(form->scenes().count(), 1);
    EXPECT_TRUE(model->path().isEmpty());

    prompts().answerConfirmSave(Prompts::No);
    form->openProjectByPath(project, true);
    EXPECT_EQ(form->scenes().count(), 2);
    EXPECT_EQ(model->path(), project);
    // The saved splash path makes the third panel read One Splash Screen.
    EXPECT_EQ(form->statusPanel(2), "One Splash Screen, Color Mode Background");
}

TEST_F(ProjectFilesTest, TheCommandLineProjectOpensAtTheFirstActivation)
{
    const QString project = savedProject();
    form.reset();
    model = std::make_unique<Project>();
    // The second constructor argument names a project, which is opened at the first activated()
    // and not during construction.
    form = std::make_unique<MainWindow>(*model, project);
    EXPECT_EQ(form->scenes().count(), 0);
    form->activated();
    EXPECT_EQ(form->scenes().count(), 2);
    EXPECT_EQ(model->path(), project);
    // No question was asked, because the new window's project was clean.
    EXPECT_TRUE(prompts().confirmTexts.isEmpty());
    // Later activations do not open it again.
    form->newProject();
    form->activated();
    EXPECT_EQ(form->scenes().count(), 0);
}

TEST_F(ProjectFilesTest, MissingAndUndecodablePicturesKeepTheirPlaces)
{
    addScenes(4);
    const QStringList files = paths();
    const QString project = dirs.path("p.sca");
    prompts().answerSave(project);
    form->saveProject();
    // Scene 1's file is deleted, and scene 2's file is overwritten with bytes that are not an
    // image.
    QFile::remove(files[1]);
    dirs.writeFile("pics/s2.bmp", "broken");
    prompts().clear();

    form->openProjectByPath(project, true);

    // Paths keep their order, failed pictures included.
    EXPECT_EQ(paths(), files);
    EXPECT_EQ(thumbnails().size(), 4);
    EXPECT_EQ(thumbnails()[1], fileNotFoundThumbnail());
    // The picture that is there but cannot be decoded says so, not "File not found".
    EXPECT_EQ(thumbnails()[2], cannotOpenThumbnail());
    EXPECT_NE(cannotOpenThumbnail(), fileNotFoundThumbnail());
    EXPECT_EQ(thumbnails()[3], loadThumbnail(files[3]));
    // Two messages in this order: first the undecodable file by name, then one summary for the
    // missing pictures.
    EXPECT_EQ(prompts().texts(),
              (QStringList{gf::scenetext::cannotOpen(files[2]), gf::scenetext::missingPictures()}));
    EXPECT_EQ(form->statusPanel(0), "4 Scenes");
}

TEST_F(ProjectFilesTest, WrongExtensionOrUnreadableFileKeepsTheCurrentProject)
{
    addScenes(2);
    const QByteArray before = working();
    const QString txt = dirs.writeFile("notes.txt", "hello");
    // UPPER.SCA holds a valid enciphered project, but the extension is checked letter for letter,
    // so it is refused just like the .txt file.
    const QString upper = dirs.writeFile("UPPER.SCA", encipher(fresh));
    for (const QString& path : {txt, upper}) {
        prompts().clear();
        form->openProjectByPath(path, false);
        EXPECT_EQ(prompts().texts(), QStringList{"Wrong screen saver project file!"});
    }
    EXPECT_EQ(form->scenes().count(), 2);
    EXPECT_EQ(working(), before);

    // A project that cannot be read is reported with its name; nothing changes either.
    prompts().clear();
    const QString gone = dirs.root() + "gone.sca";
    // A path that does not exist gives a Critical box naming it, and the modified project stays.
    form->openProjectByPath(gone, false);
    ASSERT_EQ(prompts().boxes.size(), 1);
    EXPECT_EQ(prompts().boxes[0].kind, Prompts::Kind::Critical);
    EXPECT_TRUE(prompts().boxes[0].text.contains(gone));
    EXPECT_EQ(form->scenes().count(), 2);
    EXPECT_EQ(working(), before);
    EXPECT_TRUE(model->isModified());

    // An empty path does nothing.
    prompts().clear();
    form->openProjectByPath(QString(), false);
    EXPECT_TRUE(prompts().boxes.isEmpty());
}

TEST_F(ProjectFilesTest, AFailedSaveKeepsTheOldProjectFileWhole)
{
    const QString project = savedProject();
    const QByteArray old = readFile(project);
    add({picture("more.bmp")});

    // Save As to a place below a file: nothing can be written there, whatever our rights.
    // The command's error reaches the user in an error box, and the window goes on.
    const QString blocker = dirs.writeFile("blocker", "a file, not a folder");
    prompts().clear();
    prompts().answerSave(blocker + "/new.sca");
    // Triggered as the menu action, so the failure goes through the command's error box instead of
    // reaching the test.
    trigger("SaveScreenSaverProjectAs1");
    ASSERT_EQ(prompts().boxes.size(), 1);
    EXPECT_EQ(prompts().boxes[0].kind, Prompts::Kind::Critical);
    EXPECT_TRUE(prompts().boxes[0].text.startsWith("Cannot create file " + blocker + "/new.sca"))
        << prompts().boxes[0].text.toStdString();
    // The old file's bytes and the project path are untouched, and the changes remain marked.
    EXPECT_EQ(readFile(project), old);
    EXPECT_EQ(model->path(), project);
    EXPECT_TRUE(model->isModified());

    // Closing the window with a save that fails (the project file's place is a folder now)
    // shows the error and keeps the window and the changes.
    QFile::remove(project);
    // The project path becomes a non-empty folder, so no file can take its place.
    ASSERT_TRUE(QDir().mkpath(project + "/in-the-way"));
    prompts().clear();
    prompts().answerConfirmSave(Prompts::Yes);
    // A close event sent directly; a failed save after Yes must leave it unaccepted.
    QCloseEvent close;
    QCoreApplication::sendEvent(form.get(), &close);
    EXPECT_FALSE(close.isAccepted());
    ASSERT_EQ(prompts().boxes.size(), 1);
    EXPECT_EQ(prompts().boxes[0].kind, Prompts::Kind::Critical);
    EXPECT_EQ(form->scenes().count(), 3);
    EXPECT_TRUE(model->isModified());
}

TEST_F(ProjectFilesTest, SavingIntoAReadOnlyFolderKeepsTheOldFile)
{
    const QString project = savedProject();
    const QByteArray old = readFile(project);
    add({picture("more.bmp")});
    const QString folder = dirs.root();
    // As root, folder permissions stop no write: the save runs as another user.
    gf::test::handToOtherUser(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    const gf::test::ChildReport save = gf::test::runAsOtherUser([&](QByteArray& text) {
        try {
            form->saveProject();
        } catch (const Error& e) {
            text = e.text().toUtf8();
            // Code 0 means the save threw and left the project modified, 2 means it threw but
            // cleared the flag, and 1 means it did not throw.
            return model->isModified() ? 0 : 2;
        }
        return 1;
    });
    // Write permission is restored before the checks so that the folder can be written again
    // afterwards.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(save.code, 0) << save.text.toStdString();
    EXPECT_TRUE(save.text.startsWith("Cannot create file " + project.toUtf8() + ": "))
        << save.text.toStdString();
    EXPECT_EQ(readFile(project), old);
}

TEST_F(ProjectFilesTest, AProjectAnnouncingTooManyScenesIsRefusedAndChangesNothing)
{
    addScenes(2);
    const QByteArray before = working();
    // Counts over the bound, up to 2147483647, are each refused with a Critical box naming the
    // file and the count. Refusing 100001 puts the bound at 100000 or less.
    for (const char* count : {"2000000000", "2147483647", "100001"}) {
        const QByteArray plain = "[Picture]\r\nImageCount=" + QByteArray(count) + "\r\n";
        const QString crafted = dirs.writeFile("crafted.sca", encipher(plain));
        prompts().clear();
        form->openProjectByPath(crafted, false);
        ASSERT_EQ(prompts().boxes.size(), 1) << count;
        EXPECT_EQ(prompts().boxes[0].kind, Prompts::Kind::Critical);
        EXPECT_TRUE(prompts().boxes[0].text.contains(crafted));
        EXPECT_TRUE(prompts().boxes[0].text.contains(count))
            << prompts().boxes[0].text.toStdString();
        EXPECT_EQ(form->scenes().count(), 2);
        EXPECT_EQ(working(), before);
        EXPECT_NE(model->path(), crafted);
    }

    // Counts of nothing open as an empty project.
    for (const char* count : {"0", "-1", "-2147483648", "2147483648"}) {
        const QByteArray plain = "[Picture]\r\nImageCount=" + QByteArray(count) + "\r\n";
        const QString empty = dirs.writeFile("empty.sca", encipher(plain));
        prompts().clear();
        form->openProjectByPath(empty, false);
        EXPECT_TRUE(prompts().boxes.isEmpty()) << count;
        EXPECT_EQ(form->scenes().count(), 0) << count;
        EXPECT_EQ(model->path(), empty);
    }

    // Whatever else reads the count stops at the shared bound.
    store().writeString(section::Picture, key::ImageCount, "2000000000");
    // A count of two billion in the working store yields exactly kMaxEntries stored paths.
    EXPECT_EQ(form->scenes().storedPaths().size(), kMaxEntries);
}

TEST_F(ProjectFilesTest, AFullDiskWhileSavingKeepsTheOldFileAndLeavesNothingBehind)
{
    // Works for any user, root included: a file-size limit fails the write as a full disk does.
    const QString project = savedProject();
    const QByteArray old = readFile(project);
    add({picture("more.bmp")});
    // Lists hidden files too, so any file the failed save leaves behind would show.
    const QStringList before = QDir(dirs.root()).entryList(QDir::Files | QDir::Hidden);
    {
        // The limit equals the old file's size, while the new content with a third scene is
        // larger, so the write fails.
        gf::test::FileSizeLimit limit(old.size());
        prompts().clear();
        trigger("SaveCurrentScreenSaverProject1"); // the same path: overwriting in place would show
    }
    ASSERT_EQ(prompts().boxes.size(), 1);
    EXPECT_EQ(prompts().boxes[0].kind, Prompts::Kind::Critical);
    EXPECT_TRUE(prompts().boxes[0].text.contains(project)) << prompts().boxes[0].text.toStdString();
    EXPECT_EQ(readFile(project), old);
    // The same files as before: nothing is left behind.
    EXPECT_EQ(QDir(dirs.root()).entryList(QDir::Files | QDir::Hidden), before);
    EXPECT_TRUE(model->isModified());
    EXPECT_EQ(form->scenes().count(), 3);

    // With room again the same command saves.
    prompts().clear();
    // The limit ended with its scope, so the same command now succeeds.
    trigger("SaveCurrentScreenSaverProject1");
    EXPECT_TRUE(prompts().boxes.isEmpty());
    EXPECT_FALSE(model->isModified());
    EXPECT_NE(readFile(project), old);
}
