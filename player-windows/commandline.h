#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gf
{

// What Windows (or the user) asked the screen saver to do, from its command line. Plain C++ so
// that it can be checked on any system.
struct WindowsCommand {
    enum class Mode {
        Show,     // "/s": full screen on every monitor
        Settings, // "/c", "/c:HWND" or no argument: the settings dialog
        Preview,  // "/p HWND": the small picture inside the display settings' monitor; "/p"
                  // alone shows it in a window of its own
        Help,     // "/?", "--help"
        Invalid,
    };
    Mode mode = Mode::Invalid;
    // Settings: the window the dialog belongs to (0: none); Preview: the window to draw in.
    std::uintptr_t window = 0;
    bool stats = false;  // "--stats": print the frames and scene times when the show ends
    std::string problem; // Invalid: what was wrong, for the user
};

// Reads the arguments after the program name. Switches start with '/' or '-', match without
// regard to case and may carry their value after a colon ("/c:1234", "/p:1234") or as the next
// argument ("/p 1234"), as Windows passes them. Window handles are decimal.
WindowsCommand parseWindowsCommand(const std::vector<std::string>& args);

} // namespace gf
