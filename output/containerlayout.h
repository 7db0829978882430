#pragma once

#include <QString>
#include <cstdint>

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
};

// Where the embedded project INI records a piece: its section, the key of its type (empty for
// the read-me text, which has none) and the key of its byte length.
struct PieceKeys {
    QString section;
    QString typeKey;
    QString sizeKey;
};
PieceKeys pieceKeys(PieceRole role, int index);

// "scene picture", "scene sound", "splash", "background", "music", "readme", "banner",
// "preview picture".
QString pieceRoleName(PieceRole role);
// The role's name with the scene or music number where there is one: "scene picture 0",
// "music 2", "splash".
QString pieceLabel(PieceRole role, int index);

// The extension of a path as written, with its dot and its case (".JPG"); empty when the file
// name has no dot.
QString fileExtension(const QString& path);

// The path with the extension of its file name replaced (or added): "a/b.scr" -> "a/b.exe".
QString changeFileExtension(const QString& path, const QString& extension);

} // namespace gf
