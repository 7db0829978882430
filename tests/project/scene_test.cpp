/*
 * Tests that a Scene read from an IniStore file gives a new scene's values for keys that are
 * missing or hold no number, and that writing a scene stores the same keys, in the same order, as
 * writeNewSceneKeys does for a new one. Both writes read back equal, which ties the struct's
 * defaults to the built-in values of the key writer. A last test fixes how gtest prints a Scene:
 * each setting by its key name.
 */
#include "project/inistore.h"
#include "project/projectkeys.h"
#include "project/scene.h"
#include "project/scenekeys.h"
#include "tests/support/testfolders.h"

#include <gtest/gtest.h>

using namespace gf;
using namespace gf::ini;
using gf::test::readFile;

using SceneTest = gf::test::FoldersTest;

TEST_F(SceneTest, MissingKeysReadAsANewScenesValues)
{
    IniStore store(dirs.path("w.ini"));
    // The store only has a path; its file is never written, so every key of set 4 is missing and
    // each field falls back to its default.
    const Scene s = Scene::read(store, 4);
    EXPECT_EQ(s, Scene());
    EXPECT_EQ(s.size, 3);
    EXPECT_EQ(s.duration, 3);
    EXPECT_TRUE(s.showCaption);
    EXPECT_EQ(s.captionFontName, "Arial");
    EXPECT_EQ(s.fontColor, 0xffffff);
    EXPECT_EQ(s.transitionMode, -1);
    EXPECT_EQ(s.transitionStep, 2);

    // The typed defaults are the built-in values a new scene is written with.
    IniStore fresh(dirs.path("new.ini"));
    // An empty path is written for the picture, which matches the empty path of a default Scene,
    // so the whole struct must compare equal.
    writeNewSceneKeys(fresh, 0, QString());
    EXPECT_EQ(Scene::read(fresh, 0), Scene());
}

TEST_F(SceneTest, WritingWritesEveryKeyInTheNewScenesOrderAndReadsBack)
{
    Scene s;
    s.path = "/p/ä b.jpg";
    s.size = 2;
    s.duration = 12;
    s.sound = "/s/c.wav";
    s.showCaption = false;
    s.caption = "Harbour, at dusk";
    s.captionFontSize = 30;
    s.fontColor = 0x0000ff;
    s.bold = true;
    s.strikeOut = true;
    s.captionPosition = 5;
    s.captionX = 40;
    s.transitionMode = 77;
    s.transitionStep = 9;

    IniStore a(dirs.path("a.ini"));
    s.write(a, 3);
    EXPECT_EQ(Scene::read(a, 3), s);
    // Set 2 was never written and reads as defaults, so the values written under index 3 belong to
    // that index alone.
    EXPECT_NE(Scene::read(a, 2), s);

    // Same keys, same order as a new scene's key set.
    IniStore b(dirs.path("b.ini"));
    writeNewSceneKeys(b, 3, s.path);
    // The key lists are compared whole, order included, so a key written in another place or left
    // out shows here.
    EXPECT_EQ(a.keys(section::Pictures), b.keys(section::Pictures));
    // Flags are written as "1"; the colour 0x0000ff is written as decimal 255, not as hex.
    EXPECT_EQ(a.readString(section::Pictures, "File3FfsBold"), "1");
    EXPECT_EQ(a.readString(section::Pictures, "File3FontColor"), "255");
}

TEST_F(SceneTest, ValuesThatAreNoNumbersReadAsDefaults)
{
    // "abc" and an empty value are no numbers, so both read as the default 3; "0" is a number and
    // turns the flag off.
    const QString path = dirs.writeFile(
        "w.ini", "[Pictures]\r\nFile0SceneDuration=abc\r\nFile0ShowCaption=0\r\nFile0Size=\r\n");
    IniStore store(path);
    const Scene s = Scene::read(store, 0);
    EXPECT_EQ(s.duration, 3);
    EXPECT_EQ(s.size, 3);
    EXPECT_FALSE(s.showCaption);
}

// The printed text lists every setting by its key name in the key order, so a failing comparison
// of two Scenes shows which setting differs.
TEST(ScenePrinting, AFailureShowsTheSettingsByNameNotAByteDump)
{
    Scene s;
    s.path = "/p/a.jpg";
    s.caption = "Harbour";
    s.transitionMode = 77;
    EXPECT_EQ(
        testing::PrintToString(s),
        "{Path=\"/p/a.jpg\" Size=3 SceneDuration=3 Sound=\"\" ShowCaption=1 "
        "CaptionShadow=1 Caption=\"Harbour\" CaptionFontName=\"Arial\" CaptionFontSize=12 "
        "FontColor=16777215 FfsBold=0 FfsItalic=0 FfsUnderline=0 FfsStrikeOut=0 "
        "CaptionPosition=0 CaptionX=10 CaptionY=10 TransitionMode=77 TransitionStep=2 Motion=0 "
        "MotionAmount=15 Backdrop=0 CaptionOutline=0 CaptionBand=0}");
}
