#pragma once

#include "engine/exitrules.h"
#include "engine/monitorshows.h"
#include "engine/show.h"
#include "player/wakepipe.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace gf
{

class GlyphSource;
class RandomSource;
class X11Display;

// The full-screen show (or the show inside a desktop's window) on an X display: it makes a
// window on every monitor and draws on them what the project's monitors setting asks (the show
// on the primary one, the same or other scenes on each, or one show across them all), draws the
// frames through shared memory at 60 a second while pictures move and sleeps in poll() on the
// X connection otherwise, ends on the inputs the project names on any monitor (never inside a
// desktop's window, which ends it by going away) and on the stop signals.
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
        // Called on every turn of the loop with the time (the show's sounds); returns when it
        // wants to be called again at the latest, -1 when it does not. May be empty.
        std::function<std::int64_t(std::int64_t nowMs)> tick;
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
    struct ShowFrames;
    bool handleEvents();
    void makeWindows();
    void makeFullScreenWindows();
    void makeAlternateFrame(ShowFrames& frames);
    void followHost(Size size);

    X11Display& m_display;
    Setup m_setup;
    ExitRules m_rules;
    std::unique_ptr<Windows> m_windows;
    WakePipe m_sceneReady; // the show's worker has made a scene ready
    std::unique_ptr<MonitorShows> m_shows;
    ShowStats m_stats;
    bool m_drawNow = false; // the frame changed size: draw it whole at once
};

} // namespace gf
