#pragma once

#include "engine/decoders/picturedecoder.h"
#include "engine/picturebudget.h"

#include <QImage>
#include <QSize>
#include <QString>

namespace gf
{

// The decoder a file goes to, chosen by its extension compared without regard to case (the
// engine's rule, see pictureKindOfName). kMaxPictureBytes and the budget every decoding shares
// are the engine's too (engine/picturebudget.h).
PictureKind pictureKindOf(const QString& path);

// What a picture of this size costs in memory as a Qt image of this format and, for any other
// format than plain 32-bit, the plain copy made of it. An unknown format counts as 32-bit with
// transparency. (The decoders give plain 32-bit pixels: see the engine's *DecodingCost.)
qint64 pictureCost(const QSize& size, QImage::Format decoded);

// Decodes a picture by its extension (any case): ".jpg", ".jpeg", ".jpe" and ".jfif" through
// libjpeg-turbo,
// ".gif" (its first image) through giflib, ".png" through libpng (the engine's decoders),
// ".webp", ".tif" and ".tiff" through Qt's image plugins, ".heic", ".heif" and ".avif" through
// libheif, anything else as a Windows bitmap; each turned upright by its EXIF or its
// container's own orientation. The format follows the extension only; the content is never
// sniffed, so a PNG named ".bmp" does not load ("Not a Windows bitmap: ..."). The result is a
// Format_RGB32 image, or Format_ARGB32 (not premultiplied) for a picture that may be
// transparent (PNG, WebP, TIFF, HEIC and AVIF with alpha). Throws gf::Error with the decoder's
// message and the file's path when the file cannot be opened or decoded.
QImage loadPicture(const QString& path);

// The same for a picture that is to be shown: one that decodes to no pixels at all is refused
// as well, so that nothing divides by its size or steps by it for ever.
QImage loadShowablePicture(const QString& path);

// The same, but reduced where the decoder can do it cheaply (JPEG DCT scaling: the strongest
// reduction whose result still covers boxWidth x boxHeight after the thumbnail's fit; a HEIF
// file's own thumbnail when it covers that), for thumbnails. *fullSize (when not null) receives the
// picture's full width and height.
QImage loadPictureForBox(const QString& path, int boxWidth, int boxHeight, QSize* fullSize);

// Whether the file is a picture of the kind its extension names, found as cheaply as the kind
// allows (a JPEG or PNG by its header, WebP and TIFF by what Qt reads for their size, HEIC and
// AVIF by their structure); throws gf::Error as loadPicture() does when it is not.
// Returns its size. *cutShort (when not null) receives whether the file ends before its
// picture does although it decodes (a JPEG cut short shows grey where its data is missing).
QSize checkPictureFile(const QString& path, bool* cutShort = nullptr);

} // namespace gf
