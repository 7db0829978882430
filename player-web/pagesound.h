#pragma once

#include "engine/showsystem.h"

#include <string>

namespace gf
{

class ScreenSaverReader;

// A sound of the show played by one of the page's audio elements (channel 0 the music, 1 a
// scene's sound). Sounds are named by their piece, "music:3" or "scene:2"; the page's script
// plays the piece's bytes from where they lie in the page, silent until the viewer asks for
// sound. WAV, MP3, Ogg and FLAC play as they are; a browser plays no MIDI, so a MIDI piece fails
// and the music goes on with the next.
class PageSound : public SoundOutput
{
public:
    PageSound(ScreenSaverReader& reader, int channel) : m_reader(reader), m_channel(channel) {}
    ~PageSound() override;

    bool play(const std::string& name) override;
    void stop() override;
    bool playing() const override;
    std::string takeFailure() override;

    // The name play() takes for a piece.
    static std::string nameOf(bool music, int index);

private:
    ScreenSaverReader& m_reader;
    int m_channel;
    std::string m_failure;
};

} // namespace gf
