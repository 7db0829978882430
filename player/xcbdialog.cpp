/*
 * Draws small fixed-size dialog windows on an X connection without a toolkit, and runs a message
 * box with them. DialogWindow makes a top-level window with window-manager properties, a graphics
 * context and a copy of the keyboard mapping. Callers paint canvas(), send it with present() in
 * strips of PutImage requests, call map() and loop on next(), which turns this window's X events
 * into DialogEvents and drops the rest. The dialog namespace measures, wraps, elides and draws
 * text, boxes and buttons. closeDialogsOn() sets one descriptor shared by every window; once it is
 * readable, next() returns Close.
 */
#include "player/xcbdialog.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <unistd.h>

namespace gf
{

namespace
{

// Interns `name`, creating it when absent, and waits for the reply; XCB_ATOM_NONE when no reply
// comes.
xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return a;
}

// What closes every dialog besides its window manager; -1 when nothing does.
int g_closeOn = -1;

// Waits until the connection or g_closeOn can be read; false when g_closeOn can (or the wait
// fails for good).
bool waitForServer(xcb_connection_t* c)
{
    // Flushed first, since the awaited event may depend on requests still in xcb's buffer.
    xcb_flush(c);
    pollfd fds[2] = {{xcb_get_file_descriptor(c), POLLIN, 0}, {g_closeOn, POLLIN, 0}};
    for (;;) {
        // No timeout; POLLHUP on the close descriptor counts as readable, so a closed pipe also
        // ends the dialogs. A signal interruption retries the poll.
        if (::poll(fds, 2, -1) >= 0)
            return (fds[1].revents & (POLLIN | POLLHUP)) == 0;
        if (errno != EINTR)
            return false;
    }
}

} // namespace

void closeDialogsOn(int descriptor)
{
    // One value for all windows; next() reads it on each wait.
    g_closeOn = descriptor;
}

// The canvas is at least 1 x 1 and filled with kFace; the window takes the canvas's size, so both
// agree.
DialogWindow::DialogWindow(xcb_connection_t* connection, Size size, const std::string& title)
    : m_c(connection), m_canvas(std::max(size.width, 1), std::max(size.height, 1), dialog::kFace)
{
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
    m_depth = screen->root_depth;
    m_window = xcb_generate_id(m_c);
    const std::uint32_t mask = XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK;
    // The background is kFace without its top byte, so the server paints the same grey before
    // present() runs.
    const std::uint32_t values[] = {
        dialog::kFace & 0xffffffu, XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_KEY_PRESS |
                                       XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                                       XCB_EVENT_MASK_POINTER_MOTION |
                                       XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    // Centred across the screen and a third of the way down; e.g. a 200-pixel dialog on a
    // 1080-pixel screen gets y = 880 / 3 = 293.
    xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_window, screen->root,
                      std::int16_t((screen->width_in_pixels - m_canvas.width()) / 2),
                      std::int16_t((screen->height_in_pixels - m_canvas.height()) / 3),
                      std::uint16_t(m_canvas.width()), std::uint16_t(m_canvas.height()), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, mask, values);
    const xcb_atom_t utf8 = atom(m_c, "UTF8_STRING");
    // The same bytes go as WM_NAME in STRING and as _NET_WM_NAME in UTF8_STRING.
    xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, m_window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        std::uint32_t(title.size()), title.data());
    xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, m_window, atom(m_c, "_NET_WM_NAME"), utf8, 8,
                        std::uint32_t(title.size()), title.data());
    m_protocols = atom(m_c, "WM_PROTOCOLS");
    m_deleteWindow = atom(m_c, "WM_DELETE_WINDOW");
    // Listing WM_DELETE_WINDOW makes the window manager send a client message on close, which
    // next() turns into Close.
    xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, m_window, m_protocols, XCB_ATOM_ATOM, 32, 1,
                        &m_deleteWindow);
    // A dialog of fixed size: the window manager is asked not to resize it.
    std::uint32_t hints[18] = {};
    // WM_SIZE_HINTS has 18 fields: flags at 0, minimum width and height at 5 and 6, maximum at 7
    // and 8, all the canvas size.
    hints[0] = (1u << 4) | (1u << 5); // PMinSize, PMaxSize
    hints[5] = hints[7] = std::uint32_t(m_canvas.width());
    hints[6] = hints[8] = std::uint32_t(m_canvas.height());
    xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, m_window, XCB_ATOM_WM_NORMAL_HINTS,
                        XCB_ATOM_WM_SIZE_HINTS, 32, 18, hints);
    // Which program the window belongs to, for the window manager (to end one that stops
    // answering) and for the people who look.
    const std::uint32_t pid = std::uint32_t(::getpid());
    xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, m_window, atom(m_c, "_NET_WM_PID"),
                        XCB_ATOM_CARDINAL, 32, 1, &pid);
    char host[256] = {};
    // At most 255 bytes into a zeroed buffer, so the name ends in NUL even when truncated.
    if (::gethostname(host, sizeof host - 1) == 0)
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, m_window, XCB_ATOM_WM_CLIENT_MACHINE,
                            XCB_ATOM_STRING, 8, std::uint32_t(std::strlen(host)), host);
    const char wmClass[] = "glimmerfold\0Glimmerfold";
    // Instance and class as two NUL-terminated strings; sizeof counts the final NUL too.
    xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, m_window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                        sizeof wmClass, wmClass);
    m_gc = xcb_generate_id(m_c);
    xcb_create_gc(m_c, m_gc, m_window, 0, nullptr);

    // The keyboard's symbols, once: the few keys the windows answer are told by them.
    const xcb_setup_t* setup = xcb_get_setup(m_c);
    // The reply lists keysyms_per_keycode keysyms for each keycode from the minimum on; keyOf()
    // indexes it. Without a reply m_keysyms stays empty and every key reads as Other.
    m_minKeycode = setup->min_keycode;
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* map = xcb_get_keyboard_mapping_reply(
        m_c, xcb_get_keyboard_mapping(m_c, setup->min_keycode, std::uint8_t(count)), nullptr);
    if (map) {
        // At least 1, so keyOf() never maps every keycode onto index 0.
        m_symsPerCode = std::max<int>(map->keysyms_per_keycode, 1);
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
        m_keysyms.assign(syms, syms + xcb_get_keyboard_mapping_keysyms_length(map));
        std::free(map);
    }
}

