#pragma once

#include "engine/geometry.h"
#include "engine/picture.h"
#include "engine/randomsource.h"
#include "engine/screensavercommand.h"
#include "engine/show.h"

#include <cstdint>
#include <string>

namespace gf
{

class GlyphSource;

// The rate of the clock a frame at a given time is drawn on: 25 steps a second, one every 40 ms,
// the frame time the transition speeds were made for, so each step moves a transition on by
// exactly its speed's percent.
inline constexpr int kFrameAtRate = 25;

// The seed of the random numbers a show draws when every front end must draw the same ones (a
// frame at a given time, a video): made from the project's numbers and switches alone, the
// global settings and every scene's, never from a file's path or a text, which differ between
// the tool's project and the built screen saver that carries it.
std::uint32_t showSeed(const ShowSetup& setup);

// A show on a clock that steps evenly, `rate` steps a second: step n is at n * 1000 / rate ms.
// Every step is drawn, each picture is made ready inside the step that wants it (no worker) and
// the random numbers come from showSeed(), so the frame of a step is the same on every run and
// in every front end that draws with the same pictures and glyphs.
class SteppedShow
{
public:
    // Starts the show; no frame is drawn yet. `events` may be null. The pictures, glyphs and
    // events must outlive the stepped show.
    SteppedShow(ShowSetup setup, Size size, int rate, ShowPictures& pictures, GlyphSource& glyphs,
                ShowEvents* events);
    SteppedShow(const SteppedShow&) = delete;
    SteppedShow& operator=(const SteppedShow&) = delete;

    // Draws every step after the last one drawn up to `step`; nothing when it was drawn
    // already, or the show is over.
    void runTo(std::int64_t step);
    // The last step drawn, -1 before the first.
    std::int64_t step() const { return m_step; }
    // The moment of step `n`, in ms from the start of the show.
    double msOfStep(std::int64_t n) const { return double(n) * 1000.0 / m_rate; }
    // The last step at or before `ms`: the step whose frame is on screen at that moment.
    std::int64_t stepAt(std::int64_t ms) const;

    const Picture& frame() const { return m_show.frame(); }
    const Show& show() const { return m_show; }

private:
    int m_rate;
    RandomSource m_random;
    Show m_show;
    std::int64_t m_step = -1;
};

// The frame a show gives `ms` milliseconds after it starts, at `size`: the frame of the last step
// at or before `ms` on a clock of kFrameAtRate steps a second (see SteppedShow). Pictures that
// cannot be shown are reported to `events` (may be null) and left out, as the show leaves them
// out. Throws gf::EngineError when the show has no scenes, when none of its pictures can be
// shown, or when the size is not a picture's.
Picture frameAt(ShowSetup setup, Size size, std::int64_t ms, ShowPictures& pictures,
                GlyphSource& glyphs, ShowEvents* events = nullptr);

// Events of a frame drawn for `--frame-at`: each picture left out is said on standard error, one
// line each, at once.
class ReportedOnStandardError : public ShowEvents
{
public:
    void report(const std::string& line) override;
};

// What `--frame-at MS --size WxH --out FILE` asks for.
struct FrameAtRequest {
    std::int64_t ms = 0;
    Size size;
    std::string out;
};

} // namespace gf
