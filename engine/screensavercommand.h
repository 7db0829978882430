#pragma once

#include "engine/geometry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace gf
{

// What a screen saver was asked to do by its command line: the same words on every system.
// Desktops start it with a screen-saver switch ("/s", "/c", "/p"), xscreensaver and the desktops
// that follow it with "-root" or "-window-id", and people with the long options.
struct ScreenSaverCommand {
    enum class Mode {
        Show,     // "/s", "\s", "-s", "-root", "-window-id ID": the show
        Settings, // "/c", "/c:HWND", "/c HWND", or no argument at all: the settings window
        Preview,  // "/p HWND", "/p:HWND": the display settings' little monitor; "/p" alone
                  // shows it in a window of its own
        List,     // "--list": what the file carries
        Extract,  // "--extract DIR": the project and every embedded file into DIR
        FrameAt,  // "--frame-at MS --size WxH --out FILE": one frame of the show into a file
        Licenses, // "--licenses": the licence texts of what the program holds
        Help,     // "--help", "-h", "/?", "-?"
        Invalid,
    };
    Mode mode = Mode::Invalid;
    // Show and Preview: the window to draw inside (0: a window of its own); Settings: the
    // window the settings belong to (0: none).
    std::uint64_t window = 0;
    bool stats = false;         // "--stats" (anywhere): print the frames and scene times at the end
    std::string folder;         // Extract: the folder
    std::int64_t frameAtMs = 0; // FrameAt: the show's time, in ms from its start
    Size frameSize;             // FrameAt: the frame's size
    std::string frameOut;       // FrameAt: the file to write
    std::string problem;        // Invalid: what was wrong, one sentence for the user
};

// Reads the arguments after the program's name (blank ones are passed over). Screen-saver switches
// start with '/', '\' or
// '-', match without regard to case, and take their value after a colon ("/p:1234") or as the
// next argument ("/p 1234"), as shells pass them. "--stats" may stand anywhere.
// `xscreensaverWindow` is the environment's XSCREENSAVER_WINDOW: the window a show started
// with "-root" or "/s" draws inside (xscreensaver names it so; "-window-id" names it on the
// command line and wins).
ScreenSaverCommand parseScreenSaverCommand(const std::vector<std::string>& args,
                                           const std::string& xscreensaverWindow = {});

// A window as desktops write it on a command line: decimal, or hexadecimal after "0x"
// (X11 ids often are). 0 when the text is none.
std::uint64_t parseWindowId(const std::string& text);

// The lines "--help" prints (and a wrong argument after its reason), for the program `name`.
// `x11` adds the switches that only an X11 desktop gives ("-root", "-window-id").
std::string screenSaverUsage(const std::string& name, bool x11);

// The largest side a frame at a given time is drawn at.
inline constexpr int kFrameAtMaxSide = 16384;

// A time in ms as `--frame-at` takes it: decimal digits, 0 or more; nullopt otherwise.
std::optional<std::int64_t> parseFrameAtMs(const std::string& text);
// A size as `--size` takes it: "WxH", each side 1..kFrameAtMaxSide; nullopt otherwise.
std::optional<Size> parseFrameSize(const std::string& text);

} // namespace gf
