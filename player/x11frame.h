#pragma once

#include "engine/geometry.h"
#include "engine/picture.h"

#include <vector>
#include <xcb/xcb.h>

namespace gf
{

class X11Display;

// The frame a window shows: 32-bit pixels in a shared-memory segment the X server reads
// directly (MIT-SHM), or, where the server cannot share memory with the player (another
// machine, no extension), in the player's memory sent with plain PutImage requests. One frame
// may be shown by several windows, each showing a part of it (one show across monitors).
class X11Frame
{
public:
    // A window showing the part of the frame whose top left pixel is `from`.
    struct Place {
        xcb_window_t window = XCB_NONE;
        Point from;
        Size size;
    };

    // A frame of `size` for `window`. Throws gf::EngineError when the screen's pixels are not
    // 32-bit true colour.
    X11Frame(X11Display& display, xcb_window_t window, Size size);
    ~X11Frame();
    X11Frame(const X11Frame&) = delete;
    X11Frame& operator=(const X11Frame&) = delete;

    // The pixels to draw into; the view stays valid as long as the frame.
    const Picture& picture() const { return m_picture; }
    Size size() const { return {m_picture.width(), m_picture.height()}; }
    bool sharedMemory() const { return m_shmSegment != 0; }

    // Sends the box of the frame to the window. With shared memory the server reads the pixels
    // after the call returns, while the player waits for the next frame's time; settle()
    // before drawing over them.
    void put(const Box& box);
    // Returns once the server has taken the pixels of every put() before.
    void settle();

    // The windows that show the frame from now on, in place of the one it was made for (all
    // of the same screen).
    void showIn(std::vector<Place> places);
    const std::vector<Place>& places() const { return m_places; }
    // Puts again the box of `window` (in the window's pixels) that the server lost; nothing
    // when the window does not show the frame.
    void exposed(xcb_window_t window, const Box& box);

private:
    bool attachSharedMemory(Size size);
    void putPart(const Place& place, const Box& box);
    void putPlain(const Place& place, const Box& box);

    X11Display& m_display;
    xcb_connection_t* m_c;
    std::vector<Place> m_places;
    xcb_gcontext_t m_gc = 0;
    std::uint8_t m_depth = 24;
    bool m_pending = false; // a put() the server may still be reading
    xcb_get_input_focus_cookie_t m_taken{};
    // Shared memory.
    std::uint32_t m_shmSegment = 0;
    int m_shmId = -1;
    void* m_shmAddress = nullptr;
    // Plain PutImage.
    Picture m_own;
    std::vector<std::uint8_t> m_rows;
    Picture m_picture;
};

} // namespace gf
