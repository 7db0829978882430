#include "player/containerlisting.h"

#include "engine/error.h"
#include "player/screensaverfile.h"

#include <cstdio>

namespace gf
{

namespace
{

// Written with stdio: the player carries no iostreams (their locales would double its size).
void row(std::FILE* out, long long offset, long long size, const std::string& role,
         const std::string& type)
{
    std::fprintf(out, "%12lld  %12lld  %-20s  %s\n", offset, size, role.c_str(), type.c_str());
}

std::string inFolder(const std::string& folder, const std::string& name)
{
    if (!folder.empty() && folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

} // namespace

void listBarePlayer(const std::string& path, long long playerLength,
                    const std::string& workingProjectFile, std::FILE* out)
{
    std::fprintf(out, "File: %s\n", path.c_str());
    std::fprintf(out, "Player program: offset 0, size %lld\n", playerLength);
    std::fprintf(out, "Trailer: 0 (no project embedded: shows the working project file %s)\n",
                 workingProjectFile.c_str());
}

void listScreenSaver(ScreenSaverFile& file, std::FILE* out)
{
    Container& c = file.container();
    const auto& pieces = file.pieces();
    if (!file.embedded()) {
        listBarePlayer(file.path(), c.playerLength(pieces), file.settingsFile(), out);
        return;
    }
    std::fprintf(out, "File: %s\n", file.path().c_str());
    std::fprintf(out, "%12s  %12s  %-20s  %s\n", "Offset", "Size", "Role", "Type");
    row(out, 0, c.playerLength(pieces), "player program", "");
    for (const EmbeddedPiece& p : pieces)
        row(out, p.offset, p.size, pieceLabelText(p.role, p.index), p.type);
    std::fprintf(out, "%12lld  %12lld  project INI\n", (long long)c.iniOffset(),
                 (long long)c.iniLength());
    std::fprintf(out, "INI length: %lld\n", (long long)c.iniLength());
    std::fprintf(out, "Trailer: %d\n", int(c.trailer()));
}

int extractScreenSaver(ScreenSaverFile& file, const std::string& folder, std::FILE* out)
{
    if (!file.embedded())
        throw EngineError(file.path() + " carries no project: it is the tool's preview player.");
    if (!makeFolders(folder))
        throw EngineError("Cannot create folder " + folder);
    Container& c = file.container();
    const std::string iniPath = inFolder(folder, "project.ini");
    c.checkPiece(c.iniOffset(), c.iniLength());
    copyStretchTo(file.file(), c.iniOffset(), c.iniLength(), iniPath);
    std::fprintf(out, "%s\n", iniPath.c_str());
    int written = 1;
    for (const EmbeddedPiece& p : file.pieces()) {
        const std::string path = inFolder(folder, pieceFileNameText(p));
        c.checkPiece(p.offset, p.size);
        copyStretchTo(file.file(), p.offset, p.size, path);
        std::fprintf(out, "%s\n", path.c_str());
        ++written;
    }
    return written;
}

} // namespace gf
