/*
 * Wraps an xcb connection to the X server named by DISPLAY: the constructor connects, picks the
 * screen, makes an invisible cursor, interns the two title atoms and records which key codes carry
 * the Escape keysym. monitors() asks RandR for monitor rectangles, falls back to CRTCs and then to
 * the whole screen, and makes exactly one primary. The window makers build cover, child and titled
 * windows on the root visual.
 */
#include "player/x11display.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/randr.h>

namespace gf
{

namespace
{

// Frees what xcb hands out with malloc.
struct FreeDeleter {
    // xcb replies are allocated with malloc and must be released with free, so Reply owns each one
    // and frees it on every return path.
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

// The keysym readEscapeCodes looks for in each key code's row of the keyboard mapping.
constexpr std::uint32_t kEscapeSym = 0xff1b;

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    // Sends the intern request and waits for its reply; only_if_exists is 0, so the server creates
    // the atom when it is new. XCB_NONE stands for a failed request.
    Reply<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr));
    return r ? r->atom : XCB_NONE;
}

// Monitors as RandR reports them, or an empty list when the extension is absent, the version query
// fails or no CRTC shows anything; monitors() supplies the fallback.
std::vector<MonitorArea> randrMonitors(xcb_connection_t* c, xcb_window_t root)
{
    std::vector<MonitorArea> found;
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_randr_id);
    if (!ext || !ext->present)
        return found;
    Reply<xcb_randr_query_version_reply_t> version(
        xcb_randr_query_version_reply(c, xcb_randr_query_version(c, 1, 5), nullptr));
    if (!version)
        return found;
    // The server answers with the version it supports up to the 1.5 asked for; only 1.5 or later
    // has GetMonitors.
    if (version->major_version > 1 || version->minor_version >= 5) {
        Reply<xcb_randr_get_monitors_reply_t> r(
            xcb_randr_get_monitors_reply(c, xcb_randr_get_monitors(c, root, 1), nullptr));
        if (r) {
            for (auto it = xcb_randr_get_monitors_monitors_iterator(r.get()); it.rem;
                 xcb_randr_monitor_info_next(&it)) {
                const xcb_randr_monitor_info_t* m = it.data;
                // Monitors with no size are skipped, as are CRTCs below, so every area found has
                // width and height above zero.
                if (m->width == 0 || m->height == 0)
                    continue;
                found.push_back({Box::fromSize(m->x, m->y, m->width, m->height), m->primary != 0});
            }
        }
        // An empty GetMonitors answer also falls through to the CRTC query instead of returning
        // nothing.
        if (!found.empty())
            return found;
    }
    // An older server: the CRTCs that show something.
    Reply<xcb_randr_get_screen_resources_current_reply_t> res(
        xcb_randr_get_screen_resources_current_reply(
            c, xcb_randr_get_screen_resources_current(c, root), nullptr));
    if (!res)
        return found;
    Reply<xcb_randr_get_output_primary_reply_t> primary(
        xcb_randr_get_output_primary_reply(c, xcb_randr_get_output_primary(c, root), nullptr));
    const xcb_randr_crtc_t* crtcs = xcb_randr_get_screen_resources_current_crtcs(res.get());
    const int n = xcb_randr_get_screen_resources_current_crtcs_length(res.get());
    for (int i = 0; i < n; ++i) {
        Reply<xcb_randr_get_crtc_info_reply_t> info(xcb_randr_get_crtc_info_reply(
            c, xcb_randr_get_crtc_info(c, crtcs[i], res->config_timestamp), nullptr));
        // A CRTC that is off reports zero width and height; it is skipped, as is one whose query
        // fails.
        if (!info || info->width == 0 || info->height == 0)
            continue;
        bool isPrimary = false;
        const xcb_randr_output_t* outputs = xcb_randr_get_crtc_info_outputs(info.get());
        for (int o = 0; o < xcb_randr_get_crtc_info_outputs_length(info.get()); ++o)
            isPrimary = isPrimary || (primary && outputs[o] == primary->output);
        found.push_back({Box::fromSize(info->x, info->y, info->width, info->height), isPrimary});
    }
    return found;
}

} // namespace

