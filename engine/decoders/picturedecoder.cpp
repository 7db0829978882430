#include "engine/decoders/picturedecoder.h"

#include "engine/decoders/bmpdecoder.h"
#include "engine/decoders/gifdecoder.h"
#include "engine/decoders/jpegdecoder.h"
#include "engine/decoders/pngdecoder.h"
#include "engine/error.h"
#include "engine/exiforientation.h"
#include "engine/picturebudget.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace gf
{

PictureKind pictureKindOfName(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot < nameStart)
        return PictureKind::Bitmap;
    std::string ext = path.substr(dot + 1);
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    if (ext == "jpg" || ext == "jpeg" || ext == "jpe" || ext == "jfif")
        return PictureKind::Jpeg;
    if (ext == "gif")
        return PictureKind::Gif;
    if (ext == "png")
        return PictureKind::Png;
    if (ext == "webp")
        return PictureKind::WebP;
    if (ext == "tif" || ext == "tiff")
        return PictureKind::Tiff;
    if (ext == "heic" || ext == "heif")
        return PictureKind::Heic;
    if (ext == "avif")
        return PictureKind::Avif;
    return PictureKind::Bitmap;
}

const char* pictureKindName(PictureKind kind)
{
    switch (kind) {
    case PictureKind::Jpeg:
        return "JPEG";
    case PictureKind::Gif:
        return "GIF";
    case PictureKind::Bitmap:
        return "bitmap";
    case PictureKind::Png:
        return "PNG";
    case PictureKind::WebP:
        return "WebP";
    case PictureKind::Tiff:
        return "TIFF";
    case PictureKind::Heic:
        return "HEIC";
    case PictureKind::Avif:
        return "AVIF";
    }
    return "picture";
}

bool decodedByEngine(PictureKind kind)
{
    return kind == PictureKind::Jpeg || kind == PictureKind::Gif || kind == PictureKind::Bitmap ||
           kind == PictureKind::Png;
}

namespace
{

// Cameras put EXIF, with its thumbnail, at the start of the file: an APP1 segment holds at
// most 64 KiB. The picture's header follows, after any other segments (colour profiles).
constexpr std::size_t kJpegHeadBytes = 256 * 1024;

// Whether a thumbnail of tw x th has the proportions of the full w x h picture (to one
// thumbnail pixel: some cameras pad a wide photo's thumbnail with black bars) and covers the
// picture fitted into the box.
bool thumbnailServes(std::int64_t tw, std::int64_t th, std::int64_t w, std::int64_t h, Size box)
{
    if (tw <= 0 || th <= 0 || w <= 0 || h <= 0)
        return false;
    const std::int64_t off = tw * h - th * w;
    if ((off < 0 ? -off : off) > std::max(w, h))
        return false;
    const bool wider = w * box.height > h * box.width;
    const std::int64_t fitWidth = wider ? box.width : (w * box.height + h - 1) / h;
    const std::int64_t fitHeight = wider ? (h * box.width + w - 1) / w : box.height;
    return tw >= fitWidth && th >= fitHeight;
}

// A card's picture from the EXIF thumbnail, read from the head of the file only, when the file
// carries one large enough; a null picture otherwise.
Picture jpegThumbnail(ReadableFile& file, Size box, Size* fullSize,
                      std::optional<PictureReservation>& reservation)
{
    std::vector<unsigned char> head(
        static_cast<std::size_t>(std::min<std::int64_t>(file.size(), kJpegHeadBytes)));
    head.resize(file.readAt(0, head.data(), head.size()));
    const JpegExif exif = readJpegExif(head.data(), head.size());
    if (exif.thumbnail.empty())
        return {};
    try {
        const Size full = readJpegSize(head.data(), head.size());
        const Size thumb = readJpegSize(exif.thumbnail.data(), exif.thumbnail.size());
        const bool swaps = orientationSwapsSides(exif.orientation);
        const Size storedBox = swaps ? Size{box.height, box.width} : box;
        if (!thumbnailServes(thumb.width, thumb.height, full.width, full.height, storedBox))
            return {};
        Picture picture =
            decodeJpeg(exif.thumbnail.data(), exif.thumbnail.size(), Size{}, nullptr,
                       kMaxPictureBytes, [&](std::int64_t cost) { reservation.emplace(cost); });
        if (fullSize)
            *fullSize = swaps ? Size{full.height, full.width} : full;
        return exif.orientation == 1 ? picture : orientedPicture(picture, exif.orientation);
    } catch (const EngineError&) {
        // A damaged thumbnail or a header beyond the head: the picture itself decides.
        reservation.reset();
        return {};
    }
}

Picture decodeJpegFile(ReadableFile& file, Size box, Size* fullSize,
                       std::optional<PictureReservation>& reservation)
{
    if (!box.isEmpty()) {
        Picture thumbnail = jpegThumbnail(file, box, fullSize, reservation);
        if (!thumbnail.isNull())
            return thumbnail;
    }
    // Read whole, not mapped: a mapped file that shrinks or fails on a network share while
    // being decoded would end the process with a bus error.
    const std::vector<unsigned char> bytes = readWholeFile(file, kMaxPictureBytes);
    // A photo taken with the camera turned is stored sideways; its EXIF data says how to turn
    // it upright. The decoder's reduction is chosen for the box as the stored picture sees it.
    const int orientation = jpegExifOrientation(bytes.data(), bytes.size());
    const bool swaps = orientationSwapsSides(orientation);
    // Decoded straight into the result; a progressive file adds its coefficients
    // (jpegDecodingCost()).
    Picture picture =
        decodeJpeg(bytes.data(), bytes.size(), swaps ? Size{box.height, box.width} : box, fullSize,
                   kMaxPictureBytes, [&](std::int64_t cost) { reservation.emplace(cost); });
    if (fullSize && swaps)
        std::swap(fullSize->width, fullSize->height);
    return uprightPicture(std::move(picture), orientation);
}

} // namespace

Picture decodePicture(ReadableFile& file, PictureKind kind, Size box, Size* fullSize,
                      bool* transparent)
{
    if (transparent)
        *transparent = false;
    std::optional<PictureReservation> reservation;
    const auto reserve = [&](std::int64_t cost) { reservation.emplace(cost); };
    switch (kind) {
    case PictureKind::Jpeg:
        return decodeJpegFile(file, box, fullSize, reservation);
    case PictureKind::Gif:
        return decodeGif(file, fullSize, kMaxPictureBytes, reserve, transparent);
    case PictureKind::Bitmap:
        return decodeBitmap(file, fullSize, kMaxPictureBytes, reserve, transparent);
    case PictureKind::Png:
        return decodePng(file, fullSize, kMaxPictureBytes, reserve, transparent);
    case PictureKind::WebP:
    case PictureKind::Tiff:
    case PictureKind::Heic:
    case PictureKind::Avif:
        break;
    }
    throw EngineError(std::string(pictureKindName(kind)) + " pictures are not decoded here");
}

Size checkPicture(ReadableFile& file, PictureKind kind, bool* cutShort)
{
    if (cutShort)
        *cutShort = false;
    if (kind == PictureKind::Jpeg) {
        const std::vector<unsigned char> bytes = readWholeFile(file, kMaxPictureBytes);
        const Size size = readJpegSize(bytes.data(), bytes.size());
        if (cutShort)
            *cutShort = !jpegEndsWhole(bytes.data(), bytes.size());
        return size;
    }
    if (kind == PictureKind::Png)
        return readPngSize(file);
    Size full;
    decodePicture(file, kind, Size{}, &full);
    return full;
}

} // namespace gf
