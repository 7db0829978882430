#include "player/screensaverfile.h"

#include "engine/error.h"
#include "engine/sceneschema.h"

namespace gf
{

std::string fileNameOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

ScreenSaverFile::ScreenSaverFile(const std::string& ownFile, const std::string& workingProjectFile)
    : m_path(ownFile), m_file(ownFile)
{
    m_container = std::make_unique<Container>(m_file, ownFile);
    if (!m_container->hasProject()) {
        if (!isFile(workingProjectFile))
            throw EngineError("Cannot open file " + workingProjectFile +
                              ": this preview player shows the project open in Glimmerfold, "
                              "and there is none.");
        m_settingsFile = workingProjectFile;
        m_ini = ProfileIni(readTextFile(workingProjectFile));
        return;
    }
    m_settingsFile = ownFile;
    m_ini = ProfileIni(m_container->iniText());
    m_pieces = m_container->locatePieces(
        [this](const std::string& section, const std::string& key) -> std::optional<std::string> {
            const auto v = m_ini.value(section, key);
            if (!v)
                return std::nullopt;
            return std::string(*v);
        });
}

ScreenSaverFile::~ScreenSaverFile() = default;

const EmbeddedPiece* ScreenSaverFile::findPiece(PieceRole role, int index) const
{
    for (const EmbeddedPiece& p : m_pieces) {
        if (p.role == role && p.index == index)
            return &p;
    }
    return nullptr;
}

std::string ScreenSaverFile::originalPath(PieceRole role, int index) const
{
    switch (role) {
    case PieceRole::ScenePicture:
        return m_ini.readString("Pictures", sceneKeyName(index, SceneKey::Path));
    case PieceRole::SceneSound:
        return m_ini.readString("Pictures", sceneKeyName(index, SceneKey::Sound));
    case PieceRole::Splash:
        return m_ini.readString("Splash", "SplashScreenImage");
    case PieceRole::Background:
        return m_ini.readString("Background", "BackgroundImage");
    case PieceRole::Music:
        return m_ini.readString("Musics", "Music" + std::to_string(index));
    case PieceRole::Readme:
        return m_ini.readString("Readme", "ReadmeFile");
    case PieceRole::Banner:
        return m_ini.readString("CustomizeSettingDlg", "BannerFile");
    case PieceRole::PreviewPicture:
        return m_ini.readString("CustomizePreviewDlg", "PreviewImage");
    }
    return std::string();
}

std::string ScreenSaverFile::pieceType(PieceRole role, int index) const
{
    if (const EmbeddedPiece* piece = embedded() ? findPiece(role, index) : nullptr)
        return piece->type;
    const std::string name = fileNameOf(originalPath(role, index));
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

bool ScreenSaverFile::has(PieceRole role, int index) const
{
    if (embedded())
        return findPiece(role, index) != nullptr;
    return !originalPath(role, index).empty();
}

std::unique_ptr<ReadableFile> ScreenSaverFile::openPiece(PieceRole role, int index)
{
    if (!embedded()) {
        const std::string path = originalPath(role, index);
        if (path.empty())
            throw EngineError("The project names no file for the " + pieceRoleText(role) + ".");
        return std::make_unique<PosixFile>(path);
    }
    const EmbeddedPiece* piece = findPiece(role, index);
    if (!piece)
        throw EngineError(m_path + " holds no " + pieceRoleText(role) + " " +
                          std::to_string(index) + ".");
    m_container->checkPiece(piece->offset, piece->size);
    return std::make_unique<FileStretch>(m_file, piece->offset, piece->size);
}

std::string ScreenSaverFile::mediaFile(PieceRole role, int index)
{
    if (!embedded())
        return originalPath(role, index);
    const EmbeddedPiece* piece = findPiece(role, index);
    if (!piece)
        return std::string();
    const std::string path = m_private.path() + "/" + pieceFileNameText(*piece);
    if (!isFile(path)) {
        m_container->checkPiece(piece->offset, piece->size);
        copyStretchTo(m_file, piece->offset, piece->size, path);
    }
    return path;
}

} // namespace gf
