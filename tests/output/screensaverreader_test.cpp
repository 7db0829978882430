// Every player reads the project from the end of its own file with the engine's reader: a
// screen saver the tool built, a damaged one, the bare player.
#include "engine/error.h"
#include "engine/files.h"
#include "engine/screensaverreader.h"
#include "engine/show.h"
#include "project/projectkeys.h"
#include "project/workingfiles.h"
#include "tests/output/buildfixture.h"

#include <gtest/gtest.h>

namespace gf::test
{
namespace
{

using namespace gf::ini;

// Builds a screen saver through the fixture, then reads its project back from the bytes of that
// one file.
class ScreenSaverReaderTest : public BuildFixture
{
protected:
    // Scene 1 has a picture and a sound, and scene 2 has only a picture in a nested folder. The
    // build returns the finished file's bytes, with the name, a non-ASCII author, no banner link
    // and a read-me with mixed line ends.
    QByteArray buildTwoScenes()
    {
        addScene(0, media("pics/beach.jpg", "<beach>"), media("sounds/hello.wav", "<hello>"));
        addScene(1, media("pics/more/sea.bmp", "<sea>"));
        IniStore p = project();
        p.writeString(section::CustomizeSettingDlg, key::ScreensaverName, "Sea Side");
        p.writeString(section::CustomizeSettingDlg, key::Author, QString::fromUtf8("Zoë"));
        p.writeBool(section::CustomizeSettingDlg, key::UsingBannerLink, false);
        dirs.writeFile("program/1.txt", "first line\nsecond line\r\nthird");
        return build(dirs.path("out/Sea.scr"));
    }
};

TEST_F(ScreenSaverReaderTest, FindsEveryPieceAndTheShowsScenes)
{
    const QByteArray scr = buildTwoScenes();
    MemoryFile file(scr.constData(), std::size_t(scr.size()));
    // The name given here is the one every error must carry, as the next test checks.
    ScreenSaverReader project(file, "Sea.scr");

    const ShowSetup setup = project.showSetup();
    ASSERT_EQ(setup.scenes.size(), 2u);
    // buildTwoScenes gives scene 2 no duration itself, so the test expects 3 from the build.
    EXPECT_EQ(setup.scenes[1].duration, 3);
    EXPECT_FALSE(setup.hasSplash);
    EXPECT_FALSE(setup.hasBackground);
    EXPECT_EQ(QByteArray::fromStdString(project.bytes(PieceRole::ScenePicture, 0)),
              real("<beach>"));
    EXPECT_EQ(QByteArray::fromStdString(project.bytes(PieceRole::SceneSound, 0)), real("<hello>"));
    EXPECT_EQ(QByteArray::fromStdString(project.bytes(PieceRole::ScenePicture, 1)), real("<sea>"));
    // A piece the scene lacks reads as an empty string, not an error.
    EXPECT_EQ(project.bytes(PieceRole::SceneSound, 1), "");
    // The label counts scenes from 1 and names the file without its folders.
    EXPECT_EQ(project.pieceLabel(PieceRole::ScenePicture, 1), "the picture of scene 2 (sea.bmp)");
    EXPECT_TRUE(project.musicPieces().empty());

    const SettingsTexts about = project.settingsTexts();
    EXPECT_EQ(about.name, "Sea Side");
    EXPECT_EQ(about.author, "Zo\xc3\xab");
    // No company was written, so this is the value the reader falls back on.
    EXPECT_EQ(about.company, "NONAME COMPANY");
    EXPECT_EQ(about.bannerLink, "");
    // The read-me text with its line ends as written.
    EXPECT_EQ(about.readme, "first line\nsecond line\r\nthird");
}

TEST_F(ScreenSaverReaderTest, ADamagedOrBareFileIsAnErrorNamingIt)
{
    const QByteArray scr = buildTwoScenes();
    const QByteArray bare = playerImage + le32(0);
    // The cases are a file cut 3 bytes short, which breaks its last four bytes, a file cut 30
    // short, and the bare player ending in a zero. A built screen saver ends in 1 there.
    for (const QByteArray& bytes : {scr.left(scr.size() - 3), scr.left(scr.size() - 30), bare}) {
        MemoryFile file(bytes.constData(), std::size_t(bytes.size()));
        try {
            ScreenSaverReader project(file, "Sea.scr");
            // The error may come from the constructor or from requireProject, and either passes.
            project.requireProject();
            ADD_FAILURE() << "no error for " << bytes.size() << " bytes";
        } catch (const EngineError& e) {
            EXPECT_NE(e.text().find("Sea.scr"), std::string::npos) << e.text();
        }
    }
}

} // namespace
} // namespace gf::test
