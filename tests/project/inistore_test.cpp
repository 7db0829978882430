#include "platform/error.h"
#include "project/inistore.h"
#include "tests/support/resourcelimits.h"
#include "tests/support/testfolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <thread>

using namespace gf;
using gf::test::readFile;

class IniStoreTest : public gf::test::FoldersTest
{
protected:
    QString file(const QByteArray& text) { return dirs.writeFile("store.ini", text); }
};

TEST_F(IniStoreTest, NamesMatchWithoutRegardToCase)
{
    IniStore s(file("[Picture]\r\nImageCount=4\r\n"));
    EXPECT_EQ(s.readInteger("picture", "IMAGECOUNT", 0), 4);
    s.writeInteger("PICTURE", "imagecount", 5);
    EXPECT_EQ(s.readInteger("Picture", "ImageCount", 0), 5);
    // The existing line was rewritten, not a second one added.
    EXPECT_EQ(readFile(s.path()).count("mage"), 1);
}

TEST_F(IniStoreTest, IntegersReadByTheProfileRules)
{
    struct Case {
        const char* text;
        int expected;
    } cases[] = {
        {"42", 42},
        {"-17", -17},
        {"0x1F", 31},
        {"$ff", 255},
        {"  12  ", 12},
        {"abc", 99},
        {"12abc", 99},
        {"", 99},
        {"0x", 99},
        {"$FFFFFFFF", -1},
        {"99999999999", 99},
        {"--3", 99},
        {"-0x10", -16},
        {"3.5", 99},
        // At the 32-bit bounds and in the other spellings.
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", 99},
        {"-2147483649", 99},
        {"+7", 7},
        {"0X1F", 31},
        {"$7FFFFFFF", 2147483647},
        {"0x100000000", 99},
    };
    QString path = dirs.path("ints.ini");
    IniStore s(path);
    for (const Case& c : cases) {
        s.writeString("S", "K", QString::fromLatin1(c.text));
        EXPECT_EQ(s.readInteger("S", "K", 99), c.expected) << c.text;
    }
    EXPECT_EQ(s.readInteger("S", "Missing", 7), 7);
}

TEST_F(IniStoreTest, CharactersBeyondAsciiAreNoDigits)
{
    // Latin-1 letters (U+0080..U+00FF), digits of other scripts and full-width letters make the
    // value not parse, like any other bad digit, so the default is read.
    const char16_t* cases[] = {
        u"0x1\u00e9", u"\u00ff",   u"$\u00ff", u"0x\u00bd",   u"$a\u00c0", u"1\u0080",
        u"\u0661",    u"0x\u0661", u"$\uff21", u"-0x1\u00aa", u"\u00b2",
    };
    QString path = dirs.path("latin.ini");
    IniStore s(path);
    for (const char16_t* text : cases) {
        const QString value = QString::fromUtf16(text);
        int parsed = 5;
        EXPECT_FALSE(parseIniInteger(value, &parsed)) << value.toStdString();
        EXPECT_EQ(parsed, 5) << value.toStdString();
        s.writeString("S", "K", value);
        EXPECT_EQ(s.readInteger("S", "K", 99), 99) << value.toStdString();
    }
}

TEST_F(IniStoreTest, BooleansAreOneAndZeroAndAnyNonZeroIsTrue)
{
    IniStore s(dirs.path("bools.ini"));
    s.writeBool("S", "On", true);
    s.writeBool("S", "Off", false);
    s.writeString("S", "Seven", "7");
    s.writeString("S", "Letters", "yes");
    EXPECT_TRUE(s.readBool("S", "On", false));
    EXPECT_FALSE(s.readBool("S", "Off", true));
    EXPECT_TRUE(s.readBool("S", "Seven", false));
    EXPECT_TRUE(s.readBool("S", "Letters", true));
    EXPECT_FALSE(s.readBool("S", "Letters", false));
    EXPECT_EQ(readFile(s.path()), QByteArray("[S]\r\nOn=1\r\nOff=0\r\nSeven=7\r\nLetters=yes\r\n"));
}

