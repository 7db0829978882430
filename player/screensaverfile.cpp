#include "player/screensaverfile.h"

#include "engine/embeddedfonts.h"
#include "engine/error.h"
#include "player/elfimage.h"

namespace gf
{

ScreenSaverFile::ScreenSaverFile(const std::string& ownFile, const std::string& workingProjectFile)
    : m_file(ownFile), m_reader(m_file, ownFile)
{
    if (m_reader.embedded())
        return;
    checkPreviewPlayerLength(m_file, ownFile);
    if (!isFile(workingProjectFile))
        throw EngineError("Cannot open file " + workingProjectFile +
                          ": this preview player shows the project open in Glimmerfold, and "
                          "there is none.");
    // The tool leaves the project as a build would carry it beside the working project file
    // (captions filled, caption fonts named by their files) when it starts a preview.
    const std::size_t slash = workingProjectFile.rfind('/');
    const std::string preview =
        (slash == std::string::npos ? std::string() : workingProjectFile.substr(0, slash + 1)) +
        kPreviewProjectFileName;
    const std::string& shown =
        isNotOlder(preview, workingProjectFile) ? preview : workingProjectFile;
    m_reader.useProjectFile(readTextFile(shown), workingProjectFile, m_opener);
}

std::string ScreenSaverFile::soundName(PieceRole role, int index) const
{
    if (!m_reader.embedded())
        return m_reader.originalPath(role, index);
    const EmbeddedPiece* piece = m_reader.find(role, index);
    return piece ? pieceFileNameText(*piece) : std::string();
}

std::string ScreenSaverFile::playableFile(const std::string& name)
{
    if (!m_reader.embedded() || name.empty())
        return name;
    for (auto& kept : m_inMemory)
        if (kept.first == name)
            return kept.second->path();
    for (const EmbeddedPiece& piece : m_reader.pieces()) {
        if (pieceFileNameText(piece) != name)
            continue;
        m_reader.checkPiece(piece);
        // Two sounds play at once (the music and a scene's sound), and the library opens a
        // path a moment after it is given: a copy goes only when four newer ones are made.
        if (m_inMemory.size() >= 4)
            m_inMemory.pop_front();
        m_inMemory.emplace_back(
            name, std::make_unique<MemoryCopy>(name, m_reader.file(), piece.offset, piece.size));
        return m_inMemory.back().second->path();
    }
    throw EngineError(m_reader.name() + " holds no sound " + name);
}

} // namespace gf
