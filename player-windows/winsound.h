#pragma once

#include "engine/showsystem.h"

#include <cstdint>
#include <string>

namespace gf
{

// One sound at a time through winmm: WAV with PlaySound, MIDI and MP3 through MCI (the
// sequencer and mpegvideo devices). Each output has an MCI alias of its own, so a scene's sound
// and the music play together. What plays when is the engine's ShowSounds.
class WinSound : public SoundOutput
{
public:
    explicit WinSound(std::string alias);
    ~WinSound() override;
    bool play(const std::string& path) override; // path in UTF-8
    void stop() override;
    bool playing() const override;
    std::string takeFailure() override;

    // Whether the system has a device to play sound on at all; without one every sound fails
    // with kNoSoundText (the player says so once).
    static bool systemHasSound();

private:
    bool fail(const std::string& why);

    std::string m_alias;
    bool m_mci = false;         // an MCI device is open under the alias
    bool m_wave = false;        // PlaySound plays a WAV file
    std::int64_t m_waveEnd = 0; // when it ends, on GetTickCount64's clock
    std::string m_failure;
};

// How long a WAV file's sound lasts, in ms, from its header; -1 when the header does not say.
std::int64_t waveDurationMs(const std::string& header);

} // namespace gf
