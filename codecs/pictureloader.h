#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace gf
{

// The decoder a file goes to, chosen by its extension compared without regard to case.
enum class PictureKind { Jpeg, Gif, Bitmap };
PictureKind pictureKindOf(const QString& path);

// Pictures that would take more memory than this once decoded are refused (about 268
// megapixels), so a damaged header cannot ask for gigabytes.
constexpr qint64 kMaxPictureBytes = qint64(1024) * 1024 * 1024;

// Decodes a picture by its extension: ".jpg" and ".jpeg" (any case) through libjpeg-turbo,
// ".gif" (its first image) through Qt's GIF reader, anything else as a Windows bitmap through
// Qt's BMP reader. The format follows the extension only; the content is never sniffed, so a
// PNG named ".bmp" does not load. Throws gf::Error with the decoder's message and the file's
// path when the file cannot be opened or decoded.
QImage loadPicture(const QString& path);

// The same, but reduced where the decoder can do it cheaply (JPEG DCT scaling: the strongest
// reduction whose result still covers boxWidth x boxHeight after the thumbnail's fit), for
// thumbnails. *fullSize (when not null) receives the picture's full width and height.
QImage loadPictureForBox(const QString& path, int boxWidth, int boxHeight, QSize* fullSize);

} // namespace gf