DialogWindow::~DialogWindow()
{
    xcb_free_gc(m_c, m_gc);
    xcb_destroy_window(m_c, m_window);
    // Flushed so the window goes even when no later request flushes the connection.
    xcb_flush(m_c);
}

void DialogWindow::map()
{
    xcb_map_window(m_c, m_window);
    // Flushed so the map reaches the server before the caller waits in next().
    xcb_flush(m_c);
}

void DialogWindow::present()
{
    const int width = m_canvas.width();
    // Rows in strips that fit one request.
    const std::uint32_t maxBytes = xcb_get_maximum_request_length(m_c) * 4u - 64u;
    const int rowsPerPut = std::max(1, int(maxBytes / std::uint32_t(width * 4)));
    std::vector<std::uint32_t> strip;
    for (int y = 0; y < m_canvas.height(); y += rowsPerPut) {
        const int rows = std::min(rowsPerPut, m_canvas.height() - y);
        // The strip holds the rows back to back, whatever the canvas stride.
        strip.resize(std::size_t(width) * std::size_t(rows));
        for (int r = 0; r < rows; ++r)
            std::memcpy(&strip[std::size_t(r) * std::size_t(width)], m_canvas.row(y + r),
                        std::size_t(width) * 4);
        // The whole canvas is sent on every call, strip by strip from the top.
        xcb_put_image(m_c, XCB_IMAGE_FORMAT_Z_PIXMAP, m_window, m_gc, std::uint16_t(width),
                      std::uint16_t(rows), 0, std::int16_t(y), 0, m_depth,
                      std::uint32_t(strip.size() * 4),
                      reinterpret_cast<const std::uint8_t*>(strip.data()));
    }
    xcb_flush(m_c);
}

DialogKey DialogWindow::keyOf(xcb_keycode_t code, bool* shift) const
{
    // Only the first keysym of the keycode is looked at; a code past the mapping reads as 0 and
    // gives Other.
    const std::size_t at = std::size_t(code - m_minKeycode) * std::size_t(m_symsPerCode);
    const xcb_keysym_t sym = at < m_keysyms.size() ? m_keysyms[at] : 0;
    switch (sym) {
    case 0xff0d: // Return
    case 0xff8d: // KP_Enter
        return DialogKey::Enter;
    case 0xff1b:
        return DialogKey::Escape;
    case 0xfe20: // ISO_Left_Tab
        *shift = true;
        return DialogKey::Tab;
    case 0xff09:
        return DialogKey::Tab;
    case 0x20:
        return DialogKey::Space;
    case 0xff52:
        return DialogKey::Up;
    case 0xff54:
        return DialogKey::Down;
    case 0xff55:
        return DialogKey::PageUp;
    case 0xff56:
        return DialogKey::PageDown;
    case 0xff50:
        return DialogKey::Home;
    case 0xff57:
        return DialogKey::End;
    default:
        return DialogKey::Other;
    }
}

