#pragma once

#include "engine/showsounds.h"
#include "engine/showsystem.h"

#include <memory>
#include <string>

namespace gf
{

// The desktop's GStreamer, loaded at run time (libgstreamer-1.0.so.0 with dlopen), so a player
// runs on a desktop without it, in silence. Nothing is loaded until the first sound is wanted:
// a show without sound never touches the sound libraries. Loading and starting GStreamer run
// on a thread of their own, begun by prepare().
class SoundSystem
{
public:
    // `report` receives, once, the line that says sound is not available (kNoSoundText and
    // why). `library` is the GStreamer library to load (another name only in tests).
    explicit SoundSystem(SoundReport report, std::string library = "libgstreamer-1.0.so.0");
    ~SoundSystem();
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;

    // Begins loading in the background (nothing when it has begun already). A player calls it
    // as soon as it knows the show has sound, so the library is ready when the first sound is.
    void prepare();
    // Waits for loading to end; true when sound can be played. The first false says so once
    // through the report.
    bool available();

    // A new output on this system: one sound at a time, played on a thread of the output's
    // own; each failure of it gives its reason (SoundOutput::takeFailure). Without sound its
    // every sound fails with kNoSoundText. The system must outlive its outputs.
    std::unique_ptr<SoundOutput> makeOutput();

    struct Library;

private:
    SoundReport m_report;
    std::string m_libraryName;
    struct State;
    std::unique_ptr<State> m_state;
};

// The format check every output makes before it hands a file to the desktop: the file must
// open and its first bytes must be a sound the players play. Empty when it is fine, else why
// not, in plain words.
std::string soundFileProblem(const std::string& path);

} // namespace gf