TEST_F(IniStoreTest, StringsWithoutQuotesAndAtMost2047Characters)
{
    IniStore s(dirs.path("strings.ini"));
    const QString longValue(5000, QLatin1Char('x'));
    s.writeString("S", "Long", longValue);
    EXPECT_EQ(s.readString("S", "Long").size(), 2047);
    s.writeString("S", "Path", "/home/a b/pic.jpg");
    EXPECT_EQ(s.readString("S", "Path"), "/home/a b/pic.jpg");
    EXPECT_TRUE(readFile(s.path()).contains("Path=/home/a b/pic.jpg\r\n"));
    // A value written with line breaks stays on its line.
    s.writeString("S", "Caption", "one\ntwo");
    EXPECT_EQ(s.readString("S", "Caption"), "one two");
    EXPECT_EQ(s.readString("S", "Missing", "def"), "def");
}

TEST_F(IniStoreTest, AStringThatReadingWouldChangeIsWrittenInQuotes)
{
    const struct {
        QString value;
        QByteArray line; // as it stands in the file
    } cases[] = {
        {"plain words", "V=plain words"},
        {"  indented", "V=\"  indented\""},
        {"trailing ", "V=\"trailing \""},
        {"\tafter a tab", "V=\"\tafter a tab\""},
        {"\"Carpe diem\"", "V=\"\"Carpe diem\"\""},
        {"'single'", "V=\"'single'\""},
        {"\"\"", "V=\"\"\"\""},
        {"\"", "V=\""},
        {"\"half", "V=\"half"},
        {"a \"word\" inside", "V=a \"word\" inside"},
        {"\"mixed'", "V=\"mixed'"},
        {"", "V="},
    };
    for (const auto& c : cases) {
        const QString path = dirs.path("quotes.ini");
        IniStore::removeFile(path);
        IniStore s(path);
        s.writeString("S", "V", c.value);
        EXPECT_EQ(readFile(path), "[S]\r\n" + c.line + "\r\n") << qPrintable(c.value);
        EXPECT_EQ(s.readString("S", "V"), c.value);
        // Parsed anew from the disk, too.
        IniStore::removeFile(dirs.path("copy.ini"));
        const QString copy = dirs.writeFile("copy.ini", readFile(path));
        EXPECT_EQ(IniStore(copy).readString("S", "V"), c.value) << qPrintable(c.value);
    }
}

TEST_F(IniStoreTest, TheLengthLimitCutsNoCharacterInTwo)
{
    const QString note = QString::fromUtf8("\U0001F3B5"); // two UTF-16 units
    IniStore s(dirs.path("long.ini"));
    s.writeString("S", "Fits", QString(2045, QLatin1Char('a')) + note + "tail");
    EXPECT_EQ(s.readString("S", "Fits"), QString(2045, QLatin1Char('a')) + note);
    s.writeString("S", "Across", QString(2046, QLatin1Char('a')) + note);
    EXPECT_EQ(s.readString("S", "Across"), QString(2046, QLatin1Char('a')));
    // What was read writes back and reads the same.
    const QString read = s.readString("S", "Across");
    s.writeString("S", "Again", read);
    EXPECT_EQ(s.readString("S", "Again"), read);
}

TEST_F(IniStoreTest, EveryWriteIsSeenByOtherStoreObjectsAndOnDisk)
{
    QString path = dirs.path("shared.ini");
    IniStore a(path);
    IniStore b(path);
    a.writeString("Splash", "SplashScreenImage", "/x.bmp");
    EXPECT_EQ(b.readString("Splash", "SplashScreenImage"), "/x.bmp");
    EXPECT_EQ(readFile(path), QByteArray("[Splash]\r\nSplashScreenImage=/x.bmp\r\n"));

    // Another writer replaces the file behind our back: the next read sees it.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("[Splash]\nSplashScreenImage=/other.bmp\nSplashInterval=9\n");
    f.close();
    EXPECT_EQ(a.readString("Splash", "SplashScreenImage"), "/other.bmp");
    EXPECT_EQ(b.readInteger("Splash", "SplashInterval", 3), 9);
}

TEST_F(IniStoreTest, ABatchWritesOnceAtItsEnd)
{
    QString path = dirs.path("batch.ini");
    IniStore s(path);
    {
        IniBatch batch;
        s.writeInteger("Picture", "ImageCount", 3);
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_EQ(IniStore(path).readInteger("Picture", "ImageCount", 0), 3);
    }
    EXPECT_EQ(readFile(path), QByteArray("[Picture]\r\nImageCount=3\r\n"));
}

