/*
 * Reads the EXIF orientation, a value from 1 to 8, from three sources: JPEG bytes, raw EXIF data,
 * and a WebP file's EXIF chunk, all through libexif. It also turns a picture upright by that
 * value. Every reader ends in orientationIn, which only reads. orientationOf and readJpegExif
 * release the ExifData they are handed, so each loaded ExifData is unreferenced once.
 * orientedPicture is independent of the readers: it takes the value they return, and 1 leaves the
 * picture as stored.
 */
#include "engine/decoders/exiforientation.h"

#include <algorithm>
#include <cstring>

#include <libexif/exif-data.h>
#include <libexif/exif-loader.h>

namespace gf
{

namespace
{

// Reads the orientation; the data stays the caller's.
int orientationIn(ExifData* exif)
{
    // Stays 1 when the tag is absent, is not a SHORT, has no data or holds a value outside 1 to 8.
    int orientation = 1;
    if (ExifEntry* entry = exif_data_get_entry(exif, EXIF_TAG_ORIENTATION)) {
        if (entry->format == EXIF_FORMAT_SHORT && entry->components >= 1 && entry->data) {
            // The two bytes are read in the byte order the EXIF data declares.
            const int value = exif_get_short(entry->data, exif_data_get_byte_order(exif));
            if (value >= 1 && value <= 8)
                orientation = value;
        }
    }
    return orientation;
}

// Takes ownership and unrefs the data after reading; null, meaning nothing was found, gives 1.
int orientationOf(ExifData* exif)
{
    if (!exif)
        return 1;
    const int orientation = orientationIn(exif);
    exif_data_unref(exif);
    return orientation;
}

ExifData* loadJpegExif(const unsigned char* data, std::size_t size)
{
    // Fewer than 4 bytes are not handed to libexif, and neither case creates a loader.
    if (!data || size < 4)
        return nullptr;
    ExifLoader* loader = exif_loader_new();
    if (!loader)
        return nullptr;
    // The loader walks the JPEG markers up to the EXIF segment and stops there.
    exif_loader_write(loader, const_cast<unsigned char*>(data),
                      static_cast<unsigned int>(std::min<std::size_t>(size, 0x7fffffff)));
    // Null when the loader found no EXIF; the data survives the loader's unref, and the caller
    // must unref it.
    ExifData* exif = exif_loader_get_data(loader);
    exif_loader_unref(loader);
    return exif;
}

} // namespace

int jpegExifOrientation(const unsigned char* data, std::size_t size)
{
    return orientationOf(loadJpegExif(data, size));
}

JpegExif readJpegExif(const unsigned char* data, std::size_t size)
{
    JpegExif result;
    ExifData* exif = loadJpegExif(data, size);
    if (!exif)
        return result;
    result.orientation = orientationIn(exif);
    // libexif keeps the embedded thumbnail in data and size; it is copied before the data is
    // released.
    if (exif->data && exif->size > 0)
        result.thumbnail.assign(exif->data, exif->data + exif->size);
    exif_data_unref(exif);
    return result;
}

int exifOrientation(const unsigned char* exif, std::size_t size)
{
    // Under 14 bytes gives 1 without calling libexif; the length passed on is capped before the
    // cast to unsigned int.
    if (!exif || size < 14)
        return 1;
    return orientationOf(exif_data_new_from_data(
        exif, static_cast<unsigned int>(std::min<std::size_t>(size, 0xffffff))));
}

int webpExifOrientation(const unsigned char* data, std::size_t size)
{
    // RIFF, the length, WEBP, then chunks: a four-letter type, a little-endian length and the
    // payload, padded to an even length.
    if (!data || size < 12 || std::memcmp(data, "RIFF", 4) != 0 ||
        std::memcmp(data + 8, "WEBP", 4) != 0)
        return 1;
    // Chunks start after the 12-byte file header, and the loop needs a whole 8-byte chunk header.
    std::size_t at = 12;
    while (at + 8 <= size) {
        const std::size_t length = std::size_t(data[at + 4]) | std::size_t(data[at + 5]) << 8 |
                                   std::size_t(data[at + 6]) << 16 |
                                   std::size_t(data[at + 7]) << 24;
        // Because at + 8 <= size, this subtraction cannot wrap; a length running past the end
        // gives 1.
        if (length > size - at - 8)
            return 1;
        const unsigned char* payload = data + at + 8;
        if (std::memcmp(data + at, "EXIF", 4) == 0) {
            if (length >= 6 && std::memcmp(payload, "Exif\0\0", 6) == 0)
                return exifOrientation(payload, length);
            // libexif reads EXIF as a JPEG's APP1 segment holds it: "Exif\0\0", then TIFF.
            std::vector<unsigned char> exif = {'E', 'x', 'i', 'f', 0, 0};
            exif.insert(exif.end(), payload, payload + length);
            return exifOrientation(exif.data(), exif.size());
        }
        // An odd payload is followed by one pad byte, so a 5-byte chunk advances at by 14.
        at += 8 + length + (length & 1);
    }
    return 1;
}

Picture orientedPicture(const Picture& picture, int orientation)
{
    // Values outside 2 to 8, and a null picture, return the input as it is.
    if (orientation < 2 || orientation > 8 || picture.isNull())
        return picture;
    const int w = picture.width(), h = picture.height();
    const bool swaps = orientationSwapsSides(orientation);
    // A null result is returned as it is.
    Picture out(swaps ? h : w, swaps ? w : h);
    if (out.isNull())
        return out;
    // Where each pixel of the upright picture lies in the stored one.
    for (int y = 0; y < out.height(); ++y) {
        Pixel* row = out.row(y);
        for (int x = 0; x < out.width(); ++x) {
            int sx = x, sy = y;
            switch (orientation) {
            case 2:
                sx = w - 1 - x;
                break;
            case 3:
                sx = w - 1 - x;
                sy = h - 1 - y;
                break;
            case 4:
                sy = h - 1 - y;
                break;
            case 5:
                sx = y;
                sy = x;
                break;
            // For example, with a stored 4 x 3 picture and the sides exchanged, the output's
            // top-left pixel takes the stored (0, 2), its bottom-left pixel, turning the picture a
            // quarter clockwise.
            case 6:
                sx = y;
                sy = h - 1 - x;
                break;
            case 7:
                sx = w - 1 - y;
                sy = h - 1 - x;
                break;
            case 8:
                sx = w - 1 - y;
                sy = x;
                break;
            }
            // Every output pixel is written from the mapped place in the stored picture.
            row[x] = picture.pixel(sx, sy);
        }
    }
    return out;
}

} // namespace gf
