/*
 * Finds the parts of a built screen saver and of a self-installing executable by reading each from
 * its end. The Container constructor trims any certificate table and signing padding. It then
 * reads the trailer and, when a project is embedded, the INI length, so that iniText and read work
 * within checked bounds. locatePieces walks the INI's size keys backwards from the INI's start to
 * place each embedded file, and playerLength treats the first of them as the end of the player.
 * readInstallerLayout and placeInstalledScreenSaver do the same for an installer in two steps:
 * first the setup INI, then the screen saver before it, using a size the caller parses from that
 * INI. The remaining free functions map a piece role to its INI keys, its label and a file name
 * for extraction.
 */
#include "engine/container.h"

#include "engine/error.h"
#include "engine/profileini.h"
#include "engine/programimage.h"
#include "engine/sceneschema.h"

#include <algorithm>

namespace gf
{

namespace
{

// Prefix of every error about a screen saver that is read whole; the caller appends the reason.
std::string notOurs(const std::string& name)
{
    return name + " is not a screen saver made by Glimmerfold, or it is damaged or truncated: ";
}

// The same prefix for installers, used by readInstallerLayout and placeInstalledScreenSaver.
std::string notOurInstaller(const std::string& name)
{
    return name + " is not an installer made by Glimmerfold, or it is damaged or truncated: ";
}

std::string number(std::int64_t n)
{
    return std::to_string(n);
}

// Decodes the first four bytes as a little-endian 32-bit integer, so the caller must pass at least
// four bytes; for example 0x01 0x00 0x00 0x00 gives 1, the project trailer.
std::int32_t int32At(const std::string& bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    return static_cast<std::int32_t>(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 |
                                     std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24);
}

// Reads exactly size bytes; a file that gives fewer has changed under us.
std::string readBytes(ReadableFile& file, const std::string& name, std::int64_t offset,
                      std::int64_t size)
{
    // readAt may return fewer bytes than asked, so the loop keeps reading at the advanced offset
    // until the whole buffer is filled.
    std::string bytes(static_cast<std::size_t>(size), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        const std::size_t got =
            file.readAt(offset + std::int64_t(done), &bytes[done], bytes.size() - done);
        // A read of zero bytes means the end of the file and would otherwise loop forever; the
        // message names the byte the read needed to reach.
        if (got == 0)
            throw EngineError("Cannot read file " + name + ": it ends before byte " +
                              number(offset + size));
        done += got;
    }
    return bytes;
}

} // namespace

// Thin wrapper, so code that includes only the container header need not use the profile reader.
bool parseProfileInteger(const std::string& text, int* value)
{
    return profile::parseInteger(text, value);
}

// n only matters for the numbered roles. Scene keys use the scene index from 0, so index 2 gives
// File2Type and FileSound2DiskSize, and music index 3 gives Music3Type and Music3Size. The read-me
// text gets an empty type key, which tells locatePieces not to look up a type.
ContainerKeys containerKeys(PieceRole role, int index)
{
    const std::string n = std::to_string(index);
    switch (role) {
    case PieceRole::SceneSound:
        return {"Pictures", "FileSound" + n + "Type", "FileSound" + n + "DiskSize", "Pictures",
                sceneKeyName(index, SceneKey::Sound)};
    case PieceRole::ScenePicture:
        return {"Pictures", "File" + n + "Type", "File" + n + "DiskSize", "Pictures",
                sceneKeyName(index, SceneKey::Path)};
    case PieceRole::Splash:
        return {"Splash", "SplashScreenImageType", "SplashDiskSize", "Splash", "SplashScreenImage"};
    case PieceRole::Background:
        return {"Background", "BackgroundImageType", "BackgroundImageDiskSize", "Background",
                "BackgroundImage"};
    case PieceRole::Music:
        return {"Musics", "Music" + n + "Type", "Music" + n + "Size", "Musics", "Music" + n};
    case PieceRole::Readme:
        return {"CustomizeSettingDlg", "", "TxtFileDiskSize", "Readme", "ReadmeFile"};
    case PieceRole::Banner:
        return {"CustomizeSettingDlg", "BannerFileType", "BannerFileDiskSize",
                "CustomizeSettingDlg", "BannerFile"};
    case PieceRole::PreviewPicture:
        return {"CustomizePreviewDlg", "PreviewImageType", "PreviewImageDiskSize",
                "CustomizePreviewDlg", "PreviewImage"};
    case PieceRole::Font:
        return {"Fonts", "Font" + n + "Type", "Font" + n + "DiskSize", "Fonts", "Font" + n};
    }
    return {};
}

std::string pieceRoleText(PieceRole role)
{
    switch (role) {
    case PieceRole::SceneSound:
        return "scene sound";
    case PieceRole::ScenePicture:
        return "scene picture";
    case PieceRole::Splash:
        return "splash";
    case PieceRole::Background:
        return "background";
    case PieceRole::Music:
        return "music";
    case PieceRole::Readme:
        return "readme";
    case PieceRole::Banner:
        return "banner";
    case PieceRole::PreviewPicture:
        return "preview picture";
    case PieceRole::Font:
        return "font";
    }
    return {};
}

std::string pieceLabelText(PieceRole role, int index)
{
    // Scenes are counted from 1, as the tool shows them and error messages name them; music
    // entries are numbered from 1 already.
    if (role == PieceRole::ScenePicture)
        return "picture of scene " + std::to_string(index + 1);
    if (role == PieceRole::SceneSound)
        return "sound of scene " + std::to_string(index + 1);
    // Music and font indexes are printed unchanged, such as "music 2"; every other role is named
    // by its role alone.
    if (role == PieceRole::Music || role == PieceRole::Font)
        return pieceRoleText(role) + " " + std::to_string(index);
    return pieceRoleText(role);
}

// m_inner is set whenever a stretch is asked for, either a non-zero begin or a given length, so
// damaged() words its messages for a screen saver inside an installer.
Container::Container(ReadableFile& file, std::string name, std::int64_t begin, std::int64_t length)
    : m_file(file), m_name(std::move(name)), m_inner(begin != 0 || length >= 0)
{
    const std::int64_t fileLength = file.size();
    // Checked before any read; length is compared with fileLength - begin rather than begin +
    // length being compared with fileLength, so no sum can overflow.
    if (begin < 0 || begin > fileLength || (length >= 0 && length > fileLength - begin))
        damaged("the screen saver would reach beyond the end of the file.");
    m_begin = begin;
    m_end = length < 0 ? fileLength : begin + length;
    // A signed screen saver ends in its certificate table: the screen saver ends before it.
    const std::int64_t signedEnd = endBeforeCertificates(file, m_begin, m_end);
    const bool isSigned = signedEnd != m_end;
    m_end = signedEnd;

    if (m_end - m_begin < 4)
        damaged("it is only " + number(m_end - m_begin) + " bytes long.");
    m_trailer = int32At(read(m_end - 4, 4));
    // Only a signed file whose last four bytes read 0 is searched for padding, because zero
    // padding after a trailer 1 would look like the bare trailer.
    if (isSigned && m_trailer == kTrailerBare)
        skipSigningPadding();
    if (m_trailer == kTrailerBare)
        return;
    if (m_trailer != kTrailerProject)
        damaged("its last four bytes hold " + number(m_trailer) + ", where 0 or 1 belongs.");
    if (m_end - m_begin < 8)
        damaged("it ends before the length of its project.");
    m_iniLength = int32At(read(m_end - 8, 4));
    // The length must fit between m_begin and the length field, which keeps m_iniOffset at or
    // after m_begin.
    if (m_iniLength < 0 || m_iniLength > m_end - 8 - m_begin)
        damaged("it announces a project of " + number(m_iniLength) + " bytes, but holds only " +
                number(m_end - 8 - m_begin) + " bytes before that.");
    // Example: with m_end - m_begin of 100 and an INI length of 30, the INI starts at m_end - 38,
    // and the player and its pieces fill the 62 bytes before it.
    m_iniOffset = m_end - 8 - m_iniLength;
}

void Container::skipSigningPadding()
{
    // Signing pads a program with zero bytes to a multiple of eight before its certificate
    // table. Glimmerfold's builds need none; a screen saver signed by hand after building may
    // end in them, after its trailer 1.
    if ((m_end - m_begin) % kCertificateAlignment != 0)
        return;
    // At most kCertificateAlignment - 1 zero bytes can be padding, and four bytes must be left for
    // the trailer.
    const std::int64_t most =
        std::min<std::int64_t>(kCertificateAlignment - 1, m_end - m_begin - 4);
    if (most <= 0)
        return;
    // Reads the candidate padding and the four bytes before it in one read; tail[4 + most - pad]
    // is the pad-th byte from the end.
    const std::string tail = read(m_end - 4 - most, 4 + most);
    // Example with most 7 and pad 3: tail[10], tail[9] and tail[8] have been found to be zero, and
    // tail[4..7] is read as a trailer; a match moves m_end back by 3. If nothing matches, m_end
    // and the trailer stay as they were and the file counts as a bare player.
    for (std::int64_t pad = 1; pad <= most; ++pad) {
        if (tail[std::size_t(4 + most - pad)] != 0)
            return;
        if (int32At(tail.substr(std::size_t(most - pad), 4)) == kTrailerProject) {
            m_end -= pad;
            m_trailer = kTrailerProject;
            return;
        }
    }
}

void Container::damaged(const std::string& why) const
{
    // The screen saver inside an installer is named as such: the installer itself was read
    // whole, it is what it carries that is broken.
    if (m_inner)
        throw EngineError(
            m_name + " is damaged: the screen saver inside it is damaged or truncated: " + why);
    throw EngineError(notOurs(m_name) + why);
}

// Empty for a bare player, which carries no INI.
std::string Container::iniText()
{
    if (!hasProject())
        return {};
    return read(m_iniOffset, m_iniLength);
}

std::string Container::read(std::int64_t offset, std::int64_t size)
{
    // Every read through the container stays within m_begin and m_end, so a damaged length cannot
    // reach a certificate table or beyond. Comparing size with m_end - offset avoids forming
    // offset + size.
    if (offset < m_begin || size < 0 || size > m_end - offset)
        damaged("a read of " + number(size) + " bytes at " + number(offset) +
                " would leave the file.");
    return readBytes(m_file, m_name, offset, size);
}

void Container::checkPiece(std::int64_t offset, std::int64_t size) const
{
    // The same bounds as read, checked without reading, for pieces copied out elsewhere.
    if (offset < m_begin || size < 0 || size > m_end - offset)
        damaged("a piece of " + number(size) + " bytes at " + number(offset) +
                " would leave the file.");
}

std::vector<EmbeddedPiece> Container::locatePieces(const IniLookup& ini) const
{
    // The INI records only sizes, so offsets come from stacking the pieces back to back so that
    // they end at the INI. start begins at the INI and drops by each size in turn, and the result
    // is reversed into file order.
    std::vector<EmbeddedPiece> backwards;
    if (!hasProject())
        return backwards;

    // A count as the profile reads it: 0 when missing or not a number.
    auto count = [&](const std::string& section, const std::string& key) {
        int n = 0;
        const std::optional<std::string> text = ini(section, key);
        if (!text || !parseProfileInteger(*text, &n))
            n = 0;
        if (n > kMaxContainerEntries)
            throw EngineError(notOurs(m_name) + "[" + section + "] " + key + " is " + number(n) +
                              ".");
        return std::max(n, 0);
    };

    // The pieces, walking back from the start of the INI.
    struct Candidate {
        PieceRole role;
        int index;
    };
    std::vector<Candidate> order;
    // The caption fonts lie last, after everything a screen saver held before it carried them.
    const int fonts = count("Fonts", "FontCount");
    for (int n = fonts; n >= 1; --n)
        order.push_back({PieceRole::Font, n});
    order.push_back({PieceRole::PreviewPicture, 0});
    order.push_back({PieceRole::Banner, 0});
    order.push_back({PieceRole::Readme, 0});
    const int music = count("Music", "MusicCount");
    for (int n = 1; n <= music; ++n)
        order.push_back({PieceRole::Music, n});
    order.push_back({PieceRole::Background, 0});
    order.push_back({PieceRole::Splash, 0});
    const int images = count("Picture", "ImageCount");
    for (int n = 0; n < images; ++n) {
        order.push_back({PieceRole::ScenePicture, n});
        order.push_back({PieceRole::SceneSound, n});
    }

    std::int64_t start = m_iniOffset;
    for (const Candidate& c : order) {
        const ContainerKeys keys = containerKeys(c.role, c.index);
        const std::optional<std::string> sizeText = ini(keys.section, keys.sizeKey);
        // A piece whose size key is missing takes no bytes and is left out, so absent optional
        // pieces such as a splash need no placeholder.
        if (!sizeText)
            continue;
        int size = 0;
        if (!parseProfileInteger(*sizeText, &size) || size < 0)
            damaged("[" + keys.section + "] " + keys.sizeKey + " does not hold a length.");
        // Each size is checked against what is left above m_begin, so start never drops below
        // m_begin. Example: an INI at 1000 with m_begin 0 and sizes 300 and 500 puts pieces at 700
        // and 200; a third size of 250 would throw.
        if (size > start - m_begin)
            damaged("its embedded files add up to more than the file holds (" + keys.sizeKey +
                    " of " + number(size) + " bytes).");
        start -= size;
        std::string type;
        // A missing type key gives an empty type.
        if (!keys.typeKey.empty())
            type = ini(keys.section, keys.typeKey).value_or(std::string());
        backwards.push_back({c.role, c.index, type, start, size});
    }
    return std::vector<EmbeddedPiece>(backwards.rbegin(), backwards.rend());
}

std::int64_t Container::playerLength(const std::vector<EmbeddedPiece>& pieces) const
{
    // With no pieces, the player reaches to the INI, or for a bare player to its trailer;
    // otherwise it reaches to the front piece, which locatePieces returns first. The result is a
    // length counted from m_begin.
    const std::int64_t firstEmbedded =
        pieces.empty() ? (hasProject() ? m_iniOffset : m_end - 4) : pieces.front().offset;
    return firstEmbedded - m_begin;
}

InstallerLayout readInstallerLayout(ReadableFile& file, const std::string& name)
{
    // Unlike Container, the installer has no trailer: its last four bytes before any certificate
    // table hold the setup INI length.
    const std::string bad = notOurInstaller(name);
    // A signed installer ends in its certificate table: what the build wrote lies before it.
    const std::int64_t length = endBeforeCertificates(file, 0, file.size());
    if (length < 4)
        throw EngineError(bad + "it is only " + number(length) + " bytes long.");
    InstallerLayout layout;
    layout.iniLength = int32At(readBytes(file, name, length - 4, 4));
    if (layout.iniLength < 0 || layout.iniLength > length - 4)
        throw EngineError(bad + "it announces setup information of " + number(layout.iniLength) +
                          " bytes, but holds only " + number(length - 4) + " bytes before that.");
    // Example: a length of 5000 and an iniLength of 200 put the setup INI at bytes 4796 to 4995.
    layout.iniOffset = length - 4 - layout.iniLength;
    layout.iniText = readBytes(file, name, layout.iniOffset, layout.iniLength);
    return layout;
}

void placeInstalledScreenSaver(InstallerLayout& layout, const std::string& name,
                               const std::string& screenSaverSizeText)
{
    // This is the second step: the caller has parsed ScreenSaverSize from layout.iniText, and the
    // screen saver sits directly before the setup INI. Example: iniOffset 4796 and size 4000 give
    // screenSaverOffset 796.
    const std::string bad = notOurInstaller(name);
    int size = 0;
    if (!parseProfileInteger(screenSaverSizeText, &size) || size < 0)
        throw EngineError(bad + "its screen-saver size \"" + screenSaverSizeText +
                          "\" is not a length.");
    // Keeping size within iniOffset keeps screenSaverOffset from going negative.
    if (size > layout.iniOffset)
        throw EngineError(bad + "it announces a screen saver of " + number(size) +
                          " bytes, but holds only " + number(layout.iniOffset) +
                          " bytes before its setup information.");
    layout.screenSaverSize = size;
    layout.screenSaverOffset = layout.iniOffset - size;
}

bool isPlainExtensionText(const std::string& type)
{
    // Example: ".jpg" passes; "." fails on length; ".tar.gz" fails at its second dot; so does any
    // type with more than kMaxExtensionLength characters after the dot.
    if (type.size() < 2 || type.size() > std::size_t(kMaxExtensionLength) + 1 || type[0] != '.')
        return false;
    for (std::size_t i = 1; i < type.size(); ++i) {
        const char c = type[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

std::string pieceFileNameText(const EmbeddedPiece& piece)
{
    // The recorded type comes from the file: only a plain extension is used. The name before
    // the dot says role and number and holds no dot itself, so no two pieces share a name.
    std::string ext = isPlainExtensionText(piece.type) ? piece.type : std::string();
    // The read-me text records no type, so its name always ends in .txt.
    if (piece.role == PieceRole::Readme)
        ext = ".txt";
    // Unlike pieceLabelText, file names keep scenes counted from 0: the picture of index 0 is
    // scene0-picture.
    const std::string n = std::to_string(piece.index);
    switch (piece.role) {
    case PieceRole::SceneSound:
        return "scene" + n + "-sound" + ext;
    case PieceRole::ScenePicture:
        return "scene" + n + "-picture" + ext;
    case PieceRole::Splash:
        return "splash" + ext;
    case PieceRole::Background:
        return "background" + ext;
    case PieceRole::Music:
        return "music" + n + ext;
    case PieceRole::Readme:
        return "readme" + ext;
    case PieceRole::Banner:
        return "banner" + ext;
    case PieceRole::PreviewPicture:
        return "preview" + ext;
    case PieceRole::Font:
        return "font" + n + ext;
    }
    return {};
}

} // namespace gf
