#pragma once

#include <QString>
#include <QStringList>

namespace gf
{

// What the player was asked to do by its command line.
struct PlayerCommand {
    enum class Mode {
        Show,           // " /s", " \s", "-s": the screen saver, full screen
        Configure,      // " /c" or no argument: the settings dialog
        PreviewMonitor, // " /p <window>": the picture in the display settings' monitor
        List,           // --list: the embedded pieces
        Extract,        // --extract DIR: write the embedded INI and files into DIR
        Help,           // --help
        Invalid,
    };
    Mode mode = Mode::Invalid;
    QString argument; // Extract: the folder; PreviewMonitor: the window; Invalid: the reason
};

// Reads the arguments after the program name. Screen-saver switches are matched without
// regard to case and may carry a value after a colon ("/p:1234"), as desktop shells pass them.
PlayerCommand parsePlayerArguments(const QStringList& args);

} // namespace gf
