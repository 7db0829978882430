#include "player/showloop.h"

#include "engine/error.h"
#include "engine/framepacer.h"
#include "player/monotonicclock.h"
#include "player/stopsignals.h"
#include "player/threadpriority.h"
#include "player/x11display.h"
#include "player/x11frame.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <poll.h>
#include <vector>

namespace gf
{

// One show's frame, shown by the windows of the monitors it is on.
struct ShowLoop::ShowFrames {
    std::unique_ptr<X11Frame> frame;
    // On a large screen, a second frame for the frames that are drawn whole: one is drawn while
    // the server still takes the other.
    std::unique_ptr<X11Frame> alternate;
};

struct ShowLoop::Windows {
    xcb_window_t host = XCB_NONE;  // the desktop's window, when drawing inside one
    std::vector<xcb_window_t> own; // the windows the player made, one on each monitor
    std::vector<ShowFrames> shows; // by show
    MonitorChoice choice = MonitorChoice::PrimaryOnly;
};

namespace
{

// From this many pixels (above 2560 x 1440) drawing a whole frame and the server taking it
// may together outlast a frame's time, unless they overlap.
constexpr long long kAlternateFramesFrom = 3 << 20;

} // namespace

ShowLoop::ShowLoop(X11Display& display, Setup setup)
    : m_display(display), m_setup(std::move(setup)), m_rules(m_setup.show.options)
{
}

ShowLoop::~ShowLoop()
{
    // The shows' workers stop before the frames they draw into go.
    m_shows.reset();
    if (m_windows) {
        m_windows->shows.clear();
        for (xcb_window_t w : m_windows->own)
            m_display.destroy(w);
        m_display.flush();
    }
}

const ShowStats& ShowLoop::stats() const
{
    return m_shows ? m_shows->stats() : m_stats;
}

void ShowLoop::makeWindows()
{
    m_windows = std::make_unique<Windows>();
    Windows& w = *m_windows;
    if (m_setup.hostWindow == 0) {
        makeFullScreenWindows();
        return;
    }
    // Inside a desktop's window: one show, whatever the monitors.
    w.host = xcb_window_t(m_setup.hostWindow);
    const std::optional<Size> hostSize = m_display.windowSize(w.host);
    if (!hostSize || w.host != m_setup.hostWindow)
        throw EngineError("There is no window " + std::to_string(m_setup.hostWindow) +
                          " to show the screen saver in.");
    m_display.watch(w.host);
    const xcb_window_t child = m_display.createChild(w.host, *hostSize);
    w.own.push_back(child);
    m_display.show(child, false);
    w.shows.resize(1);
    w.shows[0].frame = std::make_unique<X11Frame>(m_display, child, *hostSize);
    makeAlternateFrame(w.shows[0]);
}

// A window over every monitor, and the frames of the shows the monitors setting plans on them;
// a monitor without a show stays black. Input on any of them ends the show.
void ShowLoop::makeFullScreenWindows()
{
    Windows& w = *m_windows;
    const std::vector<MonitorArea> monitors = m_display.monitors();
    std::vector<Box> areas;
    int primary = 0;
    for (const MonitorArea& m : monitors) {
        if (m.primary)
            primary = int(areas.size());
        areas.push_back(m.area);
    }
    w.choice = monitorChoice(m_setup.show.options.monitors);
    const MonitorPlan plan = planMonitors(areas, primary, w.choice);
    std::vector<std::vector<X11Frame::Place>> places(plan.shows.size());
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        const xcb_window_t cover = m_display.createCover(areas[i]);
        w.own.push_back(cover);
        const MonitorPlan::Part& part = plan.monitors[i];
        if (part.show >= 0)
            places[std::size_t(part.show)].push_back(
                {cover, part.from, Size{areas[i].width(), areas[i].height()}});
    }
    w.shows.resize(plan.shows.size());
    for (std::size_t s = 0; s < plan.shows.size(); ++s) {
        const Size size{plan.shows[s].width(), plan.shows[s].height()};
        ShowFrames& frames = w.shows[s];
        frames.frame = std::make_unique<X11Frame>(m_display, places[s].front().window, size);
        frames.frame->showIn(places[s]);
        makeAlternateFrame(frames);
    }
    // The primary monitor's window last, on top, with the keyboard.
    const xcb_window_t main = w.own[std::size_t(primary)];
    for (xcb_window_t window : w.own) {
        if (window != main)
            m_display.show(window, false);
    }
    m_display.show(main, true);
    m_display.grabKeyboard(main);
    if (const std::optional<Point> at = m_display.pointer())
        m_rules.pointerAt(*at);
}

void ShowLoop::makeAlternateFrame(ShowFrames& frames)
{
    frames.alternate.reset();
    const Size size = frames.frame->size();
    if (!frames.frame->sharedMemory() || (long long)size.width * size.height < kAlternateFramesFrom)
        return;
    const X11Frame::Place first = frames.frame->places().front();
    frames.alternate = std::make_unique<X11Frame>(m_display, first.window, size);
    if (!frames.alternate->sharedMemory()) {
        frames.alternate.reset();
        return;
    }
    frames.alternate->showIn(frames.frame->places());
    // Written now, while the first scene is made ready, rather than page by page in the
    // first frame drawn into it.
    Picture pixels = frames.alternate->picture();
    pixels.fill(0);
}

