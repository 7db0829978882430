/*
 * Tests the helpers that write scene key sets into an IniStore file: a fresh working project, the
 * keys of a new scene, copying and deleting a set by its index, and choosing the next readme file.
 * The main test runs the same copy and delete steps twice on two copies of one file, once through
 * copySceneKeys and deleteSceneKeys, which handle a set at once, and once through the keybykey
 * helpers, which go one key at a time. After each step both files must hold the same bytes.
 */
#include "platform/error.h"
#include "project/inistore.h"
#include "project/projectkeys.h"
#include "project/scenekeys.h"
#include "project/workingfiles.h"
#include "project/workingproject.h"
#include "tests/project/keybykey.h"
#include "tests/support/testfolders.h"

#include <gtest/gtest.h>

using namespace gf;
using namespace gf::ini;
using gf::test::readFile;
namespace keybykey = gf::test::keybykey;

class SceneKeysTest : public gf::test::FoldersTest
{
};

TEST_F(SceneKeysTest, FreshWorkingProjectHoldsOnlyTheFourTransitionKeys)
{
    QString path = workingProjectFile();
    dirs.writeFile("working/globalscreensaverini.ini", "[Picture]\r\nImageCount=9\r\n");
    // This store is opened before the file is replaced; after the replacement it reads the default
    // 0 for ImageCount, so the old key is gone for it too.
    IniStore before(path);
    EXPECT_EQ(before.readInteger(section::Picture, key::ImageCount, 0), 9);
    createFreshWorkingProject(path);
    // A fresh file holds only the Transition section, with its four keys at 0 and CRLF line ends.
    EXPECT_EQ(readFile(path), QByteArray("[Transition]\r\n119=0\r\n120=0\r\n121=0\r\n122=0\r\n"));
    EXPECT_EQ(before.readInteger(section::Picture, key::ImageCount, 0), 0);
}

TEST_F(SceneKeysTest, FreshWorkingProjectThatCannotBeWrittenThrows)
{
    // The "folder" is a file, so nothing can be written below it, whatever our rights.
    const QString blocker = dirs.writeFile("blocker", "not a folder");
    // The path goes below a regular file, so the file cannot be created and an Error must be
    // thrown.
    EXPECT_THROW(createFreshWorkingProject(blocker + "/globalscreensaverini.ini"), Error);
}

TEST_F(SceneKeysTest, NewSceneTakesDefaultsOrBuiltIns)
{
    IniStore s(dirs.path("w.ini"));
    // Values in PicturesDefault replace the built-ins for a new scene; keys without such a default
    // get the built-in value.
    s.writeInteger(section::PicturesDefault, "DefaultSceneDuration", 7);
    s.writeString(section::PicturesDefault, "DefaultCaptionFontName", "DejaVu Sans");
    writeNewSceneKeys(s, 0, "/p/a.jpg");
    // A new scene writes 24 keys, beginning with the bare key "File0" that holds the picture path.
    EXPECT_EQ(s.keys(section::Pictures).size(), 24);
    EXPECT_EQ(s.keys(section::Pictures).first(), "File0");
    EXPECT_EQ(s.readString(section::Pictures, "File0"), "/p/a.jpg");
    EXPECT_EQ(s.readInteger(section::Pictures, "File0SceneDuration", 0), 7);
    EXPECT_EQ(s.readString(section::Pictures, "File0CaptionFontName"), "DejaVu Sans");
    EXPECT_EQ(s.readInteger(section::Pictures, "File0Size", 0), 3);
    EXPECT_EQ(s.readInteger(section::Pictures, "File0TransitionMode", 0), -1);
    EXPECT_EQ(s.readInteger(section::Pictures, "File0TransitionStep", 0), 2);
    // The default asked for is 9, yet 0 comes back, so the key is really written and is not just
    // read as missing.
    EXPECT_EQ(s.readInteger(section::Pictures, "File0CaptionPosition", 9), 0);
    // The built-in colour 0xffffff is written as decimal 16777215.
    EXPECT_EQ(s.readString(section::Pictures, "File0FontColor"), "16777215");
}

