#pragma once

#include "engine/files.h"
#include "engine/geometry.h"
#include "engine/picture.h"

#include <string>

namespace gf
{

// The decoder a file goes to, chosen by the extension of its name compared without regard to
// case: ".jpg", ".jpeg", ".jpe" and ".jfif" are JPEG, ".gif" is GIF, ".png" PNG, ".webp" WebP,
// ".tif" and
// ".tiff" TIFF, ".heic" and ".heif" HEIC, ".avif" AVIF, anything else (no extension too) is a
// Windows bitmap. The content is never looked at to choose: a file whose content is another
// kind is refused by its kind's decoder.
enum class PictureKind { Jpeg, Gif, Bitmap, Png, WebP, Tiff, Heic, Avif };
// The extension is what follows the last dot of the file name, the part after the last '/' or
// '\\'.
PictureKind pictureKindOfName(const std::string& path);

// The kind's name as messages give it: "JPEG", "GIF", "bitmap", "PNG", "WebP", "TIFF", "HEIC",
// "AVIF".
const char* pictureKindName(PictureKind kind);

// Whether decodePicture() decodes this kind (JPEG, GIF, bitmap and PNG: what the Linux player
// reads itself). WebP and TIFF are read by the tool through Qt, HEIC and AVIF through libheif
// (heifdecoder.h); a build converts them for the players.
bool decodedByEngine(PictureKind kind);

// Decodes a picture of this kind into 32-bit pixels: a JPEG through libjpeg-turbo,
// turned upright by its EXIF orientation; a GIF's first image through giflib; a Windows
// bitmap by our own reader; a PNG through libpng. A PNG, a GIF with a transparent colour and a
// bitmap with an alpha channel keep their transparency (alpha not premultiplied); the other
// pictures are opaque. With a box of positive size (for thumbnails) a
// JPEG whose EXIF data carries a thumbnail of the picture's proportions that covers the
// picture fitted into the box gives that thumbnail, read from the head of the file without
// decoding the picture; otherwise the JPEG is reduced by DCT scaling as far as its picture,
// fitted into the box, stays covered. The other kinds come at full size. *fullSize (when not null)
// receives the upright picture's full size, *transparent (when not null) whether it may hold pixels
// that are not opaque.
//
// Every picture asks PictureBudget::shared() for what it costs before it is allocated and
// gives it back on return (or when the thread's PictureHold ends); pictures costing more than
// kMaxPictureBytes are refused. Throws gf::EngineError with the decoder's message (without
// the file's name), also for a kind that decodedByEngine() does not take; errors of the file
// itself come as the file throws them.
Picture decodePicture(ReadableFile& file, PictureKind kind, Size box = {}, Size* fullSize = nullptr,
                      bool* transparent = nullptr);

// Reads as much of a picture of this kind as shows that it is one, with the errors
// decodePicture() would give: a JPEG's header (the markers up to its image data), a PNG's
// signature and header chunk, a GIF or a bitmap decoded whole (they are small beside photos).
// Returns the size the picture gives. *cutShort (when not null) receives whether the file ends
// before its picture does in a way the decoder goes past with a warning (a JPEG without its end:
// jpegEndsWhole()); the other kinds refuse such a file.
Size checkPicture(ReadableFile& file, PictureKind kind, bool* cutShort = nullptr);

} // namespace gf
