#pragma once

#include "engine/musicplaylist.h"
#include "engine/showsystem.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace gf
{

// One sound at a time through winmm: WAV with PlaySound, MIDI and MP3 through MCI (the
// sequencer and mpegvideo devices). Each output has an MCI alias of its own, so a scene's sound
// and the music play together.
class WinSound : public SoundOutput
{
public:
    explicit WinSound(std::string alias);
    ~WinSound() override;
    bool play(const std::string& path) override; // path in UTF-8
    void stop() override;
    bool playing() const override;

private:
    std::string m_alias;
    bool m_mci = false;         // an MCI device is open under the alias
    bool m_wave = false;        // PlaySound plays a WAV file
    std::int64_t m_waveEnd = 0; // when it ends, on GetTickCount64's clock
};

// How long a WAV file's sound lasts, in ms, from its header; -1 when the header does not say.
std::int64_t waveDurationMs(const std::string& header);

// The project's music through a play list: starts the next piece when one ends, after the
// pause, and gives up after every piece failed in a row.
class MusicDriver
{
public:
    // `files` are the music pieces in list order (paths in UTF-8).
    MusicDriver(std::vector<std::string> files, const MusicPlayList& list, SoundOutput& output);
    void start(std::int64_t nowMs);
    // Call now and then: notices an ended piece, starts the next when it is due. Returns when
    // it next wants to be called (ms on the same clock), or -1 when never.
    std::int64_t tick(std::int64_t nowMs);
    void stop();

private:
    void startNext(std::int64_t nowMs);

    std::vector<std::string> m_files;
    MusicPlayList m_list;
    SoundOutput& m_output;
    bool m_playing = false;
};

} // namespace gf
