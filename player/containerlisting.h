#pragma once

#include <cstdio>
#include <string>

namespace gf
{

class ScreenSaverFile;

// --list: the player program, every embedded file (offset, size, role, type), the project
// INI's length and the trailer, in file order; for the tool's preview player, which carries
// no project (trailer 0), the working project file it shows instead.
void listScreenSaver(ScreenSaverFile& file, std::FILE* out);
// --list of a bare player when there is no working project file to read.
void listBarePlayer(const std::string& path, long long playerLength,
                    const std::string& workingProjectFile, std::FILE* out);

// --extract DIR: writes the embedded project INI as "project.ini" and every embedded file
// under a name that tells its role ("scene0-picture.jpg", "music1.mp3", ...) into DIR,
// creating it, and prints each path. Returns the number of files written. Throws
// gf::EngineError.
int extractScreenSaver(ScreenSaverFile& file, const std::string& folder, std::FILE* out);

} // namespace gf