X11Display::X11Display(const std::string& program)
{
    const char* display = std::getenv("DISPLAY");
    const std::string prefix = program + ": cannot show anything: ";
    // An unset or empty DISPLAY is refused before any connection is tried.
    if (!display || !*display)
        throw NoDisplay(prefix + "no display is set (DISPLAY is empty).");
    int screenNumber = 0;
    // A null name makes xcb use DISPLAY and store the screen number it names in screenNumber.
    m_connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(m_connection)) {
        xcb_disconnect(m_connection);
        m_connection = nullptr;
        throw NoDisplay(prefix + "the display " + display + " cannot be opened.");
    }
    auto it = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
    // Steps through the roots list to the screen DISPLAY named, stopping early if the list ends
    // first.
    for (int i = 0; i < screenNumber && it.rem; ++i)
        xcb_screen_next(&it);
    m_screen = it.data;

    // An empty cursor: a 1 x 1 pixmap with nothing set in its mask.
    const xcb_pixmap_t pixmap = xcb_generate_id(m_connection);
    xcb_create_pixmap(m_connection, 1, pixmap, root(), 1, 1);
    m_hiddenCursor = xcb_generate_id(m_connection);
    // The empty pixmap serves as both source and mask, so no pixel of the cursor is drawn; the
    // pixmap can be freed right after, since the cursor keeps what it needs.
    xcb_create_cursor(m_connection, m_hiddenCursor, pixmap, pixmap, 0, 0, 0, 0, 0, 0, 0, 0);
    xcb_free_pixmap(m_connection, pixmap);
    m_netWmName = atom(m_connection, "_NET_WM_NAME");
    m_utf8String = atom(m_connection, "UTF8_STRING");
    readEscapeCodes();
}

X11Display::~X11Display()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

int X11Display::fileDescriptor() const
{
    return xcb_get_file_descriptor(m_connection);
}

bool X11Display::broken() const
{
    return xcb_connection_has_error(m_connection) != 0;
}

void X11Display::readEscapeCodes()
{
    const xcb_setup_t* setup = xcb_get_setup(m_connection);
    const int first = setup->min_keycode;
    // For example min_keycode 8 and max_keycode 255 ask for 248 rows; the reply holds count times
    // keysyms_per_keycode symbols, key code first + k starting at offset k * per.
    const int count = setup->max_keycode - setup->min_keycode + 1;
    Reply<xcb_get_keyboard_mapping_reply_t> map(xcb_get_keyboard_mapping_reply(
        m_connection,
        xcb_get_keyboard_mapping(m_connection, xcb_keycode_t(first), std::uint8_t(count)),
        nullptr));
    if (!map)
        return;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map.get());
    const int per = map->keysyms_per_keycode;
    for (int k = 0; k < count; ++k)
        for (int s = 0; s < per; ++s)
            if (syms[k * per + s] == kEscapeSym)
                m_escapeCodes.push_back(xcb_keycode_t(first + k));
}

bool X11Display::isEscape(xcb_keycode_t code) const
{
    for (xcb_keycode_t e : m_escapeCodes)
        if (e == code)
            return true;
    return false;
}

std::vector<MonitorArea> X11Display::monitors() const
{
    std::vector<MonitorArea> found = randrMonitors(m_connection, root());
    if (found.empty())
        found.push_back(
            {Box::fromSize(0, 0, m_screen->width_in_pixels, m_screen->height_in_pixels), true});
    // Keeps only the first primary: flags false, true, true become false, true, false; with none
    // flagged, the first monitor becomes primary below.
    bool anyPrimary = false;
    for (MonitorArea& m : found) {
        m.primary = m.primary && !anyPrimary;
        anyPrimary = anyPrimary || m.primary;
    }
    if (!anyPrimary)
        found.front().primary = true;
    return found;
}

xcb_window_t X11Display::createCover(const Box& area)
{
    const xcb_window_t w = xcb_generate_id(m_connection);
    const std::uint32_t mask =
        XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK | XCB_CW_CURSOR;
    // Values follow the mask's bits from lowest to highest, as xcb requires: background,
    // override-redirect, event mask, cursor. Override-redirect keeps the window manager from
    // framing or moving the window.
    const std::uint32_t values[] = {m_screen->black_pixel, 1,
                                    XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_BUTTON_PRESS |
                                        XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_EXPOSURE |
                                        XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                                    m_hiddenCursor};
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, w, root(), std::int16_t(area.l),
                      std::int16_t(area.t), std::uint16_t(area.width()),
                      std::uint16_t(area.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      m_screen->root_visual, mask, values);
    static const char title[] = "Screen Saver";
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING,
                        8, sizeof title - 1, title);
    return w;
}

