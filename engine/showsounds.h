#pragma once

#include "engine/musicplaylist.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace gf
{

class RandomSource;
class SoundOutput;
struct ShowOptions;

// Where a show's messages about sound go: one line each, without the line end.
using SoundReport = std::function<void(const std::string& line)>;

// The line a player says once when its system has no sound at all. An output's failure that
// begins with it is not said again for each sound.
extern const char kNoSoundText[];

// The sounds of a show, driven from the player's loop: the music, piece after piece as
// MusicPlayList says (in list order or shuffled, once or looping, with the project's pause
// between pieces), and each scene's own sound, started with the scene's transition over the
// music on a second output. A piece that cannot be played is said and skipped, and the next
// one starts at once; when every piece has failed in a row the music ends. Nothing here waits
// for a sound: tick() only looks at what the outputs say.
class ShowSounds
{
public:
    // The project's music order, loop and pause come from `options`. `music` holds the files
    // of the music entries the screen saver has, in list order; `sceneSound` gives scene N's
    // own sound file ("" when it has none; it may throw gf::EngineError, which is said). The
    // outputs and the random source must outlive this object.
    ShowSounds(const ShowOptions& options, std::vector<std::string> music,
               std::function<std::string(int scene)> sceneSound, RandomSource& random,
               SoundOutput& musicOutput, SoundOutput& sceneOutput, SoundReport report);
    ~ShowSounds();
    ShowSounds(const ShowSounds&) = delete;
    ShowSounds& operator=(const ShowSounds&) = delete;

    // Called from the player's loop with its clock: the first call starts the music; later
    // ones notice a piece that ended (its pause begins), a pause that is over (the next piece
    // starts) and a piece that failed (it is said, and the next one starts). Returns when it
    // wants to be called again at the latest (the end of a pause, or soon while a sound plays,
    // to notice its end), or -1 when only a new scene can change anything.
    std::int64_t tick(std::int64_t nowMs);
    // Scene `scene`'s transition starts: its own sound, if any, starts over the music, and the
    // sound of the scene before ends.
    void sceneAppears(int scene);
    // Stops every sound; nothing plays after it.
    void stop();

    // The music file playing or about to play; empty between pieces and after the end.
    const std::string& currentMusic() const { return m_current; }
    bool musicOver() const { return m_list.over(); }

    // How often a playing sound is looked at for its end, in ms.
    static constexpr std::int64_t kLookIntervalMs = 250;

private:
    void playNext();
    void say(const std::string& line) const;

    std::vector<std::string> m_files;
    std::function<std::string(int)> m_sceneSoundOf;
    SoundOutput& m_music;
    SoundOutput& m_scene;
    SoundReport m_report;
    MusicPlayList m_list;
    std::string m_current;
    bool m_started = false;
    bool m_stopped = false;
    bool m_waiting = false; // a pause between pieces runs
    std::string m_sceneSound;
};

} // namespace gf
