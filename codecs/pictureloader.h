#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace gf
{

// The decoder a file goes to, chosen by its extension compared without regard to case.
enum class PictureKind { Jpeg, Gif, Bitmap };
PictureKind pictureKindOf(const QString& path);

// Pictures that would take more memory than this to load, the decoded pixels and every full-size
// copy made on the way together, are refused (a JPEG of about 268 megapixels, a GIF or bitmap
// of about 134), so a damaged header cannot ask for gigabytes. All decodings at once, on every
// thread, stay within the same amount (PictureBudget): a picture waits while others hold it.
constexpr qint64 kMaxPictureBytes = qint64(1024) * 1024 * 1024;

// What loading a GIF or bitmap costs: its pixels in the format Qt's reader gives and, for any
// other format than plain 32-bit, the plain copy made of them. An unknown format counts as 32-bit
// with transparency. (A JPEG is decoded straight into plain 32-bit: see jpegDecodingCost.)
qint64 pictureCost(const QSize& size, QImage::Format decoded);

// Decodes a picture by its extension: ".jpg" and ".jpeg" (any case) through libjpeg-turbo,
// ".gif" (its first image) through Qt's GIF reader, anything else as a Windows bitmap through
// Qt's BMP reader. The format follows the extension only; the content is never sniffed, so a
// PNG named ".bmp" does not load. Throws gf::Error with the decoder's message and the file's
// path when the file cannot be opened or decoded.
QImage loadPicture(const QString& path);

// The same for a picture that is to be shown: one that decodes to no pixels at all is refused
// as well, so that nothing divides by its size or steps by it for ever.
QImage loadShowablePicture(const QString& path);

// The same, but reduced where the decoder can do it cheaply (JPEG DCT scaling: the strongest
// reduction whose result still covers boxWidth x boxHeight after the thumbnail's fit), for
// thumbnails. *fullSize (when not null) receives the picture's full width and height.
QImage loadPictureForBox(const QString& path, int boxWidth, int boxHeight, QSize* fullSize);

} // namespace gf
