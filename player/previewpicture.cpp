/*
 * Shows the preview monitor picture in an X11 window until that window goes away. The window is
 * either a child created inside a host window given by id, or a titled window of its own. After
 * the first drawing, a loop drains XCB events, then blocks in poll on the display connection and
 * the stop-signal descriptor. A resize rebuilds the X11Frame at the new size and redraws;
 * destruction, Escape, the close button or a stop signal ends the loop.
 */
#include "player/previewpicture.h"

#include "engine/error.h"
#include "engine/previewmonitor.h"
#include "player/stopsignals.h"
#include "player/x11display.h"
#include "player/x11frame.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <poll.h>

namespace gf
{

namespace
{

void drawStretched(const Picture& shown, const ShowOptions& options, X11Frame& frame)
{
    // The picture is drawn into the frame's own picture by drawPreviewMonitor, then the whole
    // frame is put to the window.
    Picture target = frame.picture();
    drawPreviewMonitor(shown, options, target);
    frame.put(Box::fromSize(0, 0, target.width(), target.height()));
}

} // namespace

int runPreviewWindow(X11Display& display, const Picture& shown, const ShowOptions& options,
                     unsigned long long hostWindow, const std::string& title)
{
    xcb_connection_t* c = display.connection();
    xcb_window_t host = XCB_NONE;
    xcb_window_t window = XCB_NONE;
    Size size = kPreviewMonitorSize;
    if (hostWindow != 0) {
        host = xcb_window_t(hostWindow);
        const std::optional<Size> hostSize = display.windowSize(host);
        // Casting to xcb_window_t narrows the id, so a number wider than a window id no longer
        // equals the value passed in and is rejected like a missing window.
        if (!hostSize || host != hostWindow)
            throw EngineError("There is no window " + std::to_string(hostWindow) +
                              " to draw the preview in.");
        size = *hostSize;
        display.watch(host);
        // The child takes the host's current size. Later host resizes arrive as configure events
        // and are copied to the child in the loop.
        window = display.createChild(host, size);
        display.show(window, false);
    } else {
        window = display.createTitled(size, title);
        display.show(window, false);
    }
    // A window of its own ends when the desktop's close button is used.
    xcb_atom_t protocols = XCB_NONE;
    xcb_atom_t deleteWindow = XCB_NONE;
    if (host == XCB_NONE) {
        // With only_if_exists 0 the atom is created if needed. The reply is released with free, as
        // XCB replies are, and a failed request gives XCB_NONE.
        auto intern = [c](const char* name) {
            xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(
                c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr);
            const xcb_atom_t a = r ? r->atom : XCB_NONE;
            std::free(r);
            return a;
        };
        protocols = intern("WM_PROTOCOLS");
        deleteWindow = intern("WM_DELETE_WINDOW");
        // Listing WM_DELETE_WINDOW in WM_PROTOCOLS asks the window manager to send a client
        // message when the window is closed, which the loop below handles.
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, protocols, XCB_ATOM_ATOM, 32, 1,
                            &deleteWindow);
    }
    auto frame = std::make_unique<X11Frame>(display, window, size);
    drawStretched(shown, options, *frame);
    display.flush();

    const int stopFd = catchStopSignals();
    bool goOn = true;
    while (goOn) {
        // Every queued event is drained before poll. Events already read into XCB's queue do not
        // make the descriptor readable again, so stopping early could block with work pending.
        while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
            // The high bit marks events sent by another client; masking it handles those the same
            // way.
            switch (event->response_type & 0x7f) {
            case XCB_EXPOSE:
                frame->put(Box::fromSize(0, 0, frame->size().width, frame->size().height));
                break;
            case XCB_CONFIGURE_NOTIFY: {
                const auto* e = reinterpret_cast<xcb_configure_notify_event_t*>(event);
                const Size now{e->width, e->height};
                // In a host, the host's size is followed; otherwise the own window's. Empty sizes
                // and unchanged sizes cause no redraw.
                if (e->window == (host != XCB_NONE ? host : window) && now != frame->size() &&
                    !now.isEmpty()) {
                    if (host != XCB_NONE)
                        display.resize(window, now);
                    // The old frame is released before the new one replaces it, and the picture is
                    // drawn again at the new size.
                    frame = std::make_unique<X11Frame>(display, window, now);
                    drawStretched(shown, options, *frame);
                }
                break;
            }
            case XCB_DESTROY_NOTIFY: {
                const auto* e = reinterpret_cast<xcb_destroy_notify_event_t*>(event);
                if (e->window == host || e->window == window)
                    goOn = false;
                break;
            }
            case XCB_KEY_PRESS: {
                const auto* e = reinterpret_cast<xcb_key_press_event_t*>(event);
                // Escape ends only a window of its own; inside a host, the host's destruction ends
                // it.
                if (host == XCB_NONE && display.isEscape(e->detail))
                    goOn = false;
                break;
            }
            case XCB_CLIENT_MESSAGE: {
                const auto* e = reinterpret_cast<xcb_client_message_event_t*>(event);
                if (e->type == protocols && e->data.data32[0] == deleteWindow)
                    goOn = false;
                break;
            }
            default:
                break;
            }
            std::free(event);
        }
        if (!goOn || display.broken() || stopSignalCame())
            break;
        display.flush();
        // Queued requests are flushed first so drawing reaches the server before the process
        // blocks. A negative stop descriptor is left out of the poll set.
        pollfd fds[2] = {{display.fileDescriptor(), POLLIN, 0}, {stopFd, POLLIN, 0}};
        // A signal interrupting poll only restarts the loop, where stopSignalCame is checked;
        // other poll errors end it.
        if (::poll(fds, stopFd >= 0 ? 2 : 1, -1) < 0 && errno != EINTR)
            break;
    }
    // The frame goes before the window it draws to. Only a window of its own is destroyed here.
    frame.reset();
    if (host == XCB_NONE)
        display.destroy(window);
    display.flush();
    return 0;
}

} // namespace gf
