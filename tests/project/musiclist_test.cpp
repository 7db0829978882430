// The project's music list: its count within bounds, its entries in order, how it plays.
#include "project/inistore.h"
#include "project/musiclist.h"
#include "project/projectkeys.h"
#include "tests/support/testfolders.h"

#include <gtest/gtest.h>

using namespace gf;
using namespace gf::ini;
using gf::test::readFile;

namespace
{

class MusicListTest : public gf::test::FoldersTest
{
protected:
    // Removes the file through IniStore before writing the case's text, then reads through a fresh
    // IniStore on that path, so each case sees only its own text.
    MusicList read(const QByteArray& text)
    {
        const QString path = dirs.path("music.ini");
        IniStore::removeFile(path);
        dirs.writeFile("music.ini", text);
        return readMusicList(IniStore(path));
    }
};

TEST_F(MusicListTest, ReadsTheCountWithinItsBoundsAndEveryEntryUpToIt)
{
    // The count is all that decides how many entries are read. Empty, zero, negative and
    // non-numeric counts give no entries even when Music1 is present. A count of 2 stops before
    // Music3. "0x2" reads as 2. Section and key names match whatever their case, and surrounding
    // double quotes are stripped from a value.
    const struct {
        const char* ini;
        QStringList entries;
    } cases[] = {
        {"", {}},
        {"[Music]\nMusicCount=0\n[Musics]\nMusic1=/m/a.mp3\n", {}},
        {"[Music]\nMusicCount=-4\n[Musics]\nMusic1=/m/a.mp3\n", {}},
        {"[Music]\nMusicCount=many\n[Musics]\nMusic1=/m/a.mp3\n", {}},
        {"[Music]\nMusicCount=2\n[Musics]\nMusic1=/m/a.mp3\nMusic2=/m/b.wav\nMusic3=/m/c.mid\n",
         {"/m/a.mp3", "/m/b.wav"}},
        // A missing entry is an empty one, and keeps the numbering of those after it.
        {"[Music]\nMusicCount=3\n[Musics]\nMusic1=/m/a.mp3\nMusic3=/m/c.mid\n",
         {"/m/a.mp3", "", "/m/c.mid"}},
        {"[Music]\nMusicCount=0x2\n[Musics]\nMusic2=/m/b.wav\n", {"", "/m/b.wav"}},
        {"[music]\nmusiccount=1\n[MUSICS]\nMUSIC1=/m/A.mp3\n", {"/m/A.mp3"}},
        {"[Music]\nMusicCount=1\n[Musics]\nMusic1=\"/m/quoted name.mp3\"\n",
         {"/m/quoted name.mp3"}},
    };
    // Only the entries are compared here; streaming the INI text names the failing case.
    for (const auto& c : cases)
        EXPECT_EQ(read(c.ini).entries, c.entries) << c.ini;

    // More than a project may hold: a damaged file, read up to the limit only.
    for (const char* count : {"100001", "2147483647"}) {
        // Music100000 must come out as the last entry. The largest 32-bit count is cut to the same
        // size as 100001 is.
        const MusicList big = read(QByteArray("[Music]\nMusicCount=") + count +
                                   "\n[Musics]\nMusic100000=/m/last.mp3\n");
        // ASSERT rather than EXPECT, so back() is never called on a list of the wrong size.
        ASSERT_EQ(big.entries.size(), kMaxEntries) << count;
        EXPECT_EQ(big.entries.back(), "/m/last.mp3");
    }
}

TEST_F(MusicListTest, ReadsTheOrderTheLoopAndTheIntervalWithinItsBounds)
{
    // With no keys at all, the list plays in order, loops, and waits 3 seconds between pieces.
    const MusicList none = read("");
    EXPECT_FALSE(none.shuffled);
    EXPECT_TRUE(none.loop);
    EXPECT_EQ(none.intervalSeconds, 3);

    // Only order 2 means shuffled; 0, 3, -2 and text all read as in order. Only loop 0 turns
    // looping off; 5 counts as on. An interval in range is kept. Numbers past either end are
    // clamped to 0 or kMaxMusicInterval. Text, or a value beyond 32 bits, gives the default 3
    // instead.
    const struct {
        const char* music;
        bool shuffled;
        bool loop;
        int interval;
    } cases[] = {
        {"PlayMusicOrder=1\nPlayMusicLoop=1\nPlayMusicInterval=0\n", false, true, 0},
        {"PlayMusicOrder=2\nPlayMusicLoop=0\nPlayMusicInterval=12\n", true, false, 12},
        {"PlayMusicOrder=3\nPlayMusicLoop=5\nPlayMusicInterval=3600\n", false, true, 3600},
        {"PlayMusicOrder=0\nPlayMusicInterval=3601\n", false, true, kMaxMusicInterval},
        {"PlayMusicOrder=-2\nPlayMusicInterval=-1\n", false, true, 0},
        {"PlayMusicInterval=-2147483648\n", false, true, 0},
        {"PlayMusicInterval=2147483647\n", false, true, kMaxMusicInterval},
        {"PlayMusicInterval=99999999999\n", false, true, 3}, // beyond 32 bits: the default
        {"PlayMusicOrder=two\nPlayMusicLoop=no\nPlayMusicInterval=soon\n", false, true, 3},
    };
    for (const auto& c : cases) {
        const MusicList m = read(QByteArray("[Music]\n") + c.music);
        EXPECT_EQ(m.shuffled, c.shuffled) << c.music;
        EXPECT_EQ(m.loop, c.loop) << c.music;
        EXPECT_EQ(m.intervalSeconds, c.interval) << c.music;
    }
}

TEST_F(MusicListTest, WritesItsKeysInOrderAndReadsBackTheSame)
{
    const QString path = dirs.path("w.ini");
    IniStore store(path);
    MusicList list;
    list.entries = {"/m/a.mp3", "", QString::fromUtf8("/m/\u00e9t\u00e9.ogg")};
    list.shuffled = true;
    list.loop = false;
    list.intervalSeconds = 0;
    // The file uses CRLF line ends. Count, order, loop and interval come under [Music] in that
    // order, before [Musics]. Shuffled writes order 2 and no loop writes 0. The empty entry is
    // still written, as "Music2=". The accented characters are stored as UTF-8 bytes.
    writeMusicList(store, list);
    EXPECT_EQ(readFile(path), QByteArray("[Music]\r\nMusicCount=3\r\nPlayMusicOrder=2\r\n"
                                         "PlayMusicLoop=0\r\nPlayMusicInterval=0\r\n"
                                         "[Musics]\r\nMusic1=/m/a.mp3\r\nMusic2=\r\n"
                                         "Music3=/m/\xc3\xa9t\xc3\xa9.ogg\r\n"));
    EXPECT_EQ(readMusicList(store), list);

    // A shorter list leaves the entries past its count, which nobody reads.
    list.entries = {"/m/b.wav"};
    list.shuffled = false;
    list.loop = true;
    list.intervalSeconds = kMaxMusicInterval;
    // Writing one entry sets the count to 1 but leaves Music3 in the file; the read ignores it
    // because of the count.
    writeMusicList(store, list);
    EXPECT_EQ(readMusicList(store), list);
    EXPECT_EQ(store.readString(section::Musics, musicKey(3)),
              QString::fromUtf8("/m/\u00e9t\u00e9.ogg"));
    // A second store opened on the same path reads the same list from the file.
    EXPECT_EQ(readMusicList(IniStore(path)), list);
}

} // namespace
