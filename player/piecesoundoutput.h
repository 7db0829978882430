#pragma once

#include "engine/showsystem.h"

#include <string>

namespace gf
{

class ScreenSaverFile;

// A sound output that is handed the names of a screen saver's sound pieces: each is made
// playable (copied into memory) only when it starts, then played on the real output. So a
// show holds one piece of music in memory at a time, never all, and writes none to a disk.
class PieceSoundOutput : public SoundOutput
{
public:
    PieceSoundOutput(ScreenSaverFile& file, SoundOutput& output) : m_file(file), m_output(output) {}

    bool play(const std::string& name) override;
    void stop() override { m_output.stop(); }
    bool playing() const override { return m_output.playing(); }
    std::string takeFailure() override;

private:
    ScreenSaverFile& m_file;
    SoundOutput& m_output;
    std::string m_failure;
};

} // namespace gf
