#pragma once

#include "engine/geometry.h"
#include "engine/picture.h"
#include "engine/settingstexts.h"
#include "engine/showsystem.h"
#include "engine/webaddress.h"

#include <functional>
#include <string>
#include <vector>
#include <xcb/xcb.h>

namespace gf
{

// What the settings window of a screen saver shows (" /c" and no argument): the engine's texts
// of [CustomizeSettingDlg] and the banner picture, decoded by the caller. Texts are UTF-8.
struct SettingsContent {
    std::string name;
    Picture banner;         // null when the screen saver has none
    std::string bannerLink; // empty when the banner is no link
    std::string author;
    std::string company;
    std::string website;
    std::string readme;
    // The licence texts of what the program holds, shown in the readme's place by the
    // "Licences" button; no button when empty.
    std::string licences;
    // Draws the screen saver's picture into the readme's place, of the picture's size, when
    // there is no readme text to show there. May be empty.
    std::function<void(Picture& place)> drawPreview;
};
SettingsContent settingsContentFrom(const SettingsTexts& texts, Picture banner);

// Opens a web page with xdg-open, started with fork and exec (never through a shell) and left
// to run on its own. False, opening nothing, for anything that is no web address by the
// engine's rule (engine/webaddress.h) or when xdg-open cannot be started.
bool openWebAddress(const std::string& text);

// Where the parts of the settings window lie, for drawing and for clicks.
struct SettingsLayout {
    Size window;
    Box banner; // empty without a banner
    Box name;
    Box author;
    Box company;
    Box website; // the link's text
    Box readme;  // the readme's field, frame included
    Box preview;
    Box close;
    Box licences; // empty without licence texts
};
SettingsLayout settingsLayout(GlyphSource& glyphs, const SettingsContent& content);

// Shows the settings window on the connection's first screen until the user closes it
// (Close, Escape or the window manager) and returns 0; 1 when the connection is lost. The
// banner (a link when bannerLink is a web address) sits on top, then the name, author,
// company and web site (a link when it is a web address), the readme text (scrolled with the
// wheel, the arrow and page keys, or a click on its bar), and the buttons "Licences" (when
// there are licence texts: they take the readme's place, and the button again gives it back),
// "Preview", which calls `preview`, and "Close". Links go to `open` (openWebAddress by default).
// Starts `program` with `arguments` on its own (twice forked, so it belongs to nobody here and
// leaves no zombie behind), never through a shell. False when it could not be started.
bool startDetachedProgram(const std::string& program, const std::vector<std::string>& arguments);

int runSettingsWindow(xcb_connection_t* connection, GlyphSource& glyphs,
                      const SettingsContent& content, const std::function<void()>& preview,
                      const std::function<void(const std::string& url)>& open = {});

} // namespace gf
