/*
 * Holds a frame of 32-bit pixels that one or more windows show, and sends rectangles of it to the
 * X server. The constructor checks that the screen takes the engine's pixels unchanged and creates
 * a graphics context. It then tries a shared-memory segment, falling back to an ordinary black
 * picture, and m_picture is the pixels to draw into either way. put() clips the box, waits for the
 * previous put through settle(), and sends each place's share through putPart(), as a
 * shared-memory image or as putPlain() strips. It then queues a GetInputFocus request whose reply
 * marks the server as done, and settle() collects that reply, so drawing over the pixels must wait
 * for it.
 */
#include "player/x11frame.h"

#include "engine/error.h"
#include "player/x11display.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>

namespace gf
{

namespace
{

// The screen keeps a pixel in 32 bits with red, green and blue in the low three bytes from the
// top: the engine's Pixel goes to it unchanged.
bool thirtyTwoBitTrueColour(xcb_connection_t* c, xcb_screen_t* screen)
{
    const xcb_setup_t* setup = xcb_get_setup(c);
    bool bpp32 = false;
    // The last pixmap format with the root depth decides the bits per pixel.
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
        if (f.data->depth == screen->root_depth)
            bpp32 = f.data->bits_per_pixel == 32;
    if (!bpp32 || setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST)
        return false;
    // Only the root visual counts; it is looked for in every allowed depth, and not finding it
    // gives false.
    for (auto d = xcb_screen_allowed_depths_iterator(screen); d.rem; xcb_depth_next(&d)) {
        for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v)) {
            if (v.data->visual_id == screen->root_visual)
                return v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR &&
                       v.data->red_mask == 0xff0000 && v.data->green_mask == 0xff00 &&
                       v.data->blue_mask == 0xff;
        }
    }
    return false;
}

// Waits until the server has done every request sent before.
void roundTrip(xcb_connection_t* c)
{
    // Waiting for a reply to a request sent last proves every earlier request was processed; the
    // reply is freed unread.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

} // namespace

X11Frame::X11Frame(X11Display& display, xcb_window_t window, Size size)
    : m_display(display), m_c(display.connection())
{
    // Checked before any X resource is made, so a refused screen leaves nothing to free.
    if (!thirtyTwoBitTrueColour(m_c, display.screen()))
        throw EngineError("This display keeps its pixels in a form the screen saver cannot draw "
                          "(it needs 24-bit colour).");
    m_depth = display.screen()->root_depth;
    m_gc = xcb_generate_id(m_c);
    const std::uint32_t noExposures[] = {0};
    // Graphics exposures are turned off for this context, so images drawn with it ask for no
    // exposure events.
    xcb_create_gc(m_c, m_gc, window, XCB_GC_GRAPHICS_EXPOSURES, noExposures);
    // A zero or negative side becomes 1, so the segment or picture is never empty; e.g. 0 x 600
    // becomes 1 x 600.
    size.width = std::max(1, size.width);
    size.height = std::max(1, size.height);
    if (!attachSharedMemory(size)) {
        m_own = Picture(size.width, size.height, rgb(0, 0, 0));
        // A null picture is taken as failed allocation.
        if (m_own.isNull())
            throw EngineError("There is not enough memory for a frame of " +
                              std::to_string(size.width) + " x " + std::to_string(size.height) +
                              " pixels.");
        m_picture = m_own;
    }
    // The window the frame is made for starts as its only place, showing the whole frame from (0,
    // 0).
    m_places.push_back({window, Point{}, Size{m_picture.width(), m_picture.height()}});
}

X11Frame::~X11Frame()
{
    // Any put the server may still be reading finishes before the segment goes.
    settle();
    if (m_shmSegment) {
        xcb_shm_detach(m_c, m_shmSegment);
        // The server must have let go of the segment before it is unmapped here.
        roundTrip(m_c);
        shmdt(m_shmAddress);
    }
    xcb_free_gc(m_c, m_gc);
}

bool X11Frame::attachSharedMemory(Size size)
{
    // GF_PLAYER_NO_SHM set: plain requests, as to a server on another machine (for tests).
    if (std::getenv("GF_PLAYER_NO_SHM"))
        return false;
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(m_c, &xcb_shm_id);
    if (!ext || !ext->present)
        return false;
    std::free(xcb_shm_query_version_reply(m_c, xcb_shm_query_version(m_c), nullptr));
    // Four bytes per pixel with no row padding, in size_t; e.g. 3840 x 2160 gives 33,177,600
    // bytes.
    const std::size_t bytes = std::size_t(size.width) * std::size_t(size.height) * 4;
    m_shmId = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (m_shmId < 0)
        return false;
    m_shmAddress = shmat(m_shmId, nullptr, 0);
    // shmat reports failure as (void*)-1, not null.
    if (m_shmAddress == reinterpret_cast<void*>(-1)) {
        shmctl(m_shmId, IPC_RMID, nullptr);
        m_shmAddress = nullptr;
        return false;
    }
    m_shmSegment = xcb_generate_id(m_c);
    // Checked so the error is waited for here: a server without access to the segment refuses only
    // at this point.
    xcb_generic_error_t* error = xcb_request_check(
        m_c, xcb_shm_attach_checked(m_c, m_shmSegment, std::uint32_t(m_shmId), 0));
    // The segment goes once both sides let go of it, also when the player is killed.
    shmctl(m_shmId, IPC_RMID, nullptr);
    if (error) {
        // The server is elsewhere or refuses: plain requests then.
        std::free(error);
        shmdt(m_shmAddress);
        m_shmAddress = nullptr;
        m_shmSegment = 0;
        return false;
    }
    // Cleared to black; the stride of width times four matches the tight layout of `bytes`.
    std::memset(m_shmAddress, 0, bytes);
    m_picture = Picture::view(static_cast<Pixel*>(m_shmAddress), size.width, size.height,
                              std::ptrdiff_t(size.width) * 4);
    return true;
}

