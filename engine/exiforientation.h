#pragma once

#include "engine/picture.h"

#include <cstddef>
#include <vector>

namespace gf
{

// Cameras store a photo as the sensor saw it and note in its EXIF data how it must be turned to
// be seen upright: 1 as stored, 2 mirrored left to right, 3 turned half round, 4 mirrored top to
// bottom, 5 mirrored along the main diagonal, 6 turned a quarter clockwise, 7 mirrored along the
// other diagonal, 8 turned a quarter anticlockwise.
//
// EXIF data is a small TIFF structure: a byte-order mark ("II" little-endian, "MM" big-endian),
// the number 42, and the offset of the first directory (IFD0), whose twelve-byte entries hold
// the orientation (tag 0x0112, one SHORT). The next directory (IFD1) describes the thumbnail:
// its offset (tag 0x0201) and length (tag 0x0202) in the TIFF data. Every offset and count is
// checked against the bytes there are; nothing is read outside them.

// The orientation a JPEG file's EXIF data gives (its first APP1 segment that starts with
// "Exif", two zero bytes); 1 when there is none or it cannot be read.
int jpegExifOrientation(const unsigned char* data, std::size_t size);

// What a JPEG's EXIF data says about showing it: its orientation (1 when there is none) and the
// small JPEG picture cameras store beside the photo for quick previews (empty when there is
// none). The thumbnail is stored as the photo is, not turned.
struct JpegExif {
    int orientation = 1;
    std::vector<unsigned char> thumbnail;
};
JpegExif readJpegExif(const unsigned char* data, std::size_t size);

// The orientation of EXIF data: the TIFF structure, with or without the "Exif", two zero bytes
// header a JPEG's APP1 segment puts before it (as a PNG's eXIf chunk or a WebP's EXIF chunk
// hold it); 1 when it gives none.
int exifOrientation(const unsigned char* exif, std::size_t size);

// The orientation a WebP file's EXIF chunk gives; 1 when the file has none or is no WebP file.
int webpExifOrientation(const unsigned char* data, std::size_t size);

// The orientation a PNG file's eXIf chunk gives (it comes before the image data); 1 when the
// file has none or is no PNG file.
int pngExifOrientation(const unsigned char* data, std::size_t size);

// The orientation of a picture file of any kind that carries EXIF data (JPEG, TIFF, PNG,
// WebP), found by its first bytes; 1 for other files.
int pictureExifOrientation(const unsigned char* data, std::size_t size);

// The picture turned upright for this orientation, as a picture of its own; other values give
// the picture back as it is.
Picture orientedPicture(const Picture& picture, int orientation);

// A decoded picture turned upright for its orientation: the picture itself for 1. Throws
// gf::EngineError when there is no memory for the turned copy.
Picture uprightPicture(Picture picture, int orientation);

// Orientations 5 to 8 swap width and height.
inline bool orientationSwapsSides(int orientation)
{
    return orientation >= 5 && orientation <= 8;
}

} // namespace gf