void ShowLoop::followHost(Size size)
{
    Windows& w = *m_windows;
    ShowFrames& frames = w.shows[0];
    if (size == frames.frame->size() || size.isEmpty())
        return;
    const xcb_window_t child = w.own.front();
    m_display.resize(child, size);
    auto frame = std::make_unique<X11Frame>(m_display, child, size);
    m_shows->show(0).setFrame(frame->picture());
    frames.frame = std::move(frame);
    makeAlternateFrame(frames);
    m_drawNow = true;
}

// Takes every event the server has sent. False when the show is to end.
bool ShowLoop::handleEvents()
{
    Windows& w = *m_windows;
    const bool inside = w.host != XCB_NONE;
    bool goOn = true;
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_display.connection())) {
        switch (event->response_type & 0x7f) {
        case XCB_KEY_PRESS: {
            const auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
            if (!inside && m_rules.keyEnds(m_display.isEscape(key->detail)))
                goOn = false;
            break;
        }
        case XCB_BUTTON_PRESS:
            if (!inside && m_rules.clickEnds())
                goOn = false;
            break;
        case XCB_MOTION_NOTIFY: {
            const auto* motion = reinterpret_cast<xcb_motion_notify_event_t*>(event);
            if (!inside && m_rules.moveEnds({motion->root_x, motion->root_y}))
                goOn = false;
            break;
        }
        case XCB_EXPOSE: {
            const auto* expose = reinterpret_cast<xcb_expose_event_t*>(event);
            const Box box = Box::fromSize(expose->x, expose->y, expose->width, expose->height);
            for (ShowFrames& frames : w.shows)
                frames.frame->exposed(expose->window, box);
            break;
        }
        case XCB_CONFIGURE_NOTIFY: {
            const auto* configure = reinterpret_cast<xcb_configure_notify_event_t*>(event);
            if (inside && configure->window == w.host)
                followHost({configure->width, configure->height});
            break;
        }
        case XCB_DESTROY_NOTIFY: {
            const auto* destroyed = reinterpret_cast<xcb_destroy_notify_event_t*>(event);
            for (xcb_window_t own : w.own)
                goOn = goOn && destroyed->window != own;
            if (destroyed->window == w.host)
                goOn = false;
            break;
        }
        default:
            break;
        }
        std::free(event);
    }
    if (m_display.broken())
        goOn = false;
    return goOn;
}

int ShowLoop::run()
{
    makeWindows();
    Windows& w = *m_windows;
    // The loop sleeps between frames; a scene made ready wakes it, so its transition starts
    // at once rather than at the next tick.
    m_setup.show.sceneReady = [this] { m_sceneReady.wake(); };
    // Once the first scene is on the screen, the next pictures decode in the time the frames
    // leave.
    m_setup.show.workerAhead = lowerThisThreadsPriority;
    std::vector<Picture> pictures;
    for (const ShowFrames& frames : w.shows)
        pictures.push_back(frames.frame->picture());
    m_shows = std::make_unique<MonitorShows>(m_setup.show, w.choice, std::move(pictures),
                                             *m_setup.pictures, *m_setup.glyphs, *m_setup.random,
                                             m_setup.events);
    m_display.flush();

    const int stopFd = catchStopSignals();
    MonotonicClock clock;
    FramePacer pacer;
    m_shows->start(clock.nowMs());
    double due = clock.nowMs();
    bool ended = false;
    while (!ended) {
        double now = clock.nowMs();
        if (now >= due) {
            now = clock.nowMs();
            for (std::size_t i = 0; i < w.shows.size(); ++i) {
                ShowFrames& frames = w.shows[i];
                Show& show = m_shows->show(int(i));
                if (frames.alternate && show.redrawsEveryPixelAt(now)) {
                    // Drawn whole into the other frame, while the server may still take this
                    // one.
                    std::swap(frames.frame, frames.alternate);
                    show.setFrame(frames.frame->picture());
                }
                // The frame before must have reached the screen before this one is drawn over
                // it.
                frames.frame->settle();
            }
            now = clock.nowMs();
            const std::vector<Box>& changed = m_shows->advance(now);
            for (std::size_t i = 0; i < w.shows.size(); ++i)
                w.shows[i].frame->put(changed[i]);
            if (m_shows->over())
                return m_shows->exitCode();
            due = pacer.frameDrawn(now, m_shows->animating(), m_shows->wakeAtMs());
        }
        if (!handleEvents() || stopSignalCame()) {
            ended = true;
            break;
        }
        // A new size asks for the whole new frame at once.
        if (m_drawNow) {
            m_drawNow = false;
            due = now;
        }
        xcb_flush(m_display.connection());

        now = clock.nowMs();
        const std::int64_t tickDue = m_setup.tick ? m_setup.tick(std::int64_t(now)) : -1;
        const double wake = tickDue >= 0 ? std::min(due, double(tickDue)) : due;
        pollfd fds[3] = {{m_display.fileDescriptor(), POLLIN, 0},
                         {m_sceneReady.fileDescriptor(), POLLIN, 0},
                         {stopFd, POLLIN, 0}};
        const nfds_t count = stopFd >= 0 ? 3 : 2;
        if (wake > now) {
            const double wait = std::min(wake - now, 3600.0 * 1000);
            timespec timeout{};
            timeout.tv_sec = time_t(wait / 1000);
            timeout.tv_nsec = long((wait - double(timeout.tv_sec) * 1000) * 1e6);
            if (ppoll(fds, count, &timeout, nullptr) < 0 && errno != EINTR)
                break;
        }
        if (m_sceneReady.drain())
            due = std::min(due, clock.nowMs());
    }
    m_shows->finish(clock.nowMs());
    return 0;
}

} // namespace gf