xcb_window_t X11Display::createChild(xcb_window_t parent, Size size)
{
    const xcb_window_t w = xcb_generate_id(m_connection);
    // No background of its own: where the window grows, what was there stays until the player
    // has drawn the new frame, instead of a flash of black.
    const std::uint32_t mask = XCB_CW_BACK_PIXMAP | XCB_CW_EVENT_MASK;
    const std::uint32_t values[] = {XCB_BACK_PIXMAP_NONE,
                                    XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, w, parent, 0, 0,
                      std::uint16_t(size.width), std::uint16_t(size.height), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, m_screen->root_visual, mask, values);
    return w;
}

xcb_window_t X11Display::createTitled(Size size, const std::string& title)
{
    const xcb_window_t w = xcb_generate_id(m_connection);
    const std::uint32_t mask = XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK;
    const std::uint32_t values[] = {m_screen->black_pixel, XCB_EVENT_MASK_EXPOSURE |
                                                               XCB_EVENT_MASK_STRUCTURE_NOTIFY |
                                                               XCB_EVENT_MASK_KEY_PRESS};
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, w, root(), 0, 0,
                      std::uint16_t(size.width), std::uint16_t(size.height), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, m_screen->root_visual, mask, values);
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING,
                        8, std::uint32_t(title.size()), title.data());
    // WM_NAME carries the bytes as STRING; _NET_WM_NAME repeats them as UTF-8 only when both atoms
    // were interned.
    if (m_netWmName != XCB_NONE && m_utf8String != XCB_NONE)
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, w, m_netWmName, m_utf8String, 8,
                            std::uint32_t(title.size()), title.data());
    return w;
}

void X11Display::destroy(xcb_window_t window)
{
    xcb_destroy_window(m_connection, window);
}

void X11Display::show(xcb_window_t window, bool takeFocus)
{
    xcb_map_window(m_connection, window);
    const std::uint32_t above[] = {XCB_STACK_MODE_ABOVE};
    // Raising after mapping puts the window above its siblings even when it was already mapped.
    xcb_configure_window(m_connection, window, XCB_CONFIG_WINDOW_STACK_MODE, above);
    if (takeFocus)
        xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
}

void X11Display::resize(xcb_window_t window, Size size)
{
    const std::uint32_t values[] = {std::uint32_t(size.width), std::uint32_t(size.height)};
    xcb_configure_window(m_connection, window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                         values);
}

void X11Display::watch(xcb_window_t window)
{
    const std::uint32_t values[] = {XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    xcb_change_window_attributes(m_connection, window, XCB_CW_EVENT_MASK, values);
}

std::optional<Size> X11Display::windowSize(xcb_window_t window) const
{
    if (window == XCB_NONE)
        return std::nullopt;
    // A missing window gives an error instead of a reply; the error is freed here and the result
    // is nullopt.
    xcb_generic_error_t* error = nullptr;
    Reply<xcb_get_geometry_reply_t> r(
        xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), &error));
    std::free(error);
    if (!r)
        return std::nullopt;
    return Size{r->width, r->height};
}

std::optional<Point> X11Display::pointer() const
{
    Reply<xcb_query_pointer_reply_t> r(
        xcb_query_pointer_reply(m_connection, xcb_query_pointer(m_connection, root()), nullptr));
    if (!r)
        return std::nullopt;
    return Point{r->root_x, r->root_y};
}

void X11Display::grabKeyboard(xcb_window_t window)
{
    // The call waits for the server's answer, so the grab is in place or refused when it returns;
    // the reply's status is not looked at.
    Reply<xcb_grab_keyboard_reply_t> r(
        xcb_grab_keyboard_reply(m_connection,
                                xcb_grab_keyboard(m_connection, 1, window, XCB_CURRENT_TIME,
                                                  XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
                                nullptr));
}

void X11Display::flush()
{
    // Sends the requests xcb has buffered, so windows made, shown or resized appear without
    // waiting for the next call that needs a reply.
    xcb_flush(m_connection);
}

} // namespace gf
