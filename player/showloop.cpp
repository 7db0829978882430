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

struct ShowLoop::Windows {
    xcb_window_t host = XCB_NONE;     // the desktop's window, when drawing inside one
    xcb_window_t show = XCB_NONE;     // where the show is drawn
    std::vector<xcb_window_t> covers; // black over the other monitors
    std::unique_ptr<X11Frame> frame;
    // On a large screen, a second frame for the frames that are drawn whole: one is drawn while
    // the server still takes the other.
    std::unique_ptr<X11Frame> alternate;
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
    // The show's worker stops before the frame it draws into goes.
    m_show.reset();
    if (m_windows) {
        m_windows->frame.reset();
        m_windows->alternate.reset();
        for (xcb_window_t w : m_windows->covers)
            m_display.destroy(w);
        if (m_windows->show != XCB_NONE && m_windows->host == XCB_NONE)
            m_display.destroy(m_windows->show);
        m_display.flush();
    }
}

const ShowStats& ShowLoop::stats() const
{
    return m_show ? m_show->stats() : m_stats;
}

void ShowLoop::makeWindows()
{
    m_windows = std::make_unique<Windows>();
    Windows& w = *m_windows;
    Size size;
    if (m_setup.hostWindow != 0) {
        w.host = xcb_window_t(m_setup.hostWindow);
        const std::optional<Size> hostSize = m_display.windowSize(w.host);
        if (!hostSize || w.host != m_setup.hostWindow)
            throw EngineError("There is no window " + std::to_string(m_setup.hostWindow) +
                              " to show the screen saver in.");
        size = *hostSize;
        m_display.watch(w.host);
        w.show = m_display.createChild(w.host, size);
        m_display.show(w.show, false);
    } else {
        // The show on the primary monitor, every other one black; input on any ends it.
        for (const MonitorArea& m : m_display.monitors()) {
            const xcb_window_t cover = m_display.createCover(m.area);
            if (m.primary) {
                w.show = cover;
                size = {m.area.width(), m.area.height()};
            } else {
                w.covers.push_back(cover);
            }
        }
        for (xcb_window_t cover : w.covers)
            m_display.show(cover, false);
        m_display.show(w.show, true);
        m_display.grabKeyboard(w.show);
        if (const std::optional<Point> at = m_display.pointer())
            m_rules.pointerAt(*at);
    }
    w.frame = std::make_unique<X11Frame>(m_display, w.show, size);
    makeAlternateFrame();
}

void ShowLoop::makeAlternateFrame()
{
    Windows& w = *m_windows;
    w.alternate.reset();
    const Size size = w.frame->size();
    if (!w.frame->sharedMemory() || (long long)size.width * size.height < kAlternateFramesFrom)
        return;
    w.alternate = std::make_unique<X11Frame>(m_display, w.show, size);
    if (!w.alternate->sharedMemory()) {
        w.alternate.reset();
        return;
    }
    // Written now, while the first scene is made ready, rather than page by page in the
    // first frame drawn into it.
    Picture pixels = w.alternate->picture();
    pixels.fill(0);
}

void ShowLoop::followHost(Size size)
{
    Windows& w = *m_windows;
    if (size == w.frame->size() || size.isEmpty())
        return;
    m_display.resize(w.show, size);
    auto frame = std::make_unique<X11Frame>(m_display, w.show, size);
    m_show->setFrame(frame->picture());
    w.frame = std::move(frame);
    makeAlternateFrame();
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
            if (expose->window == w.show)
                w.frame->put(Box::fromSize(expose->x, expose->y, expose->width, expose->height));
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
            if (destroyed->window == w.host || destroyed->window == w.show)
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
    m_show = std::make_unique<Show>(m_setup.show, w.frame->picture(), *m_setup.pictures,
                                    *m_setup.glyphs, *m_setup.random, m_setup.events);
    m_display.flush();

    const int stopFd = catchStopSignals();
    MonotonicClock clock;
    FramePacer pacer;
    m_show->start(clock.nowMs());
    double due = clock.nowMs();
    bool ended = false;
    while (!ended) {
        double now = clock.nowMs();
        if (now >= due) {
            now = clock.nowMs();
            if (w.alternate && m_show->redrawsEveryPixelAt(now)) {
                // Drawn whole into the other frame, while the server may still take this one.
                std::swap(w.frame, w.alternate);
                m_show->setFrame(w.frame->picture());
            }
            // The frame before must have reached the screen before this one is drawn over it.
            w.frame->settle();
            now = clock.nowMs();
            const Box changed = m_show->advance(now);
            w.frame->put(changed);
            if (m_show->over())
                return m_show->exitCode();
            due = pacer.frameDrawn(now, m_show->animating(), m_show->wakeAtMs());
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
    m_show->finish(clock.nowMs());
    return 0;
}

} // namespace gf
