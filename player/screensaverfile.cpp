#include "player/screensaverfile.h"

#include "engine/error.h"

namespace gf
{

ScreenSaverFile::ScreenSaverFile(const std::string& ownFile, const std::string& workingProjectFile)
    : m_file(ownFile), m_reader(m_file, ownFile)
{
    if (m_reader.embedded())
        return;
    if (!isFile(workingProjectFile))
        throw EngineError("Cannot open file " + workingProjectFile +
                          ": this preview player shows the project open in Glimmerfold, and "
                          "there is none.");
    m_reader.useProjectFile(readTextFile(workingProjectFile), workingProjectFile, m_opener);
}

std::string ScreenSaverFile::mediaFile(PieceRole role, int index)
{
    if (!m_reader.embedded())
        return m_reader.originalPath(role, index);
    const EmbeddedPiece* piece = m_reader.find(role, index);
    if (!piece)
        return std::string();
    const std::string path = m_private.path() + "/" + pieceFileNameText(*piece);
    if (!isFile(path)) {
        m_reader.checkPiece(*piece);
        copyStretchTo(m_reader.file(), piece->offset, piece->size, path);
    }
    return path;
}

} // namespace gf
