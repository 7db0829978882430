#pragma once

#include "engine/musicplaylist.h"
#include "engine/showsystem.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace gf
{

class RandomSource;

// Where the player's messages about sound go: one line each, without the line end.
using SoundReport = std::function<void(const std::string& line)>;

// What a sound output tells beside SoundOutput: why the sound started last failed once it
// had started (a file that does not decode, a desktop without a sound server).
class PlayerSoundOutput : public SoundOutput
{
public:
    // The reason the sound started last failed, once; empty when it did not (or the reason was
    // taken already). A failure found by play() itself is given here too.
    virtual std::string takeFailure() = 0;
};

// The desktop's GStreamer, loaded at run time (libgstreamer-1.0.so.0 with dlopen), so a player
// runs on a desktop without it, in silence. Nothing is loaded until the first sound is wanted:
// a show without sound never touches the sound libraries. Loading and starting GStreamer run
// on a thread of their own, begun by prepare().
class SoundSystem
{
public:
    // `report` receives, once, the line that says sound is not available. `library` is the
    // GStreamer library to load (another name only in tests).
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
    // own. The system must outlive its outputs.
    std::unique_ptr<PlayerSoundOutput> makeOutput();

    // The line said once when there is no sound.
    static const char* unavailableText();

    struct Library;

private:
    SoundReport m_report;
    std::string m_libraryName;
    struct State;
    std::unique_ptr<State> m_state;
};

// The sounds of a show, driven from the player's loop: the music, piece after piece as the
// engine's MusicPlayList says (in order or shuffled, once or looping, with the pause between
// pieces), and each scene's own sound over it on a second output. A piece that cannot be
// played is reported and skipped, and the next one starts; when every piece fails in a row
// the music ends. Nothing here waits for the sound: tick() only looks at what the outputs say.
class ShowSounds
{
public:
    // `music` holds the files of the music entries that exist, in list order. The outputs and
    // the random source must outlive this object.
    ShowSounds(std::vector<std::string> music, bool shuffled, bool loop, int pauseSeconds,
               RandomSource& random, PlayerSoundOutput& musicOutput, PlayerSoundOutput& sceneOutput,
               SoundReport report);
    ~ShowSounds();

    // Starts the music (nothing when there is none).
    void start(std::int64_t nowMs);
    // Called from the player's loop: a piece that ended starts the pause, a pause that is over
    // starts the next piece, a piece that failed is reported and the next one starts.
    void tick(std::int64_t nowMs);
    // A scene appears: its sound (an empty path: the scene has none) starts over the music.
    void sceneAppears(const std::string& soundFile);
    // Stops every sound; nothing plays after it.
    void stop();

    // The music file playing or about to play; empty between pieces and after the end.
    const std::string& currentMusic() const { return m_current; }
    bool musicOver() const { return m_list.over(); }
    // When tick() is next due at the latest while a pause runs; -1 when none does (tick() at
    // the loop's own pace then).
    std::int64_t wakeAtMs() const;

private:
    void playNext(std::int64_t nowMs);

    std::vector<std::string> m_files;
    PlayerSoundOutput& m_music;
    PlayerSoundOutput& m_scene;
    SoundReport m_report;
    MusicPlayList m_list;
    std::string m_current;
    bool m_started = false;
    bool m_stopped = false;
    bool m_waiting = false; // a pause between pieces runs
    std::string m_sceneSound;
};

// The format check every output makes before it hands a file to the desktop: the file must
// open and its first bytes must be a sound the players play. Empty when it is fine, else why
// not, in plain words.
std::string soundFileProblem(const std::string& path);

} // namespace gf
