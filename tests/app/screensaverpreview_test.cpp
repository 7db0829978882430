// The screen-saver preview: a bare player in the working folder, started with " \s".
#include "app/mainwindow.h"
#include "output/stubfile.h"
#include "project/inistore.h"
#include "project/project.h"
#include "project/scenelist.h"
#include "project/workingfiles.h"
#include "tests/support/recordingshell.h"
#include "tests/support/scriptedprompts.h"
#include "tests/support/testfolders.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QImage>

namespace gf::test
{
namespace
{

class PreviewScreenSaverTest : public FoldersTest
{
protected:
    // Bytes packed into SS.dat in SetUp; the written preview is later compared with exactly these
    // bytes, so both their content and their length matter.
    const QByteArray playerImage = QByteArray("\x7f"
                                              "ELF-stand-in-player-image ") +
                                   QByteArray(300, 'P');

    void SetUp() override
    {
        // Runs before each test. SS.dat is the only place playerImage is written, so whatever the
        // preview holds of these bytes came from this packed file.
        dirs.writeFile(QStringLiteral("program/SS.dat"), packStub(playerImage));
    }
    QString media(const QString& name, const QByteArray& bytes) const
    {
        // Writes raw bytes under media/ and returns the resulting path; the bytes need not decode,
        // which the refusal and no-picture tests rely on.
        return dirs.writeFile(QStringLiteral("media/") + name, bytes);
    }

    // A picture the player can decode.
    QString goodPicture(const QString& name) const
    {
        // A small 8×6 image of one colour saved as BMP, so the player can decode it. The path
        // comes from dirs.path because QImage::save writes the file itself.
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(Qt::darkMagenta);
        const QString path = dirs.path(QStringLiteral("media/") + name);
        image.save(path, "BMP");
        return path;
    }