TEST_F(SceneKeysTest, CopyFillsMissingKeysWithCopyDefaultsAndDeleteRemovesAll)
{
    IniStore s(dirs.path("w.ini"));
    s.writeString(section::Pictures, "File2", "/p/c.jpg");
    s.writeString(section::Pictures, "File2CaptionShadow", "0");
    s.writeString(section::Pictures, "File2Size", "abc"); // letters read as the default
    // Keys missing from the source get the defaults used for a copy: CaptionPosition 2,
    // TransitionMode 1 and TransitionStep 4, unlike a new scene's 0, -1 and 2. A value that is no
    // number, like Size "abc", is copied as its default 3.
    copySceneKeys(s, QStringLiteral("2"), QStringLiteral("temp"));
    EXPECT_EQ(s.readString(section::Pictures, "Filetemp"), "/p/c.jpg");
    EXPECT_FALSE(s.readBool(section::Pictures, "FiletempCaptionShadow", true));
    EXPECT_EQ(s.readInteger(section::Pictures, "FiletempSize", 0), 3);
    EXPECT_EQ(s.readInteger(section::Pictures, "FiletempCaptionPosition", 0), 2);
    EXPECT_EQ(s.readInteger(section::Pictures, "FiletempTransitionMode", 0), 1);
    EXPECT_EQ(s.readInteger(section::Pictures, "FiletempTransitionStep", 0), 4);
    deleteSceneKeys(s, QStringLiteral("temp"));
    deleteSceneKeys(s, 2);
    // Both the numbered set and the one named "temp" are removed, leaving the Pictures section
    // without keys.
    EXPECT_TRUE(s.keys(section::Pictures).isEmpty());
}

