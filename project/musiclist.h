#pragma once

#include "engine/showoptions.h"

#include <QStringList>

namespace gf
{

class IniStore;
struct ShowOptions;

// The longest pause between two pieces of music, in seconds.
inline constexpr int kMaxMusicInterval = kMaxMusicPause;

// The project's background music: the pieces Music1..MusicCount of [Musics] in playing order,
// and how [Music] says to play them.
struct MusicList {
    QStringList entries;     // entry N - 1 is MusicN; an absent key is an empty entry
    bool shuffled = false;   // PlayMusicOrder 2 (1, and anything else, plays in list order)
    bool loop = true;        // PlayMusicLoop
    int intervalSeconds = 3; // PlayMusicInterval, taken into 0..kMaxMusicInterval

    bool operator==(const MusicList& o) const
    {
        return entries == o.entries && shuffled == o.shuffled && loop == o.loop &&
               intervalSeconds == o.intervalSeconds;
    }
    bool operator!=(const MusicList& o) const { return !(*this == o); }
};

// How [Music] says to play: the number of pieces and the three playing keys, without reading the
// pieces' names (the player takes the pieces from the screen saver itself).
struct MusicPlaying {
    int count = 0;           // MusicCount, taken into 0..kMaxEntries
    bool shuffled = false;   // PlayMusicOrder 2
    bool loop = true;        // PlayMusicLoop
    int intervalSeconds = 3; // PlayMusicInterval, taken into 0..kMaxMusicInterval
};
MusicPlaying readMusicPlaying(const IniStore& store);
// The same from the global settings already read.
MusicPlaying musicPlaying(const ShowOptions& options);

// Reads the music list. MusicCount is taken into 0..kMaxEntries: a negative count is no music,
// and a larger one is a damaged file, of which only that many entries are read.
MusicList readMusicList(const IniStore& store);

// Writes MusicCount, Music1..MusicCount, PlayMusicOrder (1 or 2), PlayMusicLoop and
// PlayMusicInterval, in that order. Entries beyond the new count stay in the file, read by
// nobody.
void writeMusicList(IniStore& store, const MusicList& list);

} // namespace gf
