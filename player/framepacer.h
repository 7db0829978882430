#pragma once

namespace gf
{

// Frames are drawn at this interval while the picture moves: 60 a second. Xvfb and many
// drivers report no refresh rate, and a whole-millisecond interval (16) would drift from the
// display's.
inline constexpr double kFrameIntervalMs = 1000.0 / 60.0;

// The times a frame is due while the picture moves: on a grid of kFrameIntervalMs from the
// frame that started the movement, skipping the ticks that a slow frame missed (so a late
// frame never makes the next ones come early to catch up). Pure, for the loop and its tests.
class FramePacer
{
public:
    // A frame was drawn at `nowMs`; `moving` says whether the picture moves on. Returns when
    // the next frame is due while it moves (the caller waits for the show's own wake time
    // otherwise).
    double frameDrawn(double nowMs, bool moving);

private:
    bool m_moving = false;
    double m_due = 0;
};

} // namespace gf
