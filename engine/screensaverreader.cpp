/*
 * Reads a screen saver through its Container. The constructor parses the embedded INI and finds
 * the pieces by looking up INI keys. A bare player has no INI or pieces until useProjectFile()
 * supplies the project text and a FileOpener. From then on, each per-piece method branches on
 * embedded(). Embedded pieces are looked up in m_pieces and read as stretches of m_file. For a
 * bare player, the INI names a path for each piece, and that path is opened through the opener.
 * Only the embedded read in bytes() is serialised, by m_read. decodePicturePiece and
 * missingScenePicture wrap failures in errors that name the piece as pieceLabel() does.
 */
#include "engine/screensaverreader.h"

#include "engine/error.h"
#include "engine/sceneschema.h"
#include "engine/show.h"
#include "engine/showoptions.h"

namespace gf
{

std::string fileNameOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    // "a/b\\c.jpg" gives "c.jpg". A path with no separator comes back whole, and one ending in a
    // separator gives an empty name.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

ScreenSaverReader::ScreenSaverReader(ReadableFile& file, std::string name, std::int64_t begin,
                                     std::int64_t length)
    : m_file(file), m_name(std::move(name)), m_container(file, m_name, begin, length)
{
    // A bare player stops here, leaving the settings file, INI text, INI and pieces empty until
    // useProjectFile().
    if (!m_container.hasProject())
        return;
    m_settingsFile = m_name;
    m_iniText = m_container.iniText();
    m_ini = ProfileIni(m_iniText);
    // The lookup hands locatePieces a copy of each INI value, or nullopt when the key is missing.
    m_pieces = m_container.locatePieces(
        [this](const std::string& section, const std::string& key) -> std::optional<std::string> {
            const std::optional<std::string_view> v = m_ini.value(section, key);
            if (!v)
                return std::nullopt;
            return std::string(*v);
        });
}

void ScreenSaverReader::requireProject() const
{
    if (!embedded())
        throw EngineError(m_name + " carries no screen saver project: it is damaged, or it is "
                                   "the bare player program.");
}

void ScreenSaverReader::useProjectFile(const std::string& text, std::string path,
                                       FileOpener& opener)
{
    // An embedded reader ignores the project file and keeps its own INI.
    if (embedded())
        return;
    m_settingsFile = std::move(path);
    m_ini = ProfileIni(text);
    // Only a pointer is kept, so the opener must outlive the reader.
    m_opener = &opener;
}

const EmbeddedPiece* ScreenSaverReader::find(PieceRole role, int index) const
{
    // This is a linear scan, so if two pieces share a role and index, the first in file order
    // wins.
    for (const EmbeddedPiece& p : m_pieces) {
        if (p.role == role && p.index == index)
            return &p;
    }
    return nullptr;
}

bool ScreenSaverReader::has(PieceRole role, int index) const
{
    if (embedded())
        return find(role, index) != nullptr;
    // For a bare player, a piece counts as present when the INI names a non-empty path for it.
    return !originalPath(role, index).empty();
}

std::string ScreenSaverReader::originalPath(PieceRole role, int index) const
{
    const ContainerKeys keys = containerKeys(role, index);
    return m_ini.readString(keys.pathSection, keys.pathKey);
}

std::string ScreenSaverReader::originalName(PieceRole role, int index) const
{
    std::string name = fileNameOf(originalPath(role, index));
    // Only scene pictures fall back to the kept file name; the other roles stay empty.
    if (name.empty() && role == PieceRole::ScenePicture)
        name = keptSceneFileName(m_ini, index);
    return name;
}

std::string ScreenSaverReader::pieceType(PieceRole role, int index) const
{
    if (embedded()) {
        const EmbeddedPiece* piece = find(role, index);
        return piece ? piece->type : std::string();
    }
    const std::string name = fileNameOf(originalPath(role, index));
    const std::size_t dot = name.rfind('.');
    // The extension keeps its dot and is taken after the last one: "x.tar.jpg" gives ".jpg", and
    // "readme" gives "".
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string ScreenSaverReader::pieceLabel(PieceRole role, int index) const
{
    std::string label;
    switch (role) {
    case PieceRole::ScenePicture:
        // Scene indices are shown from 1, while music and font indices are shown as stored.
        label = "the picture of scene " + std::to_string(index + 1);
        break;
    case PieceRole::SceneSound:
        label = "the sound of scene " + std::to_string(index + 1);
        break;
    case PieceRole::Splash:
        label = "the splash picture";
        break;
    case PieceRole::Background:
        label = "the background picture";
        break;
    case PieceRole::Music:
        label = "music " + std::to_string(index);
        break;
    case PieceRole::Readme:
        label = "the read-me text";
        break;
    case PieceRole::Banner:
        label = "the banner";
        break;
    case PieceRole::PreviewPicture:
        label = "the preview picture";
        break;
    case PieceRole::Font:
        label = "the caption font " + std::to_string(index);
        break;
    }
    // A built screen saver keeps a scene picture's file name apart from its path, which it
    // leaves out; of the other pieces, and in one built before it kept names, the type is
    // known.
    const std::string name = originalName(role, index);
    const std::string type = pieceType(role, index);
    // The name is preferred to the type, so a type is shown only when no name is known.
    if (!name.empty())
        label += " (" + name + ")";
    else if (!type.empty())
        label += " (a " + type + " file)";
    return label;
}

void ScreenSaverReader::checkPiece(const EmbeddedPiece& piece) const
{
    m_container.checkPiece(piece.offset, piece.size);
}

std::string ScreenSaverReader::bytes(PieceRole role, int index)
{
    if (!embedded()) {
        // A missing piece gives empty bytes rather than an error; openPiece() would throw in that
        // case.
        if (!has(role, index))
            return std::string();
        const std::unique_ptr<ReadableFile> file = openPiece(role, index);
        // The whole file is read, with kMaxEmbeddedSize as the limit passed to readWholeFile.
        const std::vector<unsigned char> all = readWholeFile(*file, kMaxEmbeddedSize);
        return std::string(all.begin(), all.end());
    }
    const EmbeddedPiece* piece = find(role, index);
    if (!piece)
        return std::string();
    // The lock covers only the container read, because pieces are read from two threads through
    // one container.
    std::lock_guard<std::mutex> lock(m_read);
    return m_container.read(piece->offset, piece->size);
}

std::unique_ptr<ReadableFile> ScreenSaverReader::openPiece(PieceRole role, int index)
{
    if (!embedded()) {
        const std::string path = originalPath(role, index);
        // Having no path and having no opener both produce the same error.
        if (path.empty() || !m_opener)
            throw EngineError("The project names no file for the " + pieceRoleText(role) + ".");
        return m_opener->open(path);
    }
    const EmbeddedPiece* piece = find(role, index);
    if (!piece)
        throw EngineError(m_name + " holds no " + pieceRoleText(role) + " " +
                          std::to_string(index) + ".");
    // The stretch is checked against the screen saver before a FileStretch over the shared file is
    // handed out.
    checkPiece(*piece);
    return std::make_unique<FileStretch>(m_file, piece->offset, piece->size);
}

ShowSetup ScreenSaverReader::showSetup() const
{
    ShowSetup setup = readShowSetup(m_ini);
    setup.hasSplash = has(PieceRole::Splash, 0);
    // A background picture counts only when backgroundMode is 2, whatever the INI names.
    setup.hasBackground = setup.options.backgroundMode == 2 && has(PieceRole::Background, 0);
    return setup;
}

std::vector<int> ScreenSaverReader::musicPieces() const
{
    std::vector<int> pieces;
    const ShowOptions options = readShowOptions(m_ini);
    // Music entries are numbered from 1 up to and including musicCount, while scene sounds below
    // are numbered from 0.
    for (int n = 1; n <= options.musicCount; ++n) {
        if (has(PieceRole::Music, n))
            pieces.push_back(n);
    }
    return pieces;
}

bool ScreenSaverReader::hasSceneSounds() const
{
    const ShowOptions options = readShowOptions(m_ini);
    for (int n = 0; n < options.imageCount; ++n) {
        if (has(PieceRole::SceneSound, n))
            return true;
    }
    return false;
}

SettingsTexts ScreenSaverReader::settingsTexts()
{
    // This is not const because bytes() may read the read-me piece. A missing read-me gives empty
    // bytes.
    return readSettingsTexts(m_ini, bytes(PieceRole::Readme, 0));
}

Picture decodePicturePiece(ScreenSaverReader& reader, PieceRole role, int index,
                           const std::function<Picture(ReadableFile& piece)>& decode)
{
    if (!reader.has(role, index))
        return Picture();
    // The label is built only when an error is actually thrown.
    const auto cannotBeShown = [&](const std::string& why) {
        return EngineError(reader.name() + ": " + reader.pieceLabel(role, index) +
                           " cannot be shown. " + why);
    };
    try {
        const std::unique_ptr<ReadableFile> piece = reader.openPiece(role, index);
        return decode(*piece);
    } catch (const EngineError& e) {
        // EngineError is caught first so that its own text() is used; any other std::exception
        // contributes what().
        throw cannotBeShown(e.text());
    } catch (const std::exception& e) {
        throw cannotBeShown(e.what());
    }
}

EngineError missingScenePicture(const ScreenSaverReader& reader, int scene,
                                const std::string& holder)
{
    return EngineError(reader.name() + ": " + reader.pieceLabel(PieceRole::ScenePicture, scene) +
                       " cannot be shown. " + holder + " holds no picture for it.");
}

} // namespace gf
