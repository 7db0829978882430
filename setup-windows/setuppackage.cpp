/*
 * Reads a self-installing package through the engine's container reader and turns a screen saver's
 * name into a Windows file name. readSetupPackage takes the installer layout from the file's end
 * and requires the [Setup] key ScreenSaverSize. It hands that key's text to
 * placeInstalledScreenSaver with the layout. It then opens a Container over the screen saver's
 * stretch to check that it carries a project and to read its publisher. installNameFor cleans a
 * name step by step and collects a sentence for each change; fileNameFor does only the character,
 * ending and empty-name steps.
 */
#include "setuppackage.h"

#include "engine/error.h"
#include "engine/profileini.h"

#include <algorithm>
#include <vector>

namespace gf
{

// Every failure here is an EngineError whose text starts with `name`. The key is checked before
// placeInstalledScreenSaver, so a file without it gets the plain "not an installer" message.
SetupPackage readSetupPackage(ReadableFile& file, const std::string& name)
{
    SetupPackage p;
    p.file = name;
    p.layout = readInstallerLayout(file, name);
    const ProfileIni ini(p.layout.iniText);
    if (!ini.hasKey("Setup", "ScreenSaverSize"))
        throw EngineError(name + " is not an installer made by Glimmerfold, or it is damaged: "
                                 "its setup information names no screen saver.");
    placeInstalledScreenSaver(p.layout, name, ini.readString("Setup", "ScreenSaverSize"));
    p.installTitle = ini.readString("Setup", "InstallTitle");
    p.installMessage = ini.readString("Setup", "InstallMessage");
    p.screensaverName = ini.readString("Setup", "ScreensaverName", "Untitled Screen Saver");

    // The screen saver inside must itself be whole: its trailer and its project INI's length
    // must fit the stretch the installer gives it.
    Container inner(file, name, p.layout.screenSaverOffset, p.layout.screenSaverSize);
    if (!inner.hasProject())
        throw EngineError(name + " is damaged: the screen saver inside carries no project.");
    const ProfileIni project(inner.iniText());
    p.publisher = project.readString("CustomizeSettingDlg", "Company");
    // Company wins; Author is read only when Company reads empty.
    if (p.publisher.empty())
        p.publisher = project.readString("CustomizeSettingDlg", "Author");
    return p;
}

std::string setupListing(const SetupPackage& p)
{
    std::string out;
    out += "File: " + p.file + "\n";
    // The installer program fills the bytes before the screen saver, so its size is the screen
    // saver's offset: an offset of 120000 prints "size 120000".
    out += "Installer program: offset 0, size " + std::to_string(p.layout.screenSaverOffset) + "\n";
    out += "Screen saver: offset " + std::to_string(p.layout.screenSaverOffset) + ", size " +
           std::to_string(p.layout.screenSaverSize) + "\n";
    out += "Setup INI: offset " + std::to_string(p.layout.iniOffset) + ", size " +
           std::to_string(p.layout.iniLength) + "\n";
    out += "ScreensaverName: " + p.screensaverName + "\n";
    out += "InstallTitle: " + p.installTitle + "\n";
    out += "InstallMessage: " + p.installMessage + "\n";
    out += "Setup INI length: " + std::to_string(p.layout.iniLength) + "\n";
    return out;
}

namespace
{

// True when the last character is a dot or blank. An empty name gives false, so loops that pop
// while this holds stop at empty.
bool endsBadly(const std::string& name)
{
    return !name.empty() && (name.back() == '.' || name.back() == ' ');
}

// UTF-16 units of UTF-8 text: one per character, two for one beyond the first 65536.
std::size_t utf16Length(const std::string& text)
{
    std::size_t n = 0;
    for (unsigned char c : text) {
        // A lead byte (anything but 10xxxxxx) starts a character and counts one unit; a four-byte
        // lead (11110xxx) adds a second for the surrogate pair. Example: "é😀" is 6 bytes and 3
        // units.
        if ((c & 0xc0) != 0x80)
            ++n;
        if ((c & 0xf8) == 0xf0)
            ++n;
    }
    return n;
}

// The longest start of `text` of at most `units` UTF-16 units, never cut inside a character.
std::string cutToUnits(const std::string& text, std::size_t units)
{
    std::size_t used = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        std::size_t bytes = 1;
        if ((c & 0xe0) == 0xc0)
            bytes = 2;
        else if ((c & 0xf0) == 0xe0)
            bytes = 3;
        else if ((c & 0xf8) == 0xf0)
            bytes = 4;
        // Four-byte characters take two units, so with 3 units "ab😀" stops after "ab", because 2 +
        // 2 exceeds 3. Any other byte, a stray continuation byte included, advances one byte for
        // one unit.
        const std::size_t width = bytes == 4 ? 2 : 1;
        if (used + width > units)
            break;
        used += width;
        i += bytes;
    }
    return text.substr(0, i);
}

} // namespace

