#pragma once

#include <QImage>
#include <QString>

namespace gf
{

// Reads the first image of a file with Qt's reader for exactly this format ("gif", "bmp"):
// the content is not sniffed, so a file of another kind fails. Throws gf::Error with the
// reader's message. Pictures up to maxBytes of memory are accepted.
QImage readWithQt(const QString& path, const char* format, qint64 maxBytes);

// The picture's size and the pixel format the reader will give, as its header says, without
// decoding; invalid when the header does not say.
QSize readSizeWithQt(const QString& path, const char* format, QImage::Format* decoded);

} // namespace gf
