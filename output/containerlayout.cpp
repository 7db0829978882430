/*
 * Gives the engine's piece keys, role names and labels as QStrings, and reads or replaces the
 * extension of the file name after the last '/'.
 */
#include "output/containerlayout.h"

namespace gf
{

PieceKeys pieceKeys(PieceRole role, int index)
{
    const ContainerKeys keys = containerKeys(role, index);
    return {QString::fromStdString(keys.section), QString::fromStdString(keys.typeKey),
            QString::fromStdString(keys.sizeKey)};
}

QString pieceRoleName(PieceRole role)
{
    return QString::fromStdString(pieceRoleText(role));
}

QString pieceLabel(PieceRole role, int index)
{
    return QString::fromStdString(pieceLabelText(role, index));
}

namespace
{
int fileNameStart(const QString& path)
{
    // When the path has no '/', lastIndexOf gives -1, so the file name starts at 0.
    return path.lastIndexOf(QLatin1Char('/')) + 1;
}
} // namespace

QString fileExtension(const QString& path)
{
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    // A dot before the file name does not count: "a.b/c" has no extension, while "a/.x" gives
    // ".x".
    if (dot < fileNameStart(path))
        return QString();
    return path.mid(dot);
}

QString changeFileExtension(const QString& path, const QString& extension)
{
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    // When the file name has no dot, the extension is appended, so "a.b/c" becomes "a.b/c.exe".
    if (dot < fileNameStart(path))
        return path + extension;
    return path.left(dot) + extension;
}

} // namespace gf
