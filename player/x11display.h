#pragma once

#include "engine/geometry.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>
#include <xcb/xcb.h>

namespace gf
{

// The display cannot be had: the text says why in one line ("<program>: cannot show anything:
// no display is set (DISPLAY is empty).").
class NoDisplay : public std::runtime_error
{
public:
    explicit NoDisplay(const std::string& text) : std::runtime_error(text) {}
};

// One monitor of the X screen, in root-window pixels.
struct MonitorArea {
    Box area;
    bool primary = false;
};

// The player's connection to the X server: the default screen, its monitors (RandR), the
// windows the player makes and the facts about them it asks for.
class X11Display
{
public:
    // Connects to $DISPLAY. Throws NoDisplay naming `program`.
    explicit X11Display(const std::string& program);
    ~X11Display();
    X11Display(const X11Display&) = delete;
    X11Display& operator=(const X11Display&) = delete;

    xcb_connection_t* connection() const { return m_connection; }
    xcb_screen_t* screen() const { return m_screen; }
    xcb_window_t root() const { return m_screen->root; }
    int fileDescriptor() const;
    // Whether the connection broke (the server went away).
    bool broken() const;

    // The monitors of the screen: RandR 1.5's monitors, else its CRTCs, else the whole
    // screen. Exactly one is primary (the first, where RandR names none).
    std::vector<MonitorArea> monitors() const;

    // A window without a frame over `area` of the root (full screen), black until drawn, with
    // the pointer hidden and every key, click and pointer move of it reported.
    xcb_window_t createCover(const Box& area);
    // A window filling `parent` from its corner, for drawing inside a desktop's window; it
    // takes no input, which stays the desktop's.
    xcb_window_t createChild(xcb_window_t parent, Size size);
    // A window of its own with a title, for the preview picture without a host.
    xcb_window_t createTitled(Size size, const std::string& title);
    void destroy(xcb_window_t window);
    // Maps the window, puts it on top and gives it the keyboard.
    void show(xcb_window_t window, bool takeFocus);
    void resize(xcb_window_t window, Size size);
    // Asks to be told when the window changes size or goes (StructureNotify).
    void watch(xcb_window_t window);
    // The window's size, nothing when it does not exist.
    std::optional<Size> windowSize(xcb_window_t window) const;
    // Where the pointer is on the root window.
    std::optional<Point> pointer() const;
    // Whether the key code is the Escape key of the keyboard's mapping.
    bool isEscape(xcb_keycode_t code) const;
    // Tries to take the keyboard, so that keys reach the show wherever the focus was.
    void grabKeyboard(xcb_window_t window);
    void flush();

private:
    void readEscapeCodes();

    xcb_connection_t* m_connection = nullptr;
    xcb_screen_t* m_screen = nullptr;
    xcb_cursor_t m_hiddenCursor = XCB_NONE;
    std::vector<xcb_keycode_t> m_escapeCodes;
    xcb_atom_t m_netWmName = XCB_NONE;
    xcb_atom_t m_utf8String = XCB_NONE;
};

} // namespace gf
