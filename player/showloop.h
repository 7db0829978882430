#pragma once

#include "engine/show.h"
#include "player/exitrules.h"

#include <string>

namespace gf
{

class GlyphSource;
class RandomSource;
class X11Display;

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

// The full-screen show (or the show inside a desktop's window) on an X display: it makes the
// windows, draws the show's frames through shared memory at 60 a second while the picture
// moves and sleeps in poll() on the X connection otherwise, ends on the inputs the project
// names (never inside a desktop's window, which ends it by going away) and on the stop
// signals.
class ShowLoop
{
public:
    struct Setup {
        ShowSetup show;
        ShowPictures* pictures = nullptr;
        GlyphSource* glyphs = nullptr;
        RandomSource* random = nullptr;
        ShowEvents* events = nullptr;      // may be null
        unsigned long long hostWindow = 0; // draw inside this window; 0 full screen
    };

    ShowLoop(X11Display& display, Setup setup);
    ~ShowLoop();
    ShowLoop(const ShowLoop&) = delete;
    ShowLoop& operator=(const ShowLoop&) = delete;

    // Runs the show until it ends. Returns 0 when the user or the desktop ended it, 1 when no
    // picture could be shown; throws gf::EngineError with the text to print when the windows
    // cannot be made (a host window that does not exist).
    int run();
    // What the show measured, for --stats (after run()).
    const ShowStats& stats() const;

private:
    struct Windows;
    bool handleEvents();
    void makeWindows();
    void followHost(Size size);

    X11Display& m_display;
    Setup m_setup;
    ExitRules m_rules;
    std::unique_ptr<Windows> m_windows;
    std::unique_ptr<Show> m_show;
    ShowStats m_stats;
    bool m_drawNow = false; // the frame changed size: draw it whole at once
};

} // namespace gf