DialogEvent DialogWindow::next()
{
    for (;;) {
        xcb_generic_event_t* e = nullptr;
        // Without a close descriptor xcb blocks; with one, queued events come first and poll waits
        // on both descriptors only when the queue is empty.
        if (g_closeOn < 0) {
            e = xcb_wait_for_event(m_c);
        } else {
            // A connection error ends this loop with a null event, which returns Close below.
            while (!(e = xcb_poll_for_event(m_c)) && !xcb_connection_has_error(m_c)) {
                if (!waitForServer(m_c))
                    return DialogEvent{};
            }
        }
        if (!e)
            return DialogEvent{}; // the connection is gone
        DialogEvent out;
        bool mine = false;
        // The top bit marks events sent with SendEvent; masking it matches e.g. a client message
        // as 33 or as 161.
        switch (e->response_type & 0x7f) {
        case XCB_EXPOSE: {
            auto* x = reinterpret_cast<xcb_expose_event_t*>(e);
            // Only the last of a run of exposures (count 0) is returned, so a run repaints once.
            mine = x->window == m_window && x->count == 0;
            out.type = DialogEvent::Expose;
            break;
        }
        case XCB_BUTTON_PRESS:
        case XCB_BUTTON_RELEASE: {
            auto* b = reinterpret_cast<xcb_button_press_event_t*>(e);
            mine = b->event == m_window;
            out.at = Point{b->event_x, b->event_y};
            out.button = b->detail;
            const bool press = (e->response_type & 0x7f) == XCB_BUTTON_PRESS;
            // Buttons 4 and 5 are the wheel: their press comes as WheelUp or WheelDown and their
            // release is dropped.
            if (b->detail == 4 || b->detail == 5) {
                mine = mine && press;
                out.type = b->detail == 4 ? DialogEvent::WheelUp : DialogEvent::WheelDown;
            } else {
                out.type = press ? DialogEvent::Press : DialogEvent::Release;
            }
            break;
        }
        case XCB_MOTION_NOTIFY: {
            auto* m = reinterpret_cast<xcb_motion_notify_event_t*>(e);
            mine = m->event == m_window;
            out.type = DialogEvent::Motion;
            out.at = Point{m->event_x, m->event_y};
            break;
        }
        case XCB_KEY_PRESS: {
            auto* k = reinterpret_cast<xcb_key_press_event_t*>(e);
            mine = k->event == m_window;
            out.type = DialogEvent::Key;
            // Shift comes from the modifier state; keyOf() may set it too.
            out.shift = (k->state & XCB_MOD_MASK_SHIFT) != 0;
            out.key = keyOf(k->detail, &out.shift);
            break;
        }
        case XCB_CLIENT_MESSAGE: {
            auto* m = reinterpret_cast<xcb_client_message_event_t*>(e);
            // Only WM_DELETE_WINDOW under WM_PROTOCOLS counts; other client messages are dropped.
            mine = m->window == m_window && m->type == m_protocols &&
                   m->data.data32[0] == m_deleteWindow;
            out.type = DialogEvent::Close;
            break;
        }
        case XCB_DESTROY_NOTIFY: {
            auto* d = reinterpret_cast<xcb_destroy_notify_event_t*>(e);
            // The window being destroyed also reads as Close.
            mine = d->window == m_window;
            out.type = DialogEvent::Close;
            break;
        }
        default:
            break;
        }
        // Every event is freed; those not for this window are dropped and the wait goes on.
        std::free(e);
        if (mine)
            return out;
    }
}

