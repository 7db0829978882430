#include "player/screensaverfile.h"

#include "engine/embeddedfonts.h"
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
