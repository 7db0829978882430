#pragma once

#include <QByteArray>
#include <QString>

namespace gf
{

// Reads a whole file; throws gf::Error "Cannot open file <path>: <cause>".
QByteArray readWholeFile(const QString& path);
// Writes a whole file through a temporary file beside it that is renamed over the target
// when complete; throws gf::Error "Cannot create file <path>: <cause>" and leaves an existing
// target untouched on failure.
void writeWholeFile(const QString& path, const QByteArray& data);

// Writes every byte to an open file descriptor, past interrupted and partial writes, and throws
// gf::Error "Cannot write file <path>: <reason>" when the system takes no more (a full disk, a
// file-size limit). Write through this rather than QFile::write: Qt's buffered writes report a
// write that the disk cut short as done, and QSaveFile then commits the truncated file.
void writeAllTo(int fd, const char* data, qint64 size, const QString& path);

} // namespace gf
