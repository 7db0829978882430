/*
 * Reads a built screen saver's project from its file. The constructor finds the embedded INI and
 * locates the pieces it lists; the member functions then answer questions about them: whether a
 * piece exists, its bytes, how errors name it, what the show plays and which music it has. Piece
 * lookups search the fixed list in order, and reading bytes takes a mutex, so two threads can
 * share the one container. readAboutScreenSaver turns the [CustomizeSettingDlg] section and the
 * read-me piece into the dialog's texts.
 */
#include "showproject.h"

#include "engine/error.h"
#include "engine/sceneschema.h"
#include "engine/showoptions.h"

namespace gf
{

namespace
{

// Whether the bytes are UTF-8 throughout.
bool isUtf8(const std::string& bytes)
{
    // The bytes count as UTF-8 only when profile::validUtf8 gives them back unchanged.
    return profile::validUtf8(bytes) == bytes;
}

// Latin-1 bytes as UTF-8, for a read-me text that is not UTF-8.
std::string latin1ToUtf8(const std::string& bytes)
{
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        if (c < 0x80) {
            out += char(c);
        } else {
            // Each byte from 0x80 up becomes two bytes: 0xE9 gives 0xC3 (0xC0 | 3) and 0xA9 (0x80
            // | 0x29). This is why twice the size is reserved.
            out += char(0xc0 | (c >> 6));
            out += char(0x80 | (c & 0x3f));
        }
    }
    return out;
}

// Line ends as an edit box of Windows shows them: CR LF.
std::string windowsLineEnds(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A lone CR, a lone LF and a CR LF each become one CR LF: "a\rb\n\r\nc" gives
        // "a\r\nb\r\n\r\nc".
        if (c == '\r') {
            out += "\r\n";
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

// m_name is declared before m_container, so the name has already been moved in when the container
// is built with it.
ShowProject::ShowProject(ReadableFile& file, std::string name)
    : m_name(std::move(name)), m_container(file, m_name)
{
    if (!m_container.hasProject())
        throw EngineError(m_name + " carries no screen saver project: it is damaged, or it is "
                                   "the bare player program.");
    m_ini = ProfileIni(m_container.iniText());
    // The lambda reads m_ini, so the INI must be parsed on the line above first. A missing key
    // gives nullopt.
    m_pieces = m_container.locatePieces(
        [this](const std::string& section, const std::string& key) -> std::optional<std::string> {
            const auto v = m_ini.value(section, key);
            if (!v)
                return std::nullopt;
            return std::string(*v);
        });
}

const EmbeddedPiece* ShowProject::find(PieceRole role, int index) const
{
    for (const EmbeddedPiece& p : m_pieces) {
        if (p.role == role && p.index == index)
            return &p;
    }
    return nullptr;
}

std::string ShowProject::bytes(PieceRole role, int index)
{
    const EmbeddedPiece* piece = find(role, index);
    if (!piece)
        return std::string();
    // The search needs no lock because m_pieces does not change after construction; only the
    // container read is serialised.
    std::lock_guard<std::mutex> lock(m_read);
    return m_container.read(piece->offset, piece->size);
}

std::string ShowProject::pictureLabel(PieceRole role, int index) const
{
    std::string label;
    switch (role) {
    case PieceRole::ScenePicture:
        // Scenes are counted from 1, as the tool shows them.
        label = "the picture of scene " + std::to_string(index + 1);
        break;
    case PieceRole::Splash:
        label = "the splash picture";
        break;
    case PieceRole::Background:
        label = "the background picture";
        break;
    case PieceRole::Banner:
        label = "the banner";
        break;
    case PieceRole::PreviewPicture:
        label = "the preview picture";
        break;
    default:
        label = "the " + pieceRoleText(role);
        break;
    }
    // The build leaves the author's paths out of the screen saver, but keeps a scene picture's
    // file name; of the others, and in a screen saver built before, the kind of file is known.
    const std::string name =
        role == PieceRole::ScenePicture ? keptSceneFileName(m_ini, index) : std::string();
    const EmbeddedPiece* piece = find(role, index);
    // A kept scene file name wins over the piece's type. With no kept name, index 2 and type
    // ".jpg" give "the picture of scene 3 (a .jpg file)".
    if (!name.empty())
        label += " (" + name + ")";
    else if (piece && !piece->type.empty())
        label += " (a " + piece->type + " file)";
    return label;
}

ShowSetup ShowProject::showSetup() const
{
    ShowSetup setup = readShowSetup(m_ini);
    setup.hasSplash = has(PieceRole::Splash, 0);
    // A background picture counts only when backgroundMode is 2; in any other mode it is reported
    // absent even when embedded.
    setup.hasBackground = setup.options.backgroundMode == 2 && has(PieceRole::Background, 0);
    return setup;
}

std::vector<int> ShowProject::musicPieces() const
{
    std::vector<int> pieces;
    const ShowOptions options = readShowOptions(m_ini);
    // Music numbers run from 1 to musicCount. Numbers with no embedded piece are skipped, so the
    // list can have gaps.
    for (int n = 1; n <= options.musicCount; ++n) {
        if (has(PieceRole::Music, n))
            pieces.push_back(n);
    }
    return pieces;
}

AboutScreenSaver readAboutScreenSaver(ShowProject& project)
{
    const char* s = "CustomizeSettingDlg";
    const ProfileIni& ini = project.ini();
    AboutScreenSaver a;
    a.name = ini.readString(s, "ScreensaverName", "Untitled Screen Saver");
    a.author = ini.readString(s, "Author", "NONAME USER");
    a.company = ini.readString(s, "Company", "NONAME COMPANY");
    a.website = ini.readString(s, "website", "https://glimmerfold.example.org/");
    if (ini.readBool(s, "UsingBannerLink", true))
        a.bannerLink = ini.readString(s, "BannerLink", "https://glimmerfold.example.org/");
    std::string readme = project.bytes(PieceRole::Readme, 0);
    // A UTF-8 byte order mark is dropped before the check, so it never shows in the dialog's edit
    // box.
    if (readme.size() >= 3 && readme.compare(0, 3, "\xef\xbb\xbf") == 0)
        readme.erase(0, 3);
    a.readme = windowsLineEnds(isUtf8(readme) ? readme : latin1ToUtf8(readme));
    return a;
}

} // namespace gf
