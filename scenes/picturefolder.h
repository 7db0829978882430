#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

namespace gf
{

// Whether the tool reads a file of this name as a picture (by its extension, any case: the
// kinds the picture dialogs offer).
bool isPictureFileName(const QString& path);

// When a photo was taken: its EXIF DateTimeOriginal (JPEG), else the file's modification time.
// An invalid date for a file that cannot be read.
QDateTime pictureDateTaken(const QString& path);

// Every picture the tool reads below a folder, its subfolders included, hidden files and
// folders (a name beginning with a dot) and links to folders left out, in the order the
// pictures were taken (pictureDateTaken; pictures of the same date by path). `progress`, when
// given, hears the count of files looked at so far now and then and returns false to stop the
// search; *stopped (when not null) then becomes true and the list is empty.
QStringList picturesBelowFolder(const QString& folder,
                                const std::function<bool(int looked)>& progress = {},
                                bool* stopped = nullptr);

} // namespace gf
