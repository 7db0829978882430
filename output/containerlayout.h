#pragma once

#include "engine/container.h"

#include <QString>
#include <cstdint>

namespace gf
{

// The layout itself (trailer values, piece roles, the keys that record each piece) is the
// engine's (engine/container.h); these are its Qt forms for the tool.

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
