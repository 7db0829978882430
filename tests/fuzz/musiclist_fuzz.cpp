// The music list reader on any project text: the count and the interval stay within their
// bounds, each entry is the key of its number, and the list round-trips: written into a new
// file or back over the one it came from, it reads back the same, also after parsing anew.
#include "project/inistore.h"
#include "project/musiclist.h"
#include "project/projectkeys.h"
#include "tests/fuzz/fuzzsupport.h"

using namespace gf;
using namespace gf::ini;

namespace
{

// The list read from a new store on a copy of the file, so nothing parsed before is reused.
MusicList readAfresh(const QString& path)
{
    return readMusicList(
        IniStore(fuzz::writeInput(QStringLiteral("copy.ini"), fuzz::fileBytes(path))));
}

void expectSame(const MusicList& read, const MusicList& expected, const char* what)
{
    if (read == expected)
        return;
    QByteArray detail = QByteArray::number(read.entries.size()) + " entries, expected " +
                        QByteArray::number(expected.entries.size());
    for (qsizetype i = 0; i < std::min(read.entries.size(), expected.entries.size()); ++i) {
        if (read.entries[i] != expected.entries[i]) {
            detail = "entry " + QByteArray::number(i + 1) + ": " + read.entries[i].toUtf8() +
                     " | " + expected.entries[i].toUtf8();
            break;
        }
    }
    fuzz::fail(what, detail);
}

// The list as a file can hold it: a line break inside a value would end its line, so the store
// writes each one as a blank.
MusicList storable(MusicList list)
{
    for (QString& e : list.entries) {
        e.replace(QLatin1Char('\r'), QLatin1Char(' '));
        e.replace(QLatin1Char('\n'), QLatin1Char(' '));
    }
    return list;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::initialize(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = fuzz::writeInput(QStringLiteral("music.ini"), fuzz::bytesOf(data, size));
    IniStore store(path);
    const MusicList list = readMusicList(store);

    const int stored = store.readInteger(section::Music, key::MusicCount, 0);
    if (list.entries.size() > kMaxEntries)
        fuzz::fail("more music entries than a project may hold");
    if (stored >= 0 && stored <= kMaxEntries && list.entries.size() != stored)
        fuzz::fail("a count within bounds was not read as it is");
    if (list.intervalSeconds < 0 || list.intervalSeconds > kMaxMusicInterval)
        fuzz::fail("the interval is out of bounds");
    for (qsizetype i = 0; i < list.entries.size(); ++i) {
        if (list.entries[i] != store.readString(section::Musics, musicKey(int(i) + 1)))
            fuzz::fail("an entry is not the key of its number", list.entries[i].toUtf8());
    }

    const MusicList expected = storable(list);
    // Into a new file.
    const QString fresh = fuzz::path(QStringLiteral("fresh.ini"));
    IniStore::removeFile(fresh);
    {
        IniStore out(fresh);
        writeMusicList(out, list);
        expectSame(readMusicList(out), expected,
                   "written into a new file, the list reads otherwise");
    }
    expectSame(readAfresh(fresh), expected, "written into a new file, the list parses otherwise");

    // Back over the file it came from, among whatever else that holds.
    writeMusicList(store, list);
    expectSame(readMusicList(store), expected, "written back, the list reads otherwise");
    expectSame(readAfresh(path), expected, "written back, the list parses otherwise");
    return 0;
}
