/*
 * Converts between the [Music] and [Musics] sections of the working project store and the
 * MusicPlaying and MusicList structs. musicPlaying copies the play settings from ShowOptions
 * already read, and readMusicPlaying first reads those options from the store. readMusicList adds
 * the piece names, one per key Music1..MusicN. writeMusicList writes the count, the names and the
 * three play keys between opening a batch and committing it.
 */
#include "project/musiclist.h"

#include "project/inistore.h"
#include "project/projectkeys.h"
#include "project/showoptionsstore.h"

#include <algorithm>

namespace gf
{

using namespace gf::ini;

MusicPlaying musicPlaying(const ShowOptions& options)
{
    MusicPlaying playing;
    playing.count = options.musicCount;
    // Only order 2 is shuffled; 1, 0 or any other value plays in list order.
    playing.shuffled = options.musicOrder == 2;
    playing.loop = options.musicLoop;
    playing.intervalSeconds = options.musicPause;
    return playing;
}

MusicPlaying readMusicPlaying(const IniStore& store)
{
    return musicPlaying(readShowOptions(store));
}

MusicList readMusicList(const IniStore& store)
{
    const MusicPlaying playing = readMusicPlaying(store);
    MusicList list;
    list.entries.reserve(playing.count);
    // Piece n is read from key Musicn and lands at entry n - 1, so a count of 3 reads Music1,
    // Music2 and Music3.
    for (int n = 1; n <= playing.count; ++n)
        list.entries.append(store.readString(section::Musics, musicKey(n)));
    list.shuffled = playing.shuffled;
    list.loop = playing.loop;
    list.intervalSeconds = playing.intervalSeconds;
    return list;
}

void writeMusicList(IniStore& store, const MusicList& list)
{
    IniBatch batch;
    store.writeInteger(section::Music, key::MusicCount, int(list.entries.size()));
    for (int i = 0; i < list.entries.size(); ++i)
        store.writeString(section::Musics, musicKey(i + 1), list.entries[i]);
    // The flag goes back as 2 when shuffled and 1 otherwise, the two values readers tell apart.
    store.writeInteger(section::Music, key::PlayMusicOrder, list.shuffled ? 2 : 1);
    store.writeBool(section::Music, key::PlayMusicLoop, list.loop);
    store.writeInteger(section::Music, key::PlayMusicInterval, list.intervalSeconds);
    batch.commit();
}

} // namespace gf