namespace dialog
{

CaptionFont uiFont(int pointSize, bool bold)
{
    CaptionFont f;
    f.family = "Sans";
    f.pointSize = pointSize;
    f.bold = bold;
    return f;
}

void fillBox(Picture& target, const Box& box, Pixel colour)
{
    // Clipped first, so a box partly outside draws only what lies inside.
    const Box b = box.clipped(target.width(), target.height());
    for (int y = b.t; y < b.b; ++y)
        std::fill(target.row(y) + b.l, target.row(y) + b.r, colour);
}

void frameBox(Picture& target, const Box& box, Pixel colour)
{
    // Four one-pixel strips inside the box: top, bottom, left, right; corners are drawn twice.
    fillBox(target, Box{box.l, box.t, box.r, box.t + 1}, colour);
    fillBox(target, Box{box.l, box.b - 1, box.r, box.b}, colour);
    fillBox(target, Box{box.l, box.t, box.l + 1, box.b}, colour);
    fillBox(target, Box{box.r - 1, box.t, box.r, box.b}, colour);
}

void drawText(Picture& target, GlyphSource& glyphs, Point at, const std::string& text,
              const CaptionFont& font, Pixel colour, const Box& clip)
{
    const Box c = clip.clipped(target.width(), target.height());
    if (c.isEmpty() || text.empty())
        return;
    // The glyphs draw into a view of the clip box only.
    Picture view = Picture::view(target.row(c.t) + c.l, c.width(), c.height(), target.stride());
    // The position moves into the view's coordinates; e.g. (30, 20) with a clip from (10, 15)
    // becomes (20, 5). The view shares the target's stride, so glyphs land in the target.
    glyphs.draw(view, Point{at.x - c.l, at.y - c.t}, text, font, colour);
}

int lineHeight(GlyphSource& glyphs, const CaptionFont& font)
{
    // Four thirds of the ascent of "Ag", never less than the point size; e.g. an ascent of 12
    // gives 16.
    return std::max(glyphs.measure("Ag", font).ascent * 4 / 3, font.pointSize);
}

std::string elided(GlyphSource& glyphs, const std::string& text, const CaptionFont& font, int width)
{
    // Text that fits comes back unchanged, without an ellipsis.
    if (glyphs.measure(text, font).width <= width)
        return text;
    const std::string ellipsis = "\xe2\x80\xa6";
    std::string cut = text;
    while (!cut.empty()) {
        // Drop one whole UTF-8 character.
        std::size_t end = cut.size() - 1;
        // Continuation bytes (10xxxxxx) are stepped over, so a three-byte character at the end
        // goes whole.
        while (end > 0 && (static_cast<unsigned char>(cut[end]) & 0xc0) == 0x80)
            --end;
        cut.erase(end);
        // Stops at the longest prefix that fits with the ellipsis; if none does, the ellipsis
        // alone remains.
        if (glyphs.measure(cut + ellipsis, font).width <= width)
            break;
    }
    return cut + ellipsis;
}

std::vector<std::string> wrapText(GlyphSource& glyphs, const std::string& text,
                                  const CaptionFont& font, int width)
{
    std::vector<std::string> lines;
    std::size_t at = 0;
    // With <=, an empty text still gives one empty line.
    while (at <= text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string paragraph = text.substr(at, end - at);
        // A carriage return before the line break is dropped; tabs become spaces so they split
        // words.
        if (!paragraph.empty() && paragraph.back() == '\r')
            paragraph.pop_back();
        for (char& c : paragraph)
            if (c == '\t')
                c = ' ';
        std::string line;
        std::size_t i = 0;
        bool any = false;
        while (i < paragraph.size()) {
            std::size_t wordEnd = paragraph.find(' ', i);
            if (wordEnd == std::string::npos)
                wordEnd = paragraph.size();
            const std::string word = paragraph.substr(i, wordEnd - i);
            const std::string tried = line.empty() ? word : line + " " + word;
            // A word is added while the line fits; the first word of a line is taken even when too
            // wide, and eliding cuts it.
            if (glyphs.measure(tried, font).width <= width || line.empty()) {
                line = tried;
            } else {
                // The full line goes out and the word starts the next; only a lone over-wide word
                // is actually cut.
                lines.push_back(elided(glyphs, line, font, width));
                any = true;
                line = word;
            }
            // Steps past the space; consecutive spaces give empty words, which add extra spaces to
            // a started line.
            i = wordEnd + 1;
        }
        // An empty paragraph gives one empty line, so blank lines stay.
        if (!line.empty() || !any)
            lines.push_back(elided(glyphs, line, font, width));
        if (end == text.size())
            break;
        at = end + 1;
    }
    // A text that ends in a line break has no empty line after it.
    if (lines.size() > 1 && lines.back().empty() && !text.empty() && text.back() == '\n')
        lines.pop_back();
    return lines;
}

void drawButton(Picture& target, GlyphSource& glyphs, const Button& button, bool pressed)
{
    // A pressed button is filled darker; the default one gets a second, inner frame in the focus
    // colour.
    fillBox(target, button.box, pressed ? rgb(210, 210, 210) : rgb(250, 250, 250));
    frameBox(target, button.box, button.isDefault ? kFocus : kEdge);
    if (button.isDefault) {
        const Box inner{button.box.l + 1, button.box.t + 1, button.box.r - 1, button.box.b - 1};
        frameBox(target, inner, kFocus);
    }
    const CaptionFont font = uiFont();
    const TextExtent e = glyphs.measure(button.label, font);
    const int h = lineHeight(glyphs, font);
    // The label is centred by its measured width and the line height, and clipped to the button.
    drawText(target, glyphs,
             Point{button.box.l + (button.box.width() - e.width) / 2,
                   button.box.t + (button.box.height() - h) / 2},
             button.label, font, kText, button.box);
}

int buttonAt(const std::vector<Button>& buttons, Point at)
{
    // The first button in order whose box holds the point wins.
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i].box.contains(at.x, at.y))
            return int(i);
    return -1;
}

} // namespace dialog

