#include "engine/decoders/exiforientation.h"

#include <algorithm>

#include <libexif/exif-data.h>
#include <libexif/exif-loader.h>

namespace gf
{

namespace
{

int orientationOf(ExifData* exif)
{
    if (!exif)
        return 1;
    int orientation = 1;
    if (ExifEntry* entry = exif_data_get_entry(exif, EXIF_TAG_ORIENTATION)) {
        if (entry->format == EXIF_FORMAT_SHORT && entry->components >= 1 && entry->data) {
            const int value = exif_get_short(entry->data, exif_data_get_byte_order(exif));
            if (value >= 1 && value <= 8)
                orientation = value;
        }
    }
    exif_data_unref(exif);
    return orientation;
}

} // namespace

int jpegExifOrientation(const unsigned char* data, std::size_t size)
{
    if (!data || size < 4)
        return 1;
    ExifLoader* loader = exif_loader_new();
    if (!loader)
        return 1;
    // The loader walks the JPEG markers up to the EXIF segment and stops there.
    exif_loader_write(loader, const_cast<unsigned char*>(data),
                      static_cast<unsigned int>(std::min<std::size_t>(size, 0x7fffffff)));
    ExifData* exif = exif_loader_get_data(loader);
    exif_loader_unref(loader);
    return orientationOf(exif);
}

int exifOrientation(const unsigned char* exif, std::size_t size)
{
    if (!exif || size < 14)
        return 1;
    return orientationOf(exif_data_new_from_data(
        exif, static_cast<unsigned int>(std::min<std::size_t>(size, 0xffffff))));
}

Picture orientedPicture(const Picture& picture, int orientation)
{
    if (orientation < 2 || orientation > 8 || picture.isNull())
        return picture;
    const int w = picture.width(), h = picture.height();
    const bool swaps = orientationSwapsSides(orientation);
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
            row[x] = picture.pixel(sx, sy);
        }
    }
    return out;
}

} // namespace gf
