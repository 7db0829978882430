#pragma once

#include "engine/files.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace gf
{

// The built screen saver is the player program followed by the project's media files back to
// back, the edited project INI, the INI's byte length and the container trailer. The
// self-installing executable is the installer program followed by a whole screen saver, the
// setup INI and its byte length. Every integer is 32-bit little-endian.

// The last four bytes of a player file: 1 when a project is embedded, 0 for the bare player
// of the tool's preview, which reads the working project file instead.
inline constexpr std::int32_t kTrailerProject = 1;
inline constexpr std::int32_t kTrailerBare = 0;

// Each embedded file and each INI must fit the signed 32-bit size fields.
inline constexpr std::int64_t kMaxEmbeddedSize = 0x7fffffff;

// Counts of scenes and music entries above this are taken for damage.
inline constexpr int kMaxContainerEntries = 100000;

// What an embedded file is to the player.
enum class PieceRole {
    SceneSound,
    ScenePicture,
    Splash,
    Background,
    Music,
    Readme,
    Banner,
    PreviewPicture,
    // A caption font: the file the author's desktop drew a family and style with.
    Font,
};

// Where the embedded project INI records a piece: its section, the key of its type (empty for
// the read-me text, which has none) and the key of its byte length; and where the project names
// the piece's own file (the read-me text's in a section of its own).
struct ContainerKeys {
    std::string section;
    std::string typeKey;
    std::string sizeKey;
    std::string pathSection;
    std::string pathKey;
};
ContainerKeys containerKeys(PieceRole role, int index);

// "scene picture", "scene sound", "splash", "background", "music", "readme", "banner",
// "preview picture", "font".
std::string pieceRoleText(PieceRole role);
// What the piece is to the project, as the build's progress, its messages and a listing of a
// screen saver name it, with scenes counted from 1: "picture of scene 1" (the picture of scene
// index 0), "sound of scene 3", "music 2", "font 1", "splash".
std::string pieceLabelText(PieceRole role, int index);

// One embedded file of a screen saver.
struct EmbeddedPiece {
    PieceRole role;
    int index;           // scene number from 0, music and font number from 1, otherwise 0
    std::string type;    // the extension recorded for it (".jpg"); empty for the read-me text
    std::int64_t offset; // from the start of the file
    std::int64_t size;
};

// A key of the embedded INI: its value as written, or nothing when the key is missing. The
// container does not parse INI text itself; the caller looks keys up with its own reader.
using IniLookup =
    std::function<std::optional<std::string>(const std::string& section, const std::string& key)>;

// A screen saver read from its end, as the player does: the trailer, the embedded project INI
// and its length, and, given a lookup into the INI, where every embedded file lies. Every
// length is checked against the file before it is used, so a damaged or truncated file ends in
// a gf::EngineError that names the file (by `name`, as the user knows it) and says what is
// wrong, never in a read outside the file.
//
// The screen saver may be a stretch of a larger file (the one inside an installer): begin and
// length give that stretch (a length of -1 reaches to the end of the file). A signed screen
// saver (a Windows program with an Authenticode signature) ends before its certificate table.
// The file must outlive the container.
class Container
{
public:
    // Reads the trailer and, with trailer 1, the INI length.
    Container(ReadableFile& file, std::string name, std::int64_t begin = 0,
              std::int64_t length = -1);

    std::int32_t trailer() const { return m_trailer; }
    bool hasProject() const { return m_trailer == kTrailerProject; }
    // The embedded project INI (trailer 1 only).
    std::int64_t iniOffset() const { return m_iniOffset; }
    std::int64_t iniLength() const { return m_iniLength; }
    std::string iniText();

    // The embedded files in file order, located from the size keys of the embedded INI.
    // Throws when the sizes do not fit the file or a size key holds no length.
    std::vector<EmbeddedPiece> locatePieces(const IniLookup& ini) const;
    // Where the player program ends: the first embedded byte, given the pieces.
    std::int64_t playerLength(const std::vector<EmbeddedPiece>& pieces) const;

    // Reads `size` bytes at `offset` (a small piece such as an INI).
    std::string read(std::int64_t offset, std::int64_t size);
    // Throws unless `size` bytes at `offset` lie inside the screen saver (a piece to copy out).
    void checkPiece(std::int64_t offset, std::int64_t size) const;

private:
    [[noreturn]] void damaged(const std::string& why) const;
    void skipSigningPadding();

    ReadableFile& m_file;
    std::string m_name;
    std::int64_t m_begin = 0;
    std::int64_t m_end = 0;
    std::int32_t m_trailer = 0;
    std::int64_t m_iniOffset = 0;
    std::int64_t m_iniLength = 0;
    bool m_inner = false; // a stretch of a larger file: the screen saver inside an installer
};

// A self-installing executable read from its end (before its certificate table when it is
// signed): the setup INI in the K bytes before the last four, and the screen saver in the
// ScreenSaverSize bytes before the setup INI.
struct InstallerLayout {
    std::int64_t iniOffset = 0;
    std::int64_t iniLength = 0;
    std::string iniText;
    std::int64_t screenSaverOffset = 0;
    std::int64_t screenSaverSize = 0;
};
// Reads the setup INI length and text; the screen saver's place needs ScreenSaverSize from the
// parsed INI, see placeInstalledScreenSaver(). Throws gf::EngineError naming the file for a
// damaged or truncated file.
InstallerLayout readInstallerLayout(ReadableFile& file, const std::string& name);
void placeInstalledScreenSaver(InstallerLayout& layout, const std::string& name,
                               const std::string& screenSaverSizeText);

// Reads an integer as profile files write them (the profile reader's rule, engine/profileini.h):
// blanks around it, an optional sign, decimal or hexadecimal ("0x1F", "$1F"), within 32 bits
// ("$FFFFFFFF" is -1). False for anything else.
bool parseProfileInteger(const std::string& text, int* value);

// Whether a recorded type is a plain extension: a dot and 1 to kMaxExtensionLength ASCII
// letters or digits (".jpg", ".MP3", ".mid").
constexpr int kMaxExtensionLength = 16;
bool isPlainExtensionText(const std::string& type);

// A file name for an extracted piece: "scene0-picture.jpg", "music2.mp3", "readme.txt", ...
// A recorded type that is no plain extension is left out ("music1"), so two pieces never
// share a name.
std::string pieceFileNameText(const EmbeddedPiece& piece);

} // namespace gf