bool runMessageBox(xcb_connection_t* connection, GlyphSource& glyphs, const std::string& title,
                   const std::string& text, MessageButtons kind)
{
    using namespace dialog;
    const CaptionFont font = uiFont();
    const int line = lineHeight(glyphs, font);
    // Text wraps at 420 pixels; the window is then sized to the widest line actually drawn.
    const int textWidth = 420;
    const std::vector<std::string> lines = wrapText(glyphs, text, font, textWidth);
    int widest = 0;
    for (const std::string& l : lines)
        widest = std::max(widest, glyphs.measure(l, font).width);
    const int buttonWidth = 88;
    const int buttonHeight = std::max(28, line + 10);
    const int buttonsWidth = kind == MessageButtons::OkCancel ? 2 * buttonWidth + 8 : buttonWidth;
    // The wider of text and buttons plus 20 pixels each side, at least 260; e.g. a 300-pixel line
    // gives 340.
    const int width = std::max(std::max(widest, buttonsWidth) + 40, 260);
    // E.g. three 16-pixel lines and 28-pixel buttons give 20 + 48 + 20 + 28 + 14 = 130.
    const int height = 20 + int(lines.size()) * line + 20 + buttonHeight + 14;

    DialogWindow window(connection, Size{width, height}, title);
    std::vector<Button> buttons;
    // Buttons sit at the right, 16 pixels from the edge and 14 from the bottom; OK is first and
    // the default, Cancel 8 pixels to its right.
    int x = width - 16 - buttonsWidth;
    const int y = height - 14 - buttonHeight;
    buttons.push_back(Button{Box::fromSize(x, y, buttonWidth, buttonHeight), "OK", true});
    if (kind == MessageButtons::OkCancel)
        buttons.push_back(
            Button{Box::fromSize(x + buttonWidth + 8, y, buttonWidth, buttonHeight), "Cancel"});
    // The button the left press went down on, drawn pressed until release; -1 for none.
    int pressed = -1;
    auto paint = [&] {
        Picture& c = window.canvas();
        c.fill(kFace);
        for (std::size_t i = 0; i < lines.size(); ++i)
            drawText(c, glyphs, Point{20, 20 + int(i) * line}, lines[i], font, kText,
                     Box{0, 0, width, height});
        for (std::size_t i = 0; i < buttons.size(); ++i)
            drawButton(c, glyphs, buttons[i], int(i) == pressed);
        window.present();
    };
    // Painted before map(); the Expose that follows mapping sends it again.
    paint();
    window.map();
    // Close and Escape give false, except with a lone OK, where they give true.
    const bool cancelAnswer = kind == MessageButtons::Ok;
    for (;;) {
        const DialogEvent e = window.next();
        switch (e.type) {
        case DialogEvent::Expose:
            paint();
            break;
        case DialogEvent::Close:
            return cancelAnswer;
        case DialogEvent::Key:
            // Enter and Space give true whatever the pointer did.
            if (e.key == DialogKey::Enter || e.key == DialogKey::Space)
                return true;
            if (e.key == DialogKey::Escape)
                return cancelAnswer;
            break;
        case DialogEvent::Press:
            if (e.button == 1) {
                // A press outside every button leaves -1, so its release does nothing.
                pressed = buttonAt(buttons, e.at);
                paint();
            }
            break;
        case DialogEvent::Release:
            if (e.button == 1 && pressed >= 0) {
                const int released = buttonAt(buttons, e.at);
                const int was = pressed;
                pressed = -1;
                paint();
                // Only a release on the button pressed counts; index 0 is OK, so OK gives true and
                // Cancel false.
                if (released == was)
                    return was == 0;
            }
            break;
        default:
            break;
        }
    }
}

} // namespace gf