TEST_F(SceneKeysTest, ASetCopiedOrDeletedAtOnceLeavesTheBytesThatKeyByKeyLeaves)
{
    // A whole scene set, each value in the form the store writes it.
    const QByteArray set2 = "File2=/p/c.jpg\r\nFile2Size=1\r\nFile2SceneDuration=17\r\n"
                            "File2Sound=/s/c.wav\r\nFile2ShowCaption=0\r\nFile2CaptionShadow=0\r\n"
                            "File2Caption=Sea at dawn\r\nFile2CaptionFontName=DejaVu Sans\r\n"
                            "File2CaptionFontSize=30\r\nFile2FontColor=255\r\nFile2FfsBold=1\r\n"
                            "File2FfsItalic=1\r\nFile2FfsUnderline=1\r\nFile2FfsStrikeOut=1\r\n"
                            "File2CaptionPosition=6\r\nFile2CaptionX=-5\r\nFile2CaptionY=0\r\n"
                            "File2TransitionMode=-2\r\nFile2TransitionStep=9\r\n";
    QByteArray set5 = set2;
    // Set 5 is set 2 under another prefix, with its own picture and duration, so a copy onto it
    // must change values and not just names.
    set5.replace("File2", "File5").replace("c.jpg", "f.jpg").replace("=17", "=4");
    // A section before Pictures and one after it show that a set operation leaves other sections
    // as they were.
    const QByteArray head = "[Transition]\r\n119=0\r\n[Pictures]\r\n";
    const QByteArray tail = "[Music]\r\nMusicCount=0\r\n";
    // Steps, separated by commas: "2>5" copies set 2 to set 5, "-2" deletes set 2.
    struct Case {
        const char* what;
        QByteArray text;
        const char* steps;
    };
    // The cases feed the set operations input they might mishandle: keys spelled in other cases,
    // keys repeated, spaces and quotes, values that change when read, long or non-ASCII text,
    // missing sets or sections, and LF line ends.
    const Case cases[] = {
        {"onto a set that is there", head + set2 + set5 + tail, "2>5,-2"},
        {"to a set that is not there yet", head + set2 + tail, "2>temp,-2"},
        {"from a set that is not there", head + set5 + tail, "7>5,-7"},
        {"into a project without the section", "[Transition]\r\n119=0\r\n", "0>1,-0"},
        {"a set onto itself", head + set2 + tail, "2>2,-2"},
        {"a set onto itself, spelled otherwise",
         head + "  file2caption =  \"moved along\"  \r\nFILE2SIZE=  12\r\n" + tail, "2>2,-2"},
        {"values that reads change",
         head +
             "File2Size=0x10\r\nFile2SceneDuration=+5\r\nFile2FontColor=$FFFFFFFF\r\n"
             "File2CaptionX= 7 \r\nFile2CaptionY=abc\r\nFile2TransitionMode=-0\r\n"
             "File2TransitionStep=1234567890\r\nFile2CaptionFontSize=0012\r\n"
             "File2CaptionPosition=\r\nFile2ShowCaption=2\r\nFile2CaptionShadow=abc\r\n"
             "File2FfsBold=-1\r\nFile2FfsItalic=0x0\r\nFile2FfsUnderline=  1  \r\n"
             "File2FfsStrikeOut=\"1\"\r\nFile2Caption=\"quoted\"\r\nFile2Sound='x'\r\n"
             "File2CaptionFontName=  Spaced Name  \r\nFile2=\"\r\n" +
             set5 + tail,
         "2>5,-2"},
        {"values that come back only in quotes of their own",
         head + "File2Caption=\"  indented \"\r\nFile2Sound=\"\"in quotes\"\"\r\nFile2='x'\r\n" +
             set5 + tail,
         "2>5,-2"},
        {"a character beyond the BMP where the length ends",
         head + "File2Caption=" + QByteArray(2046, 'a') + "\xf0\x9f\x98\x80tail\r\n" + set5 + tail,
         "2>5,-2"},
        {"text beyond ASCII and beyond the length",
         head + "File2Caption=Gr\xc3\xbc\xc3\x9f" + "e\r\nFile2Sound=\xff\xfe\r\nFile2=" +
             QByteArray(3000, 'a') + "\r\nFile2CaptionFontName=a\rb\r\n" + set5 + tail,
         "2>5,-2"},
        {"names spelled otherwise",
         head + "file2size=4\r\n  FILE2CAPTION = hi \r\nfile5SIZE=1\r\n" + set2 + tail, "2>5,-2"},
        {"a key on two lines",
         head + "File2Size=4\r\nFile2Size=5\r\nFile5Caption=a\r\n" + set5 + "File5Caption=b\r\n" +
             set2 + tail,
         "2>5,-2"},
        {"keys in another order, between other sets and comments",
         head + "File5Caption=x\r\n; note\r\nFile2Caption=y\r\nFile3=/p/d.jpg\r\n" + set2 + set5 +
             tail,
         "5>2,-5"},
        {"an index with blanks", head + set2 + tail, "2 >temp,-2 "},
        {"a set deleted amid other lines, then copied again", head + set5 + set2 + tail,
         "2>temp,-5,2>5,-temp,5>2"},
        {"line feeds and no end after the last line",
         "[Pictures]\nFile2=/p/c.jpg\nFile2Size=2\nFile5=/p/f.jpg", "2>5,-2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both files are removed before they are written again, so each case starts from its own
        // text alone.
        IniStore::removeFile(dirs.path("sets.ini"));
        IniStore::removeFile(dirs.path("keys.ini"));
        IniStore sets(dirs.writeFile("sets.ini", c.text));
        IniStore keys(dirs.writeFile("keys.ini", c.text));
        // Each step is "-x" to delete set x or "a>b" to copy set a to set b. Indices go to the
        // helpers as written, so "2 " keeps its blank.
        for (const QString& step : QString::fromLatin1(c.steps).split(',')) {
            SCOPED_TRACE(step.toStdString());
            if (step.startsWith('-')) {
                deleteSceneKeys(sets, step.mid(1));
                keybykey::deleteSet(keys, step.mid(1));
            } else {
                const QStringList fromTo = step.split('>');
                copySceneKeys(sets, fromTo[0], fromTo[1]);
                keybykey::copySet(keys, fromTo[0], fromTo[1]);
            }
            // The files are compared after every step, not only at the end, so the step that makes
            // them differ is the one in the trace.
            EXPECT_EQ(readFile(sets.path()), readFile(keys.path()));
        }
    }
}

// With no numbered file, 1.txt is chosen; with 1.txt and 3.txt present, the smallest free number
// is 2, not the one after the highest.
TEST_F(SceneKeysTest, ReadmeTextFileIsTheSmallestFreeNumber)
{
    EXPECT_TRUE(chooseReadmeTextFile().endsWith("/program/1.txt"));
    dirs.writeFile("program/1.txt", "x");
    dirs.writeFile("program/3.txt", "x");
    EXPECT_TRUE(chooseReadmeTextFile().endsWith("/program/2.txt"));
}