TEST_F(IniStoreTest, ABatchHoldsBackOnlyTheWritesOfItsOwnThread)
{
    const QString mine = dirs.path("mine.ini");
    const QString theirs = dirs.path("theirs.ini");
    IniStore s(mine);
    auto batch = std::make_unique<IniBatch>();
    s.writeInteger("Picture", "ImageCount", 1);

    // Another thread, while our batch is open: its plain write reaches the disk at once, and
    // its own batch writes its file when it ends, without writing ours.
    QByteArray afterWrite;
    QByteArray afterItsBatch;
    bool oursOnDisk = true;
    std::thread other([&] {
        IniStore t(theirs);
        t.writeInteger("A", "One", 1);
        afterWrite = readFile(theirs);
        {
            IniBatch itsBatch;
            t.writeInteger("A", "Two", 2);
        }
        afterItsBatch = readFile(theirs);
        oursOnDisk = QFile::exists(mine);
    });
    other.join();
    EXPECT_EQ(afterWrite, QByteArray("[A]\r\nOne=1\r\n"));
    EXPECT_EQ(afterItsBatch, QByteArray("[A]\r\nOne=1\r\nTwo=2\r\n"));
    EXPECT_FALSE(oursOnDisk);
    EXPECT_FALSE(QFile::exists(mine));
    batch.reset();
    EXPECT_EQ(readFile(mine), QByteArray("[Picture]\r\nImageCount=1\r\n"));
}

TEST_F(IniStoreTest, DeleteKeyAndDuplicatesReadTheFirst)
{
    IniStore s(file("[A]\nk=1\nK=2\n[a]\nk=3\nother=4\n"));
    EXPECT_EQ(s.readInteger("A", "k", 0), 1);
    // Keys of a repeated section are not reached: the first section counts.
    EXPECT_EQ(s.readInteger("A", "other", 0), 0);
    s.deleteKey("A", "K");
    EXPECT_EQ(s.readInteger("A", "k", 0), 2);
    s.deleteKey("A", "k");
    EXPECT_FALSE(s.valueExists("A", "k"));
    EXPECT_EQ(readFile(s.path()), QByteArray("[A]\n[a]\nk=3\nother=4\n"));
    s.deleteKey("A", "never-there"); // nothing to do, nothing thrown
}

TEST_F(IniStoreTest, BadInputReadsWithoutACrash)
{
    QByteArray garbage;
    for (int i = 0; i < 4096; ++i)
        garbage.append(char((i * 37) & 0xff));
    QByteArray text = garbage + "\r\n[Picture]\r\n" + QByteArray(100000, 'y') +
                      "\r\nno equals sign\r\n=novalue\r\nImageCount = 2 \r\n[Picture\r\n"
                      "ImageCount=5\r\n[Pictures]\nFile0=/a.jpg";
    IniStore s(file(text));
    EXPECT_EQ(s.readInteger("Picture", "ImageCount", 0), 2);
    EXPECT_EQ(s.readString("Pictures", "File0"), "/a.jpg");
    // Rewriting keeps what the store does not understand.
    s.writeInteger("Picture", "ImageCount", 3);
    QByteArray after = readFile(s.path());
    EXPECT_TRUE(after.contains(garbage.left(10)));
    EXPECT_TRUE(after.contains(QByteArray(100000, 'y')));
    EXPECT_EQ(s.readInteger("Picture", "ImageCount", 0), 3);
}

TEST_F(IniStoreTest, KeysAndSectionsInFileOrder)
{
    IniStore s(file("[B]\nx=1\ny=2\nx=3\n[A]\nz=1\n"));
    EXPECT_EQ(s.sections(), QStringList({"B", "A"}));
    EXPECT_EQ(s.keys("b"), QStringList({"x", "y"}));
}

TEST_F(IniStoreTest, AFailedWriteSaysWhichFile)
{
    // The "folder" is a file, so nothing can be written below it, whatever our rights.
    QString blocker = dirs.writeFile("blocker", "not a folder");
    IniStore s(blocker + "/x.ini");
    try {
        s.writeInteger("A", "B", 1);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_TRUE(e.text().contains(blocker + "/x.ini")) << e.text().toStdString();
    }
    // Inside a batch the error comes when the batch is committed.
    EXPECT_THROW(
        {
            IniBatch batch;
            s.writeInteger("A", "C", 2);
            batch.commit();
        },
        Error);
}

