// The screen-saver preview: a bare player in the working folder, started with " \s".
#include "app/mainwindow.h"
#include "output/stubfile.h"
#include "project/project.h"
#include "project/scenelist.h"
#include "project/workingfiles.h"
#include "tests/support/recordingshell.h"
#include "tests/support/scriptedprompts.h"
#include "tests/support/testfolders.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>

namespace gf::test
{
namespace
{

class PreviewScreenSaverTest : public FoldersTest
{
protected:
    const QByteArray playerImage = QByteArray("\x7f"
                                              "ELF-stand-in-player-image ") +
                                   QByteArray(300, 'P');

    void SetUp() override
    {
        dirs.writeFile(QStringLiteral("program/SS.dat"), packStub(playerImage));
    }
    QString media(const QString& name, const QByteArray& bytes) const
    {
        return dirs.writeFile(QStringLiteral("media/") + name, bytes);
    }

    // The starts of the preview player (the window's start-up may start desktop tools too).
    static QList<QStringList> previewStarts(const RecordingShell& shell)
    {
        QList<QStringList> starts;
        for (const auto& s : shell.started) {
            if (s.first == previewScreenSaverFile())
                starts.append(s.second);
        }
        return starts;
    }
};

TEST_F(PreviewScreenSaverTest, FewerThanTwoScenesAreRefused)
{
    RecordingShell shell;
    Project project;
    MainWindow form(project);
    for (int scenes : {0, 1}) {
        scriptedPrompts().clear();
        project.scenes().clearLoaded();
        for (int i = 0; i < scenes; ++i)
            project.scenes().appendLoaded(media("a.jpg", "x"), QImage());
        scriptedPrompts().answerMessage(Prompts::Ok);
        form.actions().previewScreenSaver->trigger();
        ASSERT_EQ(scriptedPrompts().boxes.size(), 1);
        EXPECT_EQ(scriptedPrompts().boxes[0].kind, Prompts::Kind::Information);
        EXPECT_EQ(scriptedPrompts().boxes[0].text, "Please add at least 2 images in the list!");
        EXPECT_EQ(scriptedPrompts().boxes[0].buttons, Prompts::Ok);
    }
    EXPECT_TRUE(previewStarts(shell).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(previewScreenSaverFile()));
}

TEST_F(PreviewScreenSaverTest, TwoScenesWriteTheBarePlayerAndStartItWithBackslashS)
{
    RecordingShell shell;
    Project project;
    MainWindow form(project);
    dirs.writeFile("working/previewscreensaver.scr", "the preview before");
    project.scenes().appendLoaded(media("a.jpg", "x"), QImage());
    project.scenes().appendLoaded(media("b.jpg", "y"), QImage());
    form.actions().previewScreenSaver->trigger();
    EXPECT_TRUE(scriptedPrompts().boxes.isEmpty());
    const QByteArray bytes = readFile(previewScreenSaverFile());
    EXPECT_EQ(bytes, playerImage + QByteArray(4, '\0'));
    EXPECT_EQ(previewStarts(shell), QList<QStringList>{QStringList{"\\s"}});
}

} // namespace
} // namespace gf::test