bool isReservedWindowsName(const std::string& name)
{
    // The part before the first dot counts, without blanks at its end: "nul.txt", "Con ".
    std::string stem = name.substr(0, name.find('.'));
    while (!stem.empty() && stem.back() == ' ')
        stem.pop_back();
    std::string upper;
    for (char c : stem)
        upper += (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
    if (upper == "CON" || upper == "PRN" || upper == "AUX" || upper == "NUL")
        return true;
    return upper.size() == 4 &&
           (upper.compare(0, 3, "COM") == 0 || upper.compare(0, 3, "LPT") == 0) &&
           upper[3] >= '1' && upper[3] <= '9';
}

InstallName installNameFor(const std::string& screensaverName, std::size_t folderLength)
{
    // The folder, a backslash, the name, ".scr" and the ending of the copy written first.
    const std::size_t fixed = folderLength + 1 + 4 + sizeof kPartEnding - 1;
    // Windows takes at most 255 units for one name.
    const std::size_t room = std::min<std::size_t>(
        fixed < kMaxWindowsPath ? kMaxWindowsPath - fixed : 0, 255 - 4 - (sizeof kPartEnding - 1));
    // With kPartEnding's 5 characters, fixed is the folder length plus 10, and a name is capped at
    // 246. Example: a 40-unit folder leaves min(209, 246) = 209 units; a 245-unit folder leaves 4,
    // under 8, and throws.
    if (room < 8)
        throw EngineError("Cannot install into a folder as deep as this one: it leaves no room "
                          "for the screen saver's file name.");

    InstallName result;
    std::vector<std::string> why;
    const std::string given(profile::trimmed(screensaverName));
    std::string name = given;
    bool replaced = false;
    for (char& c : name) {
        if (static_cast<unsigned char>(c) < 32 ||
            std::string("<>:\"/\\|?*").find(c) != std::string::npos) {
            c = '_';
            replaced = true;
        }
    }
    if (replaced)
        why.push_back("A file name in Windows cannot hold the characters \\ / : * ? \" < > |.");
    if (endsBadly(name)) {
        while (endsBadly(name))
            name.pop_back();
        why.push_back("Windows drops dots and blanks at the end of a file name.");
    }
    if (name.empty()) {
        name = "Screen Saver";
        why.push_back("\"" + given + "\" leaves no file name.");
    }
    // This runs after the ending is trimmed, so "nul." is already "nul". The stem gets an
    // underscore and any extension stays: "nul.txt" becomes "nul_.txt".
    if (isReservedWindowsName(name)) {
        const std::size_t dot = name.find('.');
        std::string stem = name.substr(0, dot);
        while (!stem.empty() && stem.back() == ' ')
            stem.pop_back();
        why.push_back("Windows keeps the name \"" + stem + "\" for a device.");
        name = stem + "_" + (dot == std::string::npos ? std::string() : name.substr(dot));
    }
    // The cut can leave a dot or blank at the end, so endsBadly is applied again after it.
    if (utf16Length(name) > room) {
        name = cutToUnits(name, room);
        while (endsBadly(name))
            name.pop_back();
        why.push_back("The name is longer than Windows takes for a file in the screen savers' "
                      "folder.");
    }
    result.base = name;
    // A name that passed every step gets an empty note; otherwise each reason is followed by a
    // blank, then the final name with ".scr".
    if (!why.empty()) {
        for (const std::string& w : why)
            result.note += w + " ";
        result.note += "The screen saver is installed as \"" + name + ".scr\".";
    }
    return result;
}

std::string fileNameFor(const std::string& screensaverName)
{
    // Does the same cleaning as the first steps of installNameFor, without the reserved-name and
    // length steps and without notes.
    std::string name(profile::trimmed(screensaverName));
    for (char& c : name) {
        if (static_cast<unsigned char>(c) < 32 ||
            std::string("<>:\"/\\|?*").find(c) != std::string::npos)
            c = '_';
    }
    // Windows drops dots and blanks at the end of a name.
    while (!name.empty() && (name.back() == '.' || name.back() == ' '))
        name.pop_back();
    if (name.empty())
        name = "Screen Saver";
    return name;
}

} // namespace gf
