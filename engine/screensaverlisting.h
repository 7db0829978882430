#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gf
{

class ScreenSaverReader;

// What --list says of a screen saver, line by line (each ending in '\n'): a table of the
// player program, every embedded file (offset, size, role, type) and the project INI in file
// order, then the INI's length and the trailer. A bare player carries no project: its size
// and the trailer with `bareNote` in brackets.
std::string screenSaverListing(const ScreenSaverReader& reader, const std::string& bareNote);

// One file --extract writes: its name in the folder and the stretch of the screen saver it
// holds.
struct ExtractedFile {
    std::string name;
    std::int64_t offset;
    std::int64_t size;
};
// What --extract writes, in file order: "project.ini" (the embedded INI), then every embedded
// file under a name that tells its role ("scene0-picture.jpg", "music1.mp3", ...). Throws
// gf::EngineError for a bare player, which carries no project.
std::vector<ExtractedFile> extractedFiles(const ScreenSaverReader& reader);

} // namespace gf