    // The starts of the preview player (the window's start-up may start desktop tools too).
    static QList<QStringList> previewStarts(const RecordingShell& shell)
    {
        // Gathers argument lists from both shell.started and shell.watched, so a test sees preview
        // starts however the window launches them, and ignores every other program.
        QList<QStringList> starts;
        for (const auto& s : shell.started) {
            if (s.first == previewScreenSaverFile())
                starts.append(s.second);
        }
        for (const auto& w : shell.watched) {
            if (w.program == previewScreenSaverFile())
                starts.append(w.arguments);
        }
        return starts;
    }
};

TEST_F(PreviewScreenSaverTest, FewerThanTwoScenesAreRefused)
{
    RecordingShell shell;
    Project project;
    MainWindow form(project);
    // Both counts run on the same window; each round clears the prompts and loaded scenes so the
    // single-box assertion counts only that round's message.
    for (int scenes : {0, 1}) {
        scriptedPrompts().clear();
        project.scenes().clearLoaded();
        for (int i = 0; i < scenes; ++i)
            project.scenes().appendLoaded(media("a.jpg", "x"), QImage());
        // Queues the Ok answer so the information box returns without user input.
        scriptedPrompts().answerMessage(Prompts::Ok);
        form.actions().previewScreenSaver->trigger();
        ASSERT_EQ(scriptedPrompts().boxes.size(), 1);
        EXPECT_EQ(scriptedPrompts().boxes[0].kind, Prompts::Kind::Information);
        EXPECT_EQ(scriptedPrompts().boxes[0].text, "Please add at least 2 images in the list!");
        EXPECT_EQ(scriptedPrompts().boxes[0].buttons, Prompts::Ok);
    }
    // After both rounds, no preview may have started and no preview file may have been written.
    EXPECT_TRUE(previewStarts(shell).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(previewScreenSaverFile()));
}

TEST_F(PreviewScreenSaverTest, TwoScenesWriteTheBarePlayerAndStartItWithBackslashS)
{
    RecordingShell shell;
    Project project;
    MainWindow form(project);
    // A stale preview file exists beforehand, so the byte check below also shows that the action
    // overwrites it.
    dirs.writeFile("working/previewscreensaver.scr", "the preview before");
    project.scenes().append(goodPicture("a.bmp"), QImage());
    project.scenes().append(goodPicture("b.bmp"), QImage());
    project.scenes().writeCount();
    form.actions().previewScreenSaver->trigger();
    EXPECT_TRUE(scriptedPrompts().boxes.isEmpty())
        << scriptedPrompts().texts().join("|").toStdString();
    const QByteArray bytes = readFile(previewScreenSaverFile());
    // The player bytes come back unchanged, followed by four zero bytes.
    EXPECT_EQ(bytes, playerImage + QByteArray(4, '\0'));
    // Exactly one preview start, with the single argument \s (the backslash is escaped in the
    // literal).
    EXPECT_EQ(previewStarts(shell), QList<QStringList>{QStringList{"\\s"}});
}

// Beside the bare player the preview leaves the project as a build would carry it: captions
// filled, caption fonts named by their files, for the player to draw as the built one does.
TEST_F(PreviewScreenSaverTest, ThePreviewShowsTheProjectAsABuildCarriesIt)
{
    RecordingShell shell;
    Project project;
    MainWindow form(project);
    project.scenes().append(goodPicture("harbour.bmp"), QImage());
    project.scenes().append(goodPicture("quay.bmp"), QImage());
    project.scenes().writeCount();
    IniStore& store = project.store();
    // Worked example: File1 is the second scene, quay.bmp, so {filename} becomes "quay", {scene}
    // becomes 2 and {count} becomes 2, giving "quay 2/2" in the preview's copy.
    store.writeString(QStringLiteral("Pictures"), QStringLiteral("File1Caption"),
                      QStringLiteral("{filename} {scene}/{count}"));
    store.writeString(QStringLiteral("Pictures"), QStringLiteral("File1CaptionFontName"),
                      QStringLiteral("DejaVu Sans"));
    form.actions().previewScreenSaver->trigger();
    EXPECT_TRUE(scriptedPrompts().boxes.isEmpty())
        << scriptedPrompts().texts().join("|").toStdString();
    // The preview's project is read as its own store; it must hold one font entry whose family is
    // the requested name and whose Font1 value names an existing file.
    const IniStore shown(previewProjectFile());
    EXPECT_EQ(shown.readString(QStringLiteral("Pictures"), QStringLiteral("File1Caption")),
              QStringLiteral("quay 2/2"));
    EXPECT_EQ(shown.readInteger(QStringLiteral("Fonts"), QStringLiteral("FontCount"), 0), 1);
    EXPECT_EQ(shown.readString(QStringLiteral("Fonts"), QStringLiteral("Font1Family")),
              QStringLiteral("DejaVu Sans"));
    EXPECT_TRUE(
        QFileInfo(shown.readString(QStringLiteral("Fonts"), QStringLiteral("Font1"))).isFile());
    // The working project keeps its fields and names no fonts.
    EXPECT_EQ(store.readString(QStringLiteral("Pictures"), QStringLiteral("File1Caption")),
              QStringLiteral("{filename} {scene}/{count}"));
    // The working store still holds the template and has no Fonts section, so filling happens only
    // in the preview's copy.
    EXPECT_FALSE(store.sectionExists(QStringLiteral("Fonts")));
}

TEST_F(PreviewScreenSaverTest, OnePreviewAtATime)
{
    RecordingShell shell;
    Project project;
    MainWindow form(project);
    project.scenes().append(goodPicture("a.bmp"), QImage());
    project.scenes().append(goodPicture("b.bmp"), QImage());
    project.scenes().writeCount();
    form.actions().previewScreenSaver->trigger();
    // The preview runs as a watched start, which is how the window learns when it ends.
    ASSERT_EQ(shell.watched.size(), 1);
    EXPECT_TRUE(form.previewRunning());
    // A second Preview while the player runs starts nothing and rewrites nothing.
    dirs.writeFile("working/previewscreensaver.scr", "the running player");
    form.actions().previewScreenSaver->trigger();
    EXPECT_EQ(shell.watched.size(), 1);
    EXPECT_EQ(readFile(previewScreenSaverFile()), "the running player");
    EXPECT_TRUE(scriptedPrompts().boxes.isEmpty());
    // Once it has ended, Preview starts one again.
    shell.finishWatched(0, 0);
    EXPECT_FALSE(form.previewRunning());
    form.actions().previewScreenSaver->trigger();
    EXPECT_EQ(shell.watched.size(), 2);
    EXPECT_TRUE(scriptedPrompts().boxes.isEmpty());
}

TEST_F(PreviewScreenSaverTest, NoPictureThatCanBeShownGivesThePlayersReasonAndStartsNothing)
{
    RecordingShell shell;
    Project project;
    MainWindow form(project);
    // One file that exists but does not decode and one path that was never written; neither can be
    // shown, so nothing may start.
    const QString a = media("a.jpg", "not a jpeg");
    project.scenes().append(a, QImage());
    project.scenes().append(dirs.path("media/gone.bmp"), QImage());
    project.scenes().writeCount();
    form.actions().previewScreenSaver->trigger();
    EXPECT_TRUE(previewStarts(shell).isEmpty());
    ASSERT_EQ(scriptedPrompts().boxes.size(), 1);
    const QString text = scriptedPrompts().boxes[0].text;
    EXPECT_TRUE(text.contains("No picture of this screen saver can be shown."))
        << text.toStdString();
    // The box must name the full path of a, while for the missing picture only its file name is
    // checked.
    EXPECT_TRUE(text.contains(a)) << text.toStdString();
    EXPECT_TRUE(text.contains("gone.bmp")) << text.toStdString();
    EXPECT_FALSE(form.previewRunning());
}

TEST_F(PreviewScreenSaverTest, APlayerThatFailsLaterSaysWhy)
{
    RecordingShell shell;
    Project project;
    MainWindow form(project);
    project.scenes().append(goodPicture("a.bmp"), QImage());
    project.scenes().append(goodPicture("b.bmp"), QImage());
    project.scenes().writeCount();
    form.actions().previewScreenSaver->trigger();
    ASSERT_EQ(shell.watched.size(), 1);
    // The player ends with code 1 and a message with a trailing newline; the box must end with
    // that message without the newline.
    shell.finishWatched(0, 1, "No picture of this screen saver can be shown.\n");
    ASSERT_EQ(scriptedPrompts().boxes.size(), 1);
    EXPECT_TRUE(
        scriptedPrompts().boxes[0].text.endsWith("No picture of this screen saver can be shown."));
    EXPECT_FALSE(form.previewRunning());
}

} // namespace
} // namespace gf::test
