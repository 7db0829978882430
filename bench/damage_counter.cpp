// Counts what reaches the screen of an X server, from outside the program that draws: every
// XDamage report on the root window (which takes in every window's drawing) is one line
// "SECONDS X Y WIDTH HEIGHT" on stdout, SECONDS on the monotonic clock to the microsecond, so
// that a bench can set the frames against the player's own --stats. Ends on SIGTERM or when
// the server goes.
//
//   DISPLAY=:90 damage_counter > damage.txt &
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <poll.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

namespace
{
volatile std::sig_atomic_t g_stop = 0;
void onSignal(int)
{
    g_stop = 1;
}
double nowSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}
} // namespace

int main()
{
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "damage_counter: the display cannot be opened\n");
        return 1;
    }
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_damage_id);
    if (!ext || !ext->present) {
        std::fprintf(stderr, "damage_counter: the server has no DAMAGE extension\n");
        return 1;
    }
    std::free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_damage_damage_t damage = xcb_generate_id(c);
    xcb_damage_create(c, damage, root, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    xcb_flush(c);
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    std::printf("ready %.6f\n", nowSeconds());
    std::fflush(stdout);
    while (!g_stop) {
        while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
            if ((e->response_type & 0x7f) == ext->first_event + XCB_DAMAGE_NOTIFY) {
                const auto* d = reinterpret_cast<xcb_damage_notify_event_t*>(e);
                std::printf("%.6f %d %d %d %d\n", nowSeconds(), d->area.x, d->area.y, d->area.width,
                            d->area.height);
            }
            std::free(e);
        }
        if (xcb_connection_has_error(c))
            break;
        std::fflush(stdout);
        pollfd fd = {xcb_get_file_descriptor(c), POLLIN, 0};
        if (poll(&fd, 1, 200) < 0 && errno != EINTR)
            break;
    }
    std::fflush(stdout);
    xcb_disconnect(c);
    return 0;
}
