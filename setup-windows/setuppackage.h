#pragma once

#include "engine/container.h"

#include <string>

namespace gf
{

// What a self-installing executable carries, read from its end: the [Setup] keys and where
// the screen saver lies inside the file. The screen saver is checked to be whole before
// anything trusts it. Plain C++ on the engine.
struct SetupPackage {
    std::string file; // as the user knows it
    InstallerLayout layout;
    std::string installTitle;
    std::string installMessage;
    std::string screensaverName;
    std::string publisher; // the screen saver's company, else its author (for the programs list)
};

// Throws gf::EngineError naming the file and what is wrong with it.
SetupPackage readSetupPackage(ReadableFile& file, const std::string& name);

// The lines --list prints.
std::string setupListing(const SetupPackage& package);

// "Untitled Screen Saver" stays; characters that cannot stand in a Windows file name become
// '_', and an empty name becomes "Screen Saver".
std::string fileNameFor(const std::string& screensaverName);

// The longest path Windows takes from a program that has not asked for long paths, without
// its ending zero.
inline constexpr std::size_t kMaxWindowsPath = 259;
// Beside the installed file its new copy is written first, with this ending.
inline constexpr char kPartEnding[] = ".part";

// The name a screen saver is installed under (without ".scr") and, when it is not the screen
// saver's name as it stands, the sentence that says why and what it became: characters that
// cannot stand in a file name, dots and blanks at the end (Windows drops them), a name Windows
// keeps for a device (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9, also with an extension),
// a name too long for a file in a folder of `folderLength` UTF-16 units. Throws
// gf::EngineError when the folder leaves no room for a name.
struct InstallName {
    std::string base;
    std::string note;
};
InstallName installNameFor(const std::string& screensaverName, std::size_t folderLength);

// Whether Windows keeps `name` (a file name, perhaps with an extension) for a device.
bool isReservedWindowsName(const std::string& name);

} // namespace gf
