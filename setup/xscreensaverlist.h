#pragma once

#include <string>

namespace gf
{

// xscreensaver keeps the screen savers it offers in the "programs:" resource of the user's
// ~/.xscreensaver: one entry a line, each ending in "\n\" (a line break inside the value and a
// continuation of the resource), a leading "-" for an entry the user switched off, an optional
// "name" in double quotes, then the command, which runs through the shell with "-root" to draw
// on the window xscreensaver gives it. Installing a screen saver adds an entry at the top of
// that list; every other line of the file stays as it was, byte for byte.

// The command xscreensaver runs for `program`: the path in single quotes, then "-root".
std::string xscreensaverCommand(const std::string& program);

enum class XscreensaverListing {
    Added,          // the entry is in the new text
    AlreadyListed,  // an entry (on or off) runs the program already; the text is unchanged
    NoProgramsList, // the file has no programs: list (xscreensaver uses its built-in one)
    Removed,        // the entry was taken off the list in the new text
    NotListed,      // no entry runs the program; the text is unchanged
};

// The file's text with an entry for `program` named `name` at the top of its programs list.
struct XscreensaverText {
    XscreensaverListing listing = XscreensaverListing::NoProgramsList;
    std::string text;
};
XscreensaverText withScreenSaverListed(const std::string& fileText, const std::string& name,
                                       const std::string& program);

// The file's text without the entry that runs `program` (quoted or bare); every other line as
// it was, but for the line before a last entry, which loses the backslash that continued it.
// `listing` says Removed, NotListed or NoProgramsList.
XscreensaverText withScreenSaverUnlisted(const std::string& fileText, const std::string& program);

// Takes the screen saver off <home>/.xscreensaver's list, the file keeping its permissions;
// true when it was there. Throws SetupError when the file cannot be read or written.
bool removeFromXscreensaver(const std::string& home, const std::string& program);

// What installing did to the user's xscreensaver settings.
struct XscreensaverUpdate {
    bool hasXscreensaver = false; // `settingsFile` exists
    XscreensaverListing listing = XscreensaverListing::NoProgramsList;
    std::string settingsFile; // <home>/.xscreensaver
    std::string backupFile;   // <home>/.xscreensaver.before-glimmerfold, when written
};

// Adds the screen saver to <home>/.xscreensaver when that file exists: the file as it was is
// copied beside it first (.xscreensaver.before-glimmerfold), then the new text replaces it
// whole, with the file's own permissions. Nothing when the file is missing or already lists
// the program. Throws SetupError when the file cannot be read or written.
XscreensaverUpdate addToXscreensaver(const std::string& home, const std::string& name,
                                     const std::string& program);

// A line for the user about the update, or empty when there is nothing to say.
std::string xscreensaverUpdateText(const XscreensaverUpdate& update, const std::string& name);

} // namespace gf
