#pragma once

namespace gf
{

// Frames are drawn at this interval while the picture moves: 60 a second. Xvfb and many
// drivers report no refresh rate, and a whole-millisecond interval (16) would drift from the
// display's.
inline constexpr double kFrameIntervalMs = 1000.0 / 60.0;

// The times a frame is due while the picture moves: on a grid of kFrameIntervalMs from the
// frame that started the movement. A frame drawn a little late keeps the grid (the next one is
// due at the grid's next tick, not a whole interval after the late one, and not at once), and a
// slow frame skips the ticks it missed (the next ones never come early to catch up). Every
// player's loop paces its frames with it.
class FramePacer
{
public:
    // A frame was drawn at `nowMs`; `moving` says whether the picture moves on. Returns when
    // the next frame is due while it moves, and `wakeWhenStill` (the show's own wake time)
    // when it holds still.
    double frameDrawn(double nowMs, bool moving, double wakeWhenStill);

private:
    bool m_moving = false;
    double m_due = 0;
};

} // namespace gf