TEST_F(IniStoreTest, WhatABatchCouldNotWriteStaysPendingUntilItCan)
{
    // The "folder" is a file, so nothing can be written below it, whatever our rights.
    const QString blocker = dirs.writeFile("blocker", "not a folder");
    const QString committed = blocker + "/committed.ini";
    const QString dropped = blocker + "/dropped.ini";
    {
        IniStore s(committed);
        IniBatch batch;
        s.writeInteger("A", "One", 1);
        try {
            batch.commit();
            FAIL() << "no error";
        } catch (const Error& e) {
            EXPECT_TRUE(e.text().contains(committed)) << e.text().toStdString();
        }
    }
    {
        IniStore s(dropped);
        // A batch that ends without commit() throws nothing...
        EXPECT_NO_THROW({
            IniBatch batch;
            s.writeInteger("A", "One", 1);
        });
        EXPECT_EQ(s.readInteger("A", "One", 0), 1);
        // ...and the next flush or write of the file reports what it could not write.
        EXPECT_THROW(s.flush(), Error);
        EXPECT_THROW(s.writeInteger("A", "Two", 2), Error);
    }
    // No store object names the files any more; once the folder can be made, a new one on the
    // path still holds the changes and writes them.
    ASSERT_TRUE(QFile::remove(blocker));
    ASSERT_TRUE(QDir().mkpath(blocker));
    IniStore c(committed);
    EXPECT_EQ(c.readInteger("A", "One", 0), 1);
    c.flush();
    EXPECT_EQ(readFile(committed), QByteArray("[A]\r\nOne=1\r\n"));
    IniStore d(dropped);
    d.writeInteger("A", "Three", 3);
    EXPECT_EQ(readFile(dropped), QByteArray("[A]\r\nOne=1\r\nTwo=2\r\nThree=3\r\n"));
}

TEST_F(IniStoreTest, CommitWritesAtTheOutermostBatchOnly)
{
    const QString path = dirs.path("nested.ini");
    IniStore s(path);
    IniBatch outer;
    {
        IniBatch inner;
        s.writeInteger("A", "B", 1);
        inner.commit();
        EXPECT_FALSE(QFile::exists(path));
        inner.commit(); // already ended: nothing more happens
    }
    EXPECT_FALSE(QFile::exists(path));
    outer.commit();
    EXPECT_EQ(readFile(path), QByteArray("[A]\r\nB=1\r\n"));
    // An ended batch holds nothing back.
    s.writeInteger("A", "C", 2);
    EXPECT_EQ(readFile(path), QByteArray("[A]\r\nB=1\r\nC=2\r\n"));
}

TEST_F(IniStoreTest, AnExceptionLeavingABatchIsTheOneTheCallerSees)
{
    const QString blocker = dirs.writeFile("blocker", "not a folder");
    IniStore s(blocker + "/x.ini");
    try {
        IniBatch batch;
        s.writeInteger("A", "B", 1);
        throw std::runtime_error("stopped by the user");
    } catch (const Error&) {
        FAIL() << "the batch's write error replaced the exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "stopped by the user");
    }
}

TEST_F(IniStoreTest, RemoveFileForgetsTheCachedCopy)
{
    QString path = dirs.path("gone.ini");
    IniStore s(path);
    s.writeInteger("A", "B", 1);
    EXPECT_TRUE(IniStore::removeFile(path));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(s.readInteger("A", "B", 0), 0);
}

TEST_F(IniStoreTest, AWriteReplacesALinkAtThePathInsteadOfWritingThroughIt)
{
    QString victim = dirs.writeFile("victim.txt", "keep me");
    QString path = dirs.path("linked.ini");
    ASSERT_TRUE(QFile::link(victim, path));
    IniStore s(path);
    s.writeInteger("A", "B", 1);
    EXPECT_EQ(readFile(victim), QByteArray("keep me"));
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    // What the link showed was read like any file, and kept.
    EXPECT_EQ(readFile(path), QByteArray("keep me\r\n[A]\r\nB=1\r\n"));
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(dirs.root()).entryList({"linked.ini*"}, QDir::Files | QDir::System).size(), 1);
}

