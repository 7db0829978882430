#pragma once

#include "engine/geometry.h"
#include "engine/picture.h"
#include "engine/showsystem.h"

#include <cstdint>
#include <string>
#include <vector>
#include <xcb/xcb.h>

namespace gf
{

// The little windows of the player and the installer (the settings window, a question) drawn
// without a toolkit: a window of fixed size whose pixels are a picture of ours, put on the
// screen whole, with the keys and pointer events they need.

// Keys the windows answer.
enum class DialogKey { Other, Enter, Escape, Tab, Space, Up, Down, PageUp, PageDown, Home, End };

struct DialogEvent {
    enum Type { Expose, Press, Release, Motion, WheelUp, WheelDown, Key, Close };
    Type type = Close;
    Point at;       // pointer events: where, inside the window
    int button = 0; // Press, Release: 1 left, 2 middle, 3 right
    DialogKey key = DialogKey::Other;
    bool shift = false;
};

class DialogWindow
{
public:
    // A top-level window of `size` on the connection's first screen, titled `title`, closable
    // by the window manager, which is told the program's process (_NET_WM_PID on this
    // machine); not shown until map().
    DialogWindow(xcb_connection_t* connection, Size size, const std::string& title);
    ~DialogWindow();
    DialogWindow(const DialogWindow&) = delete;
    DialogWindow& operator=(const DialogWindow&) = delete;

    xcb_window_t id() const { return m_window; }
    Picture& canvas() { return m_canvas; }
    void map();
    // Puts the canvas on the window.
    void present();
    // Waits for the window's next event; Close when the window manager closes it, the
    // connection ends, or closeDialogsOn()'s descriptor can be read.
    DialogEvent next();

private:
    DialogKey keyOf(xcb_keycode_t code, bool* shift) const;

    xcb_connection_t* m_c;
    xcb_window_t m_window = 0;
    xcb_gcontext_t m_gc = 0;
    std::uint8_t m_depth = 24;
    xcb_atom_t m_protocols = 0;
    xcb_atom_t m_deleteWindow = 0;
    Picture m_canvas;
    std::vector<xcb_keysym_t> m_keysyms;
    int m_minKeycode = 8;
    int m_symsPerCode = 1;
};

// The look of the windows.
namespace dialog
{
inline constexpr Pixel kFace = rgb(239, 239, 239);
inline constexpr Pixel kText = rgb(20, 20, 20);
inline constexpr Pixel kLink = rgb(0, 87, 174);
inline constexpr Pixel kEdge = rgb(160, 160, 160);
inline constexpr Pixel kField = rgb(255, 255, 255);
inline constexpr Pixel kFocus = rgb(48, 140, 198);

CaptionFont uiFont(int pointSize = 10, bool bold = false);

void fillBox(Picture& target, const Box& box, Pixel colour);
void frameBox(Picture& target, const Box& box, Pixel colour);
// One line of text with its cell's top-left corner at `at`, cut at `clip` (the text's own
// pixels outside it stay untouched).
void drawText(Picture& target, GlyphSource& glyphs, Point at, const std::string& text,
              const CaptionFont& font, Pixel colour, const Box& clip);
// The lines of `text` broken at blanks (and at its own line breaks) to fit `width`; a word
// longer than the width stands on a line of its own, cut with an ellipsis.
std::vector<std::string> wrapText(GlyphSource& glyphs, const std::string& text,
                                  const CaptionFont& font, int width);
// The text cut to fit `width`, ending in "…" when anything was cut.
std::string elided(GlyphSource& glyphs, const std::string& text, const CaptionFont& font,
                   int width);
// The height of a line of the font, in pixels.
int lineHeight(GlyphSource& glyphs, const CaptionFont& font);

struct Button {
    Box box;
    std::string label;
    bool isDefault = false;
};
void drawButton(Picture& target, GlyphSource& glyphs, const Button& button, bool pressed);
// The index of the button at `at`, or -1.
int buttonAt(const std::vector<Button>& buttons, Point at);
} // namespace dialog

// Every dialog window closes, as when its window manager closes it, once `descriptor` can be
// read (the player's stop signals: the desktop ending the program). -1, the default: nothing
// but the window manager and the user close them.
void closeDialogsOn(int descriptor);

// A message box: the title, the text (broken into lines) and its buttons, "OK" alone or "OK"
// and "Cancel". Enter answers with OK, Escape and closing the window with Cancel (OK when it is
// the only button). Returns true for OK.
enum class MessageButtons { Ok, OkCancel };
bool runMessageBox(xcb_connection_t* connection, GlyphSource& glyphs, const std::string& title,
                   const std::string& text, MessageButtons buttons);

} // namespace gf
