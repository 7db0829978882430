/*
 * Writes the player's --list and --extract output with stdio. For a bare player it writes the
 * file, the program's length and the working project file. For a screen saver it writes the
 * engine's listing. Extraction takes the engine's file list, creates the folder, then copies each
 * stretch of the container to its own path and prints that path.
 */
#include "player/containerlisting.h"

#include "engine/error.h"
#include "engine/screensaverlisting.h"
#include "player/screensaverfile.h"

#include <cstdio>

namespace gf
{

namespace
{

// Written with stdio: the player carries no iostreams (their locales would double its size).
std::string inFolder(const std::string& folder, const std::string& name)
{
    // Exactly one slash goes between the folder and the name: "out/" and "out" both give
    // "out/a.jpg".
    if (!folder.empty() && folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

std::string bareNote(const std::string& workingProjectFile)
{
    return "no project embedded: shows the working project file " + workingProjectFile;
}

} // namespace

void listBarePlayer(const std::string& path, long long playerLength,
                    const std::string& workingProjectFile, std::FILE* out)
{
    std::fprintf(out, "File: %s\n", path.c_str());
    std::fprintf(out, "Player program: offset 0, size %lld\n", playerLength);
    std::fprintf(out, "Trailer: 0 (%s)\n", bareNote(workingProjectFile).c_str());
}

void listScreenSaver(ScreenSaverFile& file, std::FILE* out)
{
    const ScreenSaverReader& reader = file.reader();
    std::fprintf(out, "File: %s\n", reader.name().c_str());
    std::fputs(screenSaverListing(reader, bareNote(reader.settingsFile())).c_str(), out);
}

int extractScreenSaver(ScreenSaverFile& file, const std::string& folder, std::FILE* out)
{
    ScreenSaverReader& reader = file.reader();
    // The list is read before the folder is made, so an error while reading leaves no new folder
    // behind.
    const std::vector<ExtractedFile> files = extractedFiles(reader);
    if (!makeFolders(folder))
        throw EngineError("Cannot create folder " + folder);
    for (const ExtractedFile& f : files) {
        const std::string path = inFolder(folder, f.name);
        copyStretchTo(reader.file(), f.offset, f.size, path);
        std::fprintf(out, "%s\n", path.c_str());
    }
    return int(files.size());
}

} // namespace gf
