#include "platform/error.h"
#include "project/inistore.h"
#include "project/projectkeys.h"
#include "project/scenekeys.h"
#include "project/workingfiles.h"
#include "project/workingproject.h"
#include "tests/support/testfolders.h"

#include <gtest/gtest.h>

using namespace gf;
using namespace gf::ini;
using gf::test::readFile;

class SceneKeysTest : public gf::test::FoldersTest
{
};

TEST_F(SceneKeysTest, FreshWorkingProjectHoldsOnlyTheFourTransitionKeys)
{
    QString path = workingProjectFile();
    dirs.writeFile("working/globalscreensaverini.ini", "[Picture]\r\nImageCount=9\r\n");
    IniStore before(path);
    EXPECT_EQ(before.readInteger(section::Picture, key::ImageCount, 0), 9);
    createFreshWorkingProject(path);
    EXPECT_EQ(readFile(path), QByteArray("[Transition]\r\n119=0\r\n120=0\r\n121=0\r\n122=0\r\n"));
    EXPECT_EQ(before.readInteger(section::Picture, key::ImageCount, 0), 0);
}

TEST_F(SceneKeysTest, FreshWorkingProjectThatCannotBeWrittenThrows)
{
    // The "folder" is a file, so nothing can be written below it, whatever our rights.
    const QString blocker = dirs.writeFile("blocker", "not a folder");
    EXPECT_THROW(createFreshWorkingProject(blocker + "/globalscreensaverini.ini"), Error);
}

TEST_F(SceneKeysTest, NewSceneTakesDefaultsOrBuiltIns)
{
    IniStore s(dirs.path("w.ini"));
    s.writeInteger(section::PicturesDefault, "DefaultSceneDuration", 7);
    s.writeString(section::PicturesDefault, "DefaultCaptionFontName", "DejaVu Sans");
    writeNewSceneKeys(s, 0, "/p/a.jpg");
    EXPECT_EQ(s.keys(section::Pictures).size(), 19);
    EXPECT_EQ(s.keys(section::Pictures).first(), "File0");
    EXPECT_EQ(s.readString(section::Pictures, "File0"), "/p/a.jpg");
    EXPECT_EQ(s.readInteger(section::Pictures, "File0SceneDuration", 0), 7);
    EXPECT_EQ(s.readString(section::Pictures, "File0CaptionFontName"), "DejaVu Sans");
    EXPECT_EQ(s.readInteger(section::Pictures, "File0Size", 0), 3);
    EXPECT_EQ(s.readInteger(section::Pictures, "File0TransitionMode", 0), -1);
    EXPECT_EQ(s.readInteger(section::Pictures, "File0TransitionStep", 0), 2);
    EXPECT_EQ(s.readInteger(section::Pictures, "File0CaptionPosition", 9), 0);
    EXPECT_EQ(s.readString(section::Pictures, "File0FontColor"), "16777215");
}

TEST_F(SceneKeysTest, CopyFillsMissingKeysWithCopyDefaultsAndDeleteRemovesAll)
{
    IniStore s(dirs.path("w.ini"));
    s.writeString(section::Pictures, "File2", "/p/c.jpg");
    s.writeString(section::Pictures, "File2CaptionShadow", "0");
    s.writeString(section::Pictures, "File2Size", "abc"); // letters read as the default
    copySceneKeys(s, QStringLiteral("2"), QStringLiteral("temp"));
    EXPECT_EQ(s.readString(section::Pictures, "Filetemp"), "/p/c.jpg");
    EXPECT_FALSE(s.readBool(section::Pictures, "FiletempCaptionShadow", true));
    EXPECT_EQ(s.readInteger(section::Pictures, "FiletempSize", 0), 3);
    EXPECT_EQ(s.readInteger(section::Pictures, "FiletempCaptionPosition", 0), 2);
    EXPECT_EQ(s.readInteger(section::Pictures, "FiletempTransitionMode", 0), 1);
    EXPECT_EQ(s.readInteger(section::Pictures, "FiletempTransitionStep", 0), 4);
    deleteSceneKeys(s, QStringLiteral("temp"));
    deleteSceneKeys(s, 2);
    EXPECT_TRUE(s.keys(section::Pictures).isEmpty());
}

TEST_F(SceneKeysTest, ReadmeTextFileIsTheSmallestFreeNumber)
{
    EXPECT_TRUE(chooseReadmeTextFile().endsWith("/program/1.txt"));
    dirs.writeFile("program/1.txt", "x");
    dirs.writeFile("program/3.txt", "x");
    EXPECT_TRUE(chooseReadmeTextFile().endsWith("/program/2.txt"));
}
