// A stand-in for the engine's Show, for testing the player's platform layer (windows,
// monitors, frames, input, signals, --stats) while the engine has no Show of its own: each
// scene cut in over the background, on screen for its seconds, in list order. It draws no
// transitions, splash or captions; the player's tests ask only for what it draws.
#include "engine/error.h"
#include "engine/rectcopy.h"
#include "engine/scenelayout.h"
#include "engine/schedule.h"
#include "engine/show.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace gf
{

// Both are empty: this Show does all of its drawing inside advance and setFrame.
struct Show::Prepared {
};
class Show::Worker
{
};

namespace
{
// Red is the low byte, green the next and blue the third; the top byte is ignored. For example,
// 0x00FF00 gives rgb(0, 255, 0).
Pixel colourOf(int ref)
{
    return rgb(ref & 255, (ref >> 8) & 255, (ref >> 16) & 255);
}

// Takes the vector by value so it can sort its own copy. For {3, 1, 2, 10}, the sorted values are
// {1, 2, 3, 10}, n = 4 is even, and the result is (2 + 3) / 2 = 2.5. An empty vector gives 0.
double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Every pattern receives three doubles; snprintf ignores the ones the pattern does not use. Text
// longer than 255 characters is cut short.
std::string format(const char* pattern, double a, double b = 0, double c = 0)
{
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, pattern, a, b, c);
    return buffer;
}
} // namespace

// The worst interval is 0 when there are none. The first-scene line appears only when firstSceneMs
// is not negative. Times are divided by 1000 and printed to three decimals, so heldMs 2500 reads
// "2.500 s".
std::string statsReport(const ShowStats& stats)
{
    std::string text = "Frames shown: " + std::to_string(stats.frames) + "\n";
    const double worst =
        stats.frameIntervalsMs.empty()
            ? 0
            : *std::max_element(stats.frameIntervalsMs.begin(), stats.frameIntervalsMs.end());
    text += format("Median frame interval: %.2f ms\n", median(stats.frameIntervalsMs));
    text += format("Worst frame interval: %.2f ms\n", worst);
    if (stats.firstSceneMs >= 0)
        text += format("First scene on screen after: %.1f ms\n", stats.firstSceneMs);
    for (const ShowStats::Scene& s : stats.scenes)
        text += "Scene " + std::to_string(s.scene) +
                format(": on screen %.3f s after its transition of %.3f s", s.heldMs / 1000,
                       s.transitionMs / 1000) +
                " (set: " + std::to_string(s.setSeconds) + " s)" + (s.ended ? " (ended)" : "") +
                "\n";
    return text;
}

Show::Show(ShowSetup setup, Picture frame, ShowPictures& pictures, GlyphSource& glyphs,
           RandomSource& random, ShowEvents* events)
    : m_setup(std::move(setup)), m_frame(frame), m_pictures(pictures), m_glyphs(glyphs),
      m_random(random), m_events(events)
{
}

Show::~Show() = default;

// Waiting makes the next advance choose a scene. m_wholeFrame makes it report the whole painted
// background.
void Show::start(double nowMs)
{
    m_startMs = nowMs;
    m_phase = Phase::Waiting;
    m_wholeFrame = true;
    m_frame.fill(colourOf(m_setup.options.backgroundColor));
}

// A hold ends once nowMs reaches m_holdEnd, and its length is recorded. Waiting then takes scenes
// in a cycle: with 3 scenes and m_next at 4, scene 1 is shown.
Box Show::advance(double nowMs)
{
    const Box whole = Box::fromSize(0, 0, m_frame.width(), m_frame.height());
    if (m_phase == Phase::Holding && nowMs >= m_holdEnd) {
        m_stats.scenes.back().heldMs = nowMs - m_heldSince;
        m_phase = Phase::Waiting;
    }
    if (m_phase == Phase::Waiting) {
        const int count = int(m_setup.scenes.size());
        const int n = int(m_next++ % std::size_t(count));
        // On a picture error, nothing is drawn and the phase stays Waiting, so the next call tries
        // the following scene. After count failures in a row, one for each scene, the show ends
        // with exit code 1.
        try {
            m_newImage = m_pictures.scenePicture(n, {m_frame.width(), m_frame.height()});
            m_failuresInRow = 0;
        } catch (const EngineError& e) {
            if (m_events)
                m_events->report(e.text());
            if (++m_failuresInRow >= count)
                end(nowMs, 1);
            return {};
        }
        m_currentScene = n;
        if (m_events)
            m_events->sceneAppears(n);
        const EngineScene& scene = m_setup.scenes[std::size_t(n)];
        // Held time and transition start at 0 and the scene is not yet ended. heldMs is filled in
        // when the hold ends or at finish. frames counts scenes shown, not redraws.
        m_stats.scenes.push_back({n, sceneSeconds(scene.duration), 0, 0, false});
        if (m_stats.firstSceneMs < 0)
            m_stats.firstSceneMs = nowMs - m_startMs;
        ++m_stats.frames;
        m_heldSince = nowMs;
        m_holdEnd = nowMs + sceneSeconds(scene.duration) * 1000.0;
        m_phase = Phase::Holding;
        m_wholeFrame = true;
        m_frame.fill(colourOf(m_setup.options.backgroundColor));
        // Sizes 2 and 3 set the fourth argument; only size 3 sets the fifth.
        const Box target = pictureTargetRect({m_newImage.width(), m_newImage.height()},
                                             {m_frame.width(), m_frame.height()}, true,
                                             scene.size == 2 || scene.size == 3, scene.size == 3);
        stretchCopy(m_newImage, Box::fromSize(0, 0, m_newImage.width(), m_newImage.height()),
                    m_frame, target);
    }
    // Returns the whole box once after any full repaint, then an empty Box while nothing has
    // changed.
    if (m_wholeFrame) {
        m_wholeFrame = false;
        return whole;
    }
    return {};
}

// Keeps the overlap of the two sizes at the top left. Going from 800×600 to 640×480 keeps the
// top-left 640×480.
void Show::setFrame(Picture frame)
{
    // The scene stays where it was; the rest is the background.
    Picture old = m_frame;
    m_frame = frame;
    m_frame.fill(colourOf(m_setup.options.backgroundColor));
    const int w = std::min(old.width(), m_frame.width());
    const int h = std::min(old.height(), m_frame.height());
    stretchCopy(old, Box::fromSize(0, 0, w, h), m_frame, Box::fromSize(0, 0, w, h));
    m_wholeFrame = true;
}

// True only while no scene is being held. A held scene needs no frames until wakeAtMs.
bool Show::animating() const
{
    return m_phase == Phase::Waiting;
}

// Gives the end of the hold while Holding and infinity once Over; otherwise it gives m_startMs.
double Show::wakeAtMs() const
{
    if (m_phase == Phase::Holding)
        return m_holdEnd;
    if (m_phase == Phase::Over)
        return std::numeric_limits<double>::infinity();
    return m_startMs;
}

// A second call does nothing. It closes the open hold's time, marks the last scene ended, and sets
// exit code 0.
void Show::finish(double nowMs)
{
    if (m_over)
        return;
    if (!m_stats.scenes.empty()) {
        if (m_phase == Phase::Holding)
            m_stats.scenes.back().heldMs = nowMs - m_heldSince;
        m_stats.scenes.back().ended = true;
    }
    end(nowMs, 0);
}

// nowMs is not used; end only sets the phase, the over flag and the exit code.
void Show::end(double nowMs, int exitCode)
{
    (void)nowMs;
    m_phase = Phase::Over;
    m_over = true;
    m_exitCode = exitCode;
}

} // namespace gf
