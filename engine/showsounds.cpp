/*
 * Plays a show's music on one SoundOutput and each scene's own sound on a second one, by polling
 * rather than waiting. MusicPlayList picks the next piece index and the end of each pause, and
 * playNext skips pieces that fail at once. tick, called again and again with the player's clock,
 * notices sounds that ended or failed and returns when it next needs calling. sceneAppears
 * replaces the scene's sound, and stop, also run by the destructor, silences both outputs so that
 * later calls do nothing.
 */
#include "engine/showsounds.h"

#include "engine/error.h"
#include "engine/showoptions.h"
#include "engine/showsystem.h"

#include <algorithm>

namespace gf
{

// A failure text that begins with this line is never reported per sound by worthSaying.
const char kNoSoundText[] = "Sound is not available on this desktop; the show goes on in silence.";

namespace
{

// A failure worth a line of its own: the missing sound system is said once, by the player.
bool worthSaying(const std::string& failure)
{
    // rfind from position 0 can only match at the start, so this is a starts-with test. An empty
    // failure gives npos and so counts as worth saying, which is why the callers handle the empty
    // case themselves.
    return failure.rfind(kNoSoundText, 0) != 0;
}

// The project's order: 1 in sequence, 2 shuffled.
constexpr int kShuffledMusic = 2;

} // namespace

// m_list is sized from m_files, because `music` has already been moved from. This is only correct
// because m_files is declared before m_list and so is initialised first.
ShowSounds::ShowSounds(const ShowOptions& options, std::vector<std::string> music,
                       std::function<std::string(int scene)> sceneSound, RandomSource& random,
                       SoundOutput& musicOutput, SoundOutput& sceneOutput, SoundReport report)
    : m_files(std::move(music)), m_sceneSoundOf(std::move(sceneSound)), m_music(musicOutput),
      m_scene(sceneOutput), m_report(std::move(report)),
      m_list(int(m_files.size()), options.musicOrder == kShuffledMusic, options.musicLoop,
             options.musicPause, random)
{
}

ShowSounds::~ShowSounds()
{
    // The outputs outlive this object, so they must be silenced here or the last sounds would keep
    // playing.
    stop();
}

void ShowSounds::say(const std::string& line) const
{
    // With no report function, the lines are dropped.
    if (m_report)
        m_report(line);
}

void ShowSounds::playNext()
{
    // Starting a piece, or reaching the end, always ends any pause.
    m_waiting = false;
    for (;;) {
        const int piece = m_list.next();
        // A negative index means the list has nothing more to play: the music is over and nothing
        // plays.
        if (piece < 0) {
            m_current.clear();
            return;
        }
        m_current = m_files[std::size_t(piece)];
        if (m_music.play(m_current))
            return;
        const std::string failure = m_music.takeFailure();
        if (worthSaying(failure))
            say("The music " + m_current + " cannot be played and is skipped" +
                (failure.empty() ? "." : ": " + failure));
        m_current.clear();
        // The list is told of the failure. When it answers true the loop stops with no piece
        // playing; otherwise the next piece is tried at once, with no pause.
        if (m_list.failed())
            return;
    }
}

std::int64_t ShowSounds::tick(std::int64_t nowMs)
{
    // After stop, tick never starts anything again and asks for no wake-up.
    if (m_stopped)
        return -1;
    // The scene's sound stopped by itself or failed; its reason is taken once, and only a
    // non-empty one is reported.
    if (!m_sceneSound.empty() && !m_scene.playing()) {
        const std::string failure = m_scene.takeFailure();
        if (!failure.empty() && worthSaying(failure))
            say("The scene's sound cannot be played: " + failure);
        m_sceneSound.clear();
    }
    if (!m_started) {
        m_started = true;
        // With no music files, m_current stays empty and the music part of tick stays idle.
        if (!m_files.empty())
            playNext();
    } else if (m_waiting) {
        if (m_list.due(nowMs))
            playNext();
    } else if (!m_current.empty() && !m_music.playing()) {
        const std::string failure = m_music.takeFailure();
        if (failure.empty()) {
            // The piece played to its end: the pause, then the next one.
            m_current.clear();
            m_list.finished(nowMs);
            // A negative due time means no piece follows, so no pause starts and the music stays
            // silent.
            m_waiting = m_list.dueAtMs() >= 0;
            // A pause of zero is already due, so the next piece starts in this same tick.
            if (m_waiting && m_list.due(nowMs))
                playNext();
        } else {
            if (worthSaying(failure))
                say("The music " + m_current + " cannot be played and is skipped: " + failure);
            m_current.clear();
            // When the list gives up after the failure, the music output is stopped, and m_current
            // stays empty so later ticks leave it alone.
            if (m_list.failed())
                m_music.stop();
            else
                playNext();
        }
    }
    const bool sounding = !m_current.empty() || !m_sceneSound.empty();
    // For example, at nowMs 1000 with a sound playing, wake is 1250. If a pause ends at 1100, the
    // minimum makes it 1100. With nothing sounding and a pause due at 3000, it is 3000.
    std::int64_t wake = sounding ? nowMs + kLookIntervalMs : -1;
    if (m_waiting)
        wake = wake < 0 ? m_list.dueAtMs() : std::min(wake, m_list.dueAtMs());
    return wake;
}

void ShowSounds::sceneAppears(int scene)
{
    if (m_stopped)
        return;
    // The previous scene's sound ends even when the new scene has none.
    m_scene.stop();
    m_sceneSound.clear();
    std::string file;
    try {
        file = m_sceneSoundOf ? m_sceneSoundOf(scene) : std::string();
    } catch (const EngineError& e) {
        say(e.text());
        return;
    }
    if (file.empty())
        return;
    // Only a started sound is recorded, so tick watches nothing for a sound that failed at play().
    if (m_scene.play(file)) {
        m_sceneSound = file;
        return;
    }
    const std::string failure = m_scene.takeFailure();
    if (worthSaying(failure))
        say("The scene's sound cannot be played" + (failure.empty() ? "." : ": " + failure));
}

void ShowSounds::stop()
{
    // Guarded so that an explicit stop followed by the destructor stops the outputs only once.
    if (m_stopped)
        return;
    m_stopped = true;
    m_music.stop();
    m_scene.stop();
    m_current.clear();
    m_waiting = false;
}

} // namespace gf
