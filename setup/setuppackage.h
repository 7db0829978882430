#pragma once

#include "engine/container.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace gf
{

// A failure of the installer that the user reads: the text names the file and the cause.
class SetupError : public std::runtime_error
{
public:
    explicit SetupError(const std::string& text) : std::runtime_error(text) {}
    std::string text() const { return what(); }
};

// What a self-installing executable carries, read from its end: the [Setup] keys and where
// the screen saver lies inside the file. The screen saver is checked to be whole before
// anything trusts it.
struct SetupPackage {
    std::string file;
    InstallerLayout layout;
    std::string installTitle;
    std::string installMessage;
    std::string screensaverName;
};

// Throws SetupError naming the file and what is wrong with it.
SetupPackage readSetupPackage(const std::string& path);

// Where an installation goes.
struct InstallPlace {
    std::string folder;        // the screen saver goes here
    std::string desktopFolder; // the launcher goes here
};

// The per-user places: GLIMMERFOLD_INSTALL_DIR and GLIMMERFOLD_DESKTOP_DIR when set, otherwise
// the per-user data folder's "screensavers" folder ($XDG_DATA_HOME, else ~/.local/share) and
// the desktop (XDG_DESKTOP_DIR of ~/.config/user-dirs.dirs, else ~/Desktop).
InstallPlace defaultInstallPlace();

// "Untitled Screen Saver" -> "Untitled Screen Saver"; characters that cannot stand in a file
// name become '_', and an empty name becomes "Screen Saver".
std::string fileNameFor(const std::string& screensaverName);

// One argument of a desktop entry's Exec line: quoted, with the characters the quoting
// reserves escaped, then escaped once more as a string value of the entry ("%" as "%%").
std::string desktopExecArgument(const std::string& argument);
// A value of a desktop entry's string key: backslashes, line breaks and tabs escaped.
std::string desktopStringValue(const std::string& value);

// The text of a desktop launcher that starts `program` with "/s".
std::string desktopLauncher(const std::string& name, const std::string& program);

struct Installed {
    std::string screenSaver;
    std::string launcher;
};

// Copies the screen saver out of the package into the install folder (executable), and writes
// the desktop launcher (executable, as desktops ask of launchers they trust). Throws
// SetupError naming the file or folder and the cause; a failed install takes back what it
// wrote, the folders it made included.
Installed installScreenSaver(const SetupPackage& package, const InstallPlace& place);

struct Uninstalled {
    std::string screenSaver;          // where the screen saver is installed
    std::vector<std::string> removed; // the files removed (launcher, screen saver)
};

// Removes what installScreenSaver() put in `place` for this name: the launcher and the screen
// saver (and the screen savers' folder when that was the last one in it). Files that are not
// there are passed over. Throws SetupError "Cannot delete file <path>: <cause>".
Uninstalled uninstallScreenSaver(const std::string& screensaverName, const InstallPlace& place);

// The file's whole bytes; throws SetupError "Cannot open file <path>: <cause>".
std::string readWholeFileText(const std::string& path);
// Writes a whole file through a temporary file beside it, renamed over the target when
// complete, with the given mode; throws SetupError "Cannot create file <path>: <cause>" (or
// "Cannot write file ...") and leaves an existing target untouched on failure.
void writeWholeFileText(const std::string& path, const std::string& data, unsigned mode = 0644);

} // namespace gf