void X11Frame::put(const Box& wanted)
{
    // An empty clipped box sends nothing and leaves a pending put as it is.
    const Box box = wanted.clipped(m_picture.width(), m_picture.height());
    if (box.isEmpty())
        return;
    // At most one put is pending: the previous marker reply is collected before new images are
    // queued.
    settle();
    bool sent = false;
    // Each place gets only the part of the box inside its own rectangle; with no overlap anywhere
    // no marker is sent.
    for (const Place& place : m_places) {
        const Box part = box.intersected(
            Box::fromSize(place.from.x, place.from.y, place.size.width, place.size.height));
        if (part.isEmpty())
            continue;
        putPart(place, part);
        sent = true;
    }
    if (!sent)
        return;
    // The reply to a request sent after the image comes once the server has done the image.
    m_taken = xcb_get_input_focus(m_c);
    m_pending = true;
    // Flushed so the server starts now while the player waits for the next frame.
    xcb_flush(m_c);
}

void X11Frame::showIn(std::vector<Place> places)
{
    // Replaces every place, the first window included; later puts and exposures use only this
    // list.
    m_places = std::move(places);
}

void X11Frame::exposed(xcb_window_t window, const Box& box)
{
    // The window's box is moved into frame coordinates; e.g. (0,0)-(100,50) in a window showing
    // from (1920, 0) becomes (1920,0)-(2020,50).
    for (const Place& place : m_places) {
        if (place.window == window) {
            const Box inFrame{box.l + place.from.x, box.t + place.from.y, box.r + place.from.x,
                              box.b + place.from.y};
            put(inFrame);
            return;
        }
    }
}

// Sends `box` of the frame (inside the place's part) to the place's window.
void X11Frame::putPart(const Place& place, const Box& box)
{
    if (m_shmSegment) {
        // The server copies the sub-rectangle out of the segment, given the whole frame's size and
        // the source offset, to the box moved back into window coordinates.
        xcb_shm_put_image(m_c, place.window, m_gc, std::uint16_t(m_picture.width()),
                          std::uint16_t(m_picture.height()), std::uint16_t(box.l),
                          std::uint16_t(box.t), std::uint16_t(box.width()),
                          std::uint16_t(box.height()), std::int16_t(box.l - place.from.x),
                          std::int16_t(box.t - place.from.y), m_depth, XCB_IMAGE_FORMAT_Z_PIXMAP, 0,
                          m_shmSegment, 0);
    } else {
        putPlain(place, box);
    }
}

void X11Frame::settle()
{
    if (!m_pending)
        return;
    // Cleared before waiting; a null reply after an error is freed too.
    m_pending = false;
    std::free(xcb_get_input_focus_reply(m_c, m_taken, nullptr));
}

void X11Frame::putPlain(const Place& place, const Box& box)
{
    // Each request carries as many whole rows as the server takes in one.
    const std::size_t rowBytes = std::size_t(box.width()) * 4;
    // The maximum request length counts four-byte units; 32 bytes are kept for the request header.
    const std::size_t limit = std::size_t(xcb_get_maximum_request_length(m_c)) * 4;
    const std::size_t header = 32;
    // At least one row; e.g. a 262,140-byte limit and 7680-byte rows (1920 pixels) give (262140 -
    // 32) / 7680 = 34 rows.
    const int rowsPerRequest =
        int(std::max<std::size_t>(1, (limit > header ? limit - header : rowBytes) / rowBytes));
    for (int top = box.t; top < box.b; top += rowsPerRequest) {
        const int rows = std::min(rowsPerRequest, box.b - top);
        // The buffer is reused; rows are copied because a box narrower than the frame is not
        // contiguous in the picture.
        m_rows.resize(rowBytes * std::size_t(rows));
        for (int y = 0; y < rows; ++y)
            std::memcpy(m_rows.data() + rowBytes * std::size_t(y), m_picture.row(top + y) + box.l,
                        rowBytes);
        xcb_put_image(m_c, XCB_IMAGE_FORMAT_Z_PIXMAP, place.window, m_gc,
                      std::uint16_t(box.width()), std::uint16_t(rows),
                      std::int16_t(box.l - place.from.x), std::int16_t(top - place.from.y), 0,
                      m_depth, std::uint32_t(m_rows.size()), m_rows.data());
    }
}

} // namespace gf