TEST_F(IniStoreTest, WritingAKeyKeepsEveryOtherByteAsItWas)
{
    // Each file gets a key written in a new section: what was there stays byte for byte, and
    // only a last line without a line end gets one. The line end of new lines follows the
    // file's first line.
    struct Case {
        QByteArray before;
        QByteArray after;
    } cases[] = {
        {QByteArray("\x08\n\r\r", 4), QByteArray("\x08\n\r\r\n[N]\nk=v\n")},
        {"a\nb\r\nc\rd\n", "a\nb\r\nc\rd\n[N]\nk=v\n"},
        {"[S]\r\nx=1\r\n", "[S]\r\nx=1\r\n[N]\r\nk=v\r\n"},
        {"[S]\r\nx=1", "[S]\r\nx=1\r\n[N]\r\nk=v\r\n"},
        {"\r\n\r\n", "\r\n\r\n[N]\r\nk=v\r\n"},
        {"", "[N]\r\nk=v\r\n"},
    };
    for (const Case& c : cases) {
        const QString path = file(c.before);
        IniStore s(path);
        s.writeString("N", "k", "v");
        EXPECT_EQ(readFile(path), c.after) << c.before.toHex().constData();
        IniStore::removeFile(path);
    }

    // Rewriting a key in place keeps the ends of its own line and of the lines around it.
    IniStore s(file("[S]\nx=1\r\ny=2\rz\nw=3"));
    s.writeInteger("S", "x", 5);
    s.writeInteger("S", "w", 6);
    EXPECT_EQ(readFile(s.path()), QByteArray("[S]\nx=5\r\ny=2\rz\nw=6"));
}

TEST_F(IniStoreTest, EveryListedNameReadsBack)
{
    // Names are trimmed of ASCII blanks only, whether read from the file or asked for: a
    // no-break space or a byte that is no UTF-8 is part of the name.
    IniStore s(file("[S\xC2\xA0]\r\nKey\xC2\xA0=1\r\n\xFF"
                    "Bad=2\r\n  Plain  =3\r\n"));
    ASSERT_EQ(s.sections().size(), 1);
    const QString section = s.sections().front();
    EXPECT_EQ(section, QString::fromUtf8("S\xC2\xA0"));
    const QStringList keys = s.keys(section);
    ASSERT_EQ(keys.size(), 3);
    EXPECT_EQ(keys[0], QString::fromUtf8("Key\xC2\xA0"));
    EXPECT_EQ(keys[2], "Plain");
    for (int i = 0; i < keys.size(); ++i)
        EXPECT_EQ(s.readInteger(section, keys[i], 0), i + 1) << keys[i].toStdString();
    EXPECT_FALSE(s.valueExists(section, "Key"));
    EXPECT_FALSE(s.valueExists("S", "Key\u00A0"));
}

TEST_F(IniStoreTest, AFullDiskFailsTheWriteAndKeepsTheFileWhole)
{
    // A file-size limit cuts the write short as a full disk does, for any user. Qt's buffered
    // writes would report such a write as done and a truncated file would replace the old one.
    const QByteArray old = "[S]\r\nKept=1\r\n";
    const QString path = file(old);
    IniStore s(path);
    {
        gf::test::FileSizeLimit limit(old.size() + 4);
        try {
            s.writeString("S", "Long", QString(200, QLatin1Char('x')));
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_TRUE(e.text().startsWith("Cannot write file " + path)) << e.what();
            EXPECT_TRUE(e.text().contains("File too large")) << e.what();
        }
    }
    EXPECT_EQ(readFile(path), old);
    EXPECT_EQ(QDir(dirs.root()).entryList({"store.ini*"}, QDir::Files | QDir::Hidden),
              QStringList{"store.ini"});
    // The change is still pending and reaches the disk with the next write.
    s.writeInteger("S", "Kept", 2);
    EXPECT_TRUE(readFile(path).contains("Long=" + QByteArray(200, 'x')));
    EXPECT_TRUE(readFile(path).contains("Kept=2"));
}
