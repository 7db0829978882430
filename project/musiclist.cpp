#include "project/musiclist.h"

#include "project/inistore.h"
#include "project/projectkeys.h"
#include "project/showoptionsstore.h"

#include <string_view>

#include <algorithm>

namespace gf
{

using namespace gf::ini;

MusicPlaying readMusicPlaying(const IniStore& store)
{
    // The four keys of [Music] by their rows of the global settings table.
    ShowOptions defaults;
    ShowOptions o = defaults;
    const ShowOptionsStoreReader ini{store};
    forEachShowOption(o, [&](const ShowOptionInfo& row, auto& field) {
        using T = std::remove_reference_t<decltype(field)>;
        if constexpr (std::is_same_v<T, int>) {
            if (std::string_view(row.section) == "Music")
                field = boundedOption(row, ini.readInteger(row.section, row.key, field));
        } else if constexpr (std::is_same_v<T, bool>) {
            if (std::string_view(row.section) == "Music")
                field = ini.readBool(row.section, row.key, field);
        }
    });
    MusicPlaying playing;
    playing.count = o.musicCount;
    playing.shuffled = o.musicOrder == 2;
    playing.loop = o.musicLoop;
    playing.intervalSeconds = o.musicPause;
    return playing;
}

MusicList readMusicList(const IniStore& store)
{
    const MusicPlaying playing = readMusicPlaying(store);
    MusicList list;
    list.entries.reserve(playing.count);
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
    store.writeInteger(section::Music, key::PlayMusicOrder, list.shuffled ? 2 : 1);
    store.writeBool(section::Music, key::PlayMusicLoop, list.loop);
    store.writeInteger(section::Music, key::PlayMusicInterval, list.intervalSeconds);
    batch.commit();
}

} // namespace gf
