/*
 * Reads the EXIF orientation of a JPEG held in memory with libexif and turns a picture upright by
 * it. jpegExifOrientation returns a value from 1 to 8, and gives 1 for short, missing or malformed
 * data and for values out of range. orientedPicture maps each of those values to a mirroring, a
 * rotation or both, and returns the picture unchanged for 1 and for any other value.
 */
#include "codecs/exiforientation.h"

#include <QTransform>

#include <libexif/exif-data.h>
#include <libexif/exif-loader.h>

namespace gf
{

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
    // The loader is released as soon as the data is taken. exif is released on its own below.
    exif_loader_unref(loader);
    if (!exif)
        return 1;
    int orientation = 1;
    if (ExifEntry* entry = exif_data_get_entry(exif, EXIF_TAG_ORIENTATION)) {
        // Reads only a SHORT entry that has data. Other formats keep the default of 1.
        if (entry->format == EXIF_FORMAT_SHORT && entry->components >= 1 && entry->data) {
            const int value = exif_get_short(entry->data, exif_data_get_byte_order(exif));
            if (value >= 1 && value <= 8)
                orientation = value;
        }
    }
    exif_data_unref(exif);
    return orientation;
}

QImage orientedPicture(const QImage& picture, int orientation)
{
    switch (orientation) {
    case 2:
        return picture.mirrored(true, false);
    case 3:
        return picture.mirrored(true, true);
    case 4:
        return picture.mirrored(false, true);
    case 5:
        // Value 5 rotates by 90 degrees and then mirrors left to right. Value 7 uses the same
        // rotation with a top-to-bottom mirror.
        return picture.transformed(QTransform().rotate(90)).mirrored(true, false);
    case 6:
        return picture.transformed(QTransform().rotate(90));
    case 7:
        return picture.transformed(QTransform().rotate(90)).mirrored(false, true);
    case 8:
        return picture.transformed(QTransform().rotate(270));
    default:
        return picture;
    }
}

} // namespace gf
