#include "player/containerlisting.h"

#include "engine/error.h"
#include "player/screensaverfile.h"

#include <iomanip>

namespace gf
{

namespace
{

void row(std::ostream& out, long long offset, long long size, const std::string& role,
         const std::string& type)
{
    out << std::right << std::setw(12) << offset << "  " << std::setw(12) << size << "  "
        << std::left << std::setw(20) << role << "  " << type << "\n";
}

std::string inFolder(const std::string& folder, const std::string& name)
{
    if (!folder.empty() && folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

} // namespace

void listBarePlayer(const std::string& path, long long playerLength,
                    const std::string& workingProjectFile, std::ostream& out)
{
    out << "File: " << path << "\n";
    out << "Player program: offset 0, size " << playerLength << "\n";
    out << "Trailer: 0 (no project embedded: shows the working project file " << workingProjectFile
        << ")\n";
}

void listScreenSaver(ScreenSaverFile& file, std::ostream& out)
{
    Container& c = file.container();
    const auto& pieces = file.pieces();
    if (!file.embedded()) {
        listBarePlayer(file.path(), c.playerLength(pieces), file.settingsFile(), out);
        return;
    }
    out << "File: " << file.path() << "\n";
    out << std::right << std::setw(12) << "Offset"
        << "  " << std::setw(12) << "Size"
        << "  " << std::left << std::setw(20) << "Role"
        << "  "
        << "Type"
        << "\n";
    row(out, 0, c.playerLength(pieces), "player program", "");
    for (const EmbeddedPiece& p : pieces)
        row(out, p.offset, p.size, pieceLabelText(p.role, p.index), p.type);
    out << std::right << std::setw(12) << c.iniOffset() << "  " << std::setw(12) << c.iniLength()
        << "  project INI\n";
    out << "INI length: " << c.iniLength() << "\n";
    out << "Trailer: " << c.trailer() << "\n";
}

int extractScreenSaver(ScreenSaverFile& file, const std::string& folder, std::ostream& out)
{
    if (!file.embedded())
        throw EngineError(file.path() + " carries no project: it is the tool's preview player.");
    if (!makeFolders(folder))
        throw EngineError("Cannot create folder " + folder);
    Container& c = file.container();
    const std::string iniPath = inFolder(folder, "project.ini");
    c.checkPiece(c.iniOffset(), c.iniLength());
    copyStretchTo(file.file(), c.iniOffset(), c.iniLength(), iniPath);
    out << iniPath << "\n";
    int written = 1;
    for (const EmbeddedPiece& p : file.pieces()) {
        const std::string path = inFolder(folder, pieceFileNameText(p));
        c.checkPiece(p.offset, p.size);
        copyStretchTo(file.file(), p.offset, p.size, path);
        out << path << "\n";
        ++written;
    }
    return written;
}

} // namespace gf
