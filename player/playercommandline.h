#pragma once

#include <string>
#include <vector>

namespace gf
{

// What the player was asked to do by its command line.
struct PlayerCommand {
    enum class Mode {
        Show,           // " /s", " \s", "-s", "-root", "-window-id ID": the screen saver
        Configure,      // " /c" or no argument: the settings window
        PreviewMonitor, // " /p [ID]": the picture of the display settings' monitor
        List,           // --list: the embedded pieces
        Extract,        // --extract DIR: write the embedded INI and files into DIR
        Help,           // --help
        Invalid,
    };
    Mode mode = Mode::Invalid;
    std::string argument; // Extract: the folder; PreviewMonitor: the window; Invalid: the reason
    // Show and PreviewMonitor: the X11 window to draw inside (0: a window of its own).
    unsigned long long windowId = 0;
    bool stats = false; // --stats: print what was on screen when the show ends
};

// Reads the arguments after the program name. Screen-saver switches are matched without
// regard to case and may carry a value after a colon ("/p:1234"), as desktop shells pass them.
// xscreensaver and the desktops that follow it (Xfce, MATE) start a hack with "-root" and name
// the window to draw in through XSCREENSAVER_WINDOW, passed here as `xscreensaverWindow`;
// "-window-id ID" names it on the command line. "--stats" may stand anywhere.
PlayerCommand parsePlayerCommandLine(const std::vector<std::string>& args,
                                     const std::string& xscreensaverWindow = std::string());

// An X11 window id as desktops write it: decimal, or hexadecimal after "0x". 0 when the text
// is not one.
unsigned long long parseWindowId(const std::string& text);

// The lines --help prints (and a wrong argument after its reason), for the program `name`.
std::string playerUsage(const std::string& name);

} // namespace gf
