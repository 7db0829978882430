#pragma once

#include <cstdio>
#include <string>

namespace gf
{

class ScreenSaverFile;

// --list: "File: PATH", then the engine's listing of the screen saver; for the tool's preview
// player, which carries no project (trailer 0), the working project file it shows instead.
void listScreenSaver(ScreenSaverFile& file, std::FILE* out);
// --list of a bare player when there is no working project file to read.
void listBarePlayer(const std::string& path, long long playerLength,
                    const std::string& workingProjectFile, std::FILE* out);

// --extract DIR: writes the files of the engine's extraction list into DIR, creating it, and
// prints each path. Returns the number of files written. Throws gf::EngineError.
int extractScreenSaver(ScreenSaverFile& file, const std::string& folder, std::FILE* out);

} // namespace gf
