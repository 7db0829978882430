#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>

#include <cstdint>
#include <functional>
#include <vector>

// Pictures made at run time for the decoding and thumbnail tests, and for the benchmark.
namespace gf::test
{

// A picture that compresses like a photograph: smooth colour gradients with some structure
// and pixel noise, the same for the same seed.
QImage photoLike(int width, int height, std::uint32_t seed, int noise = 12);

// A picture of one colour.
QImage solid(int width, int height, const QColor& colour);

// The bytes of a picture saved by Qt's writer for format ("bmp", "png", "jpg").
QByteArray encodeWithQt(const QImage& image, const char* format, int quality = 90,
                        bool progressive = false);

// A GIF holding each frame in turn. Frames are at most 256 colours; every frame is written
// with the first frame's colour table (colours not in it are matched to the nearest).
QByteArray encodeGif(const std::vector<QImage>& frames);

// A JPEG written row by row with libjpeg, so huge pictures need no picture in memory.
// fillRow writes one row of width * components samples (RGB, or CMYK as Adobe stores it:
// 255 = no ink).
enum class JpegColours { Rgb, Cmyk };
QByteArray compressJpeg(int width, int height, JpegColours colours, int quality,
                        const std::function<void(int y, std::uint8_t* row)>& fillRow);

// An 8-bit run-length-encoded Windows bitmap of one colour: a few bytes per row on disk
// whatever its width.
QByteArray rle8Bitmap(int width, int height, const QColor& colour);

// The offset of the first marker 0xFF code in a JPEG, or -1.
int findJpegMarker(const QByteArray& jpeg, unsigned char code);

} // namespace gf::test

namespace gf::test
{

// The bytes of a HEIF file holding the image, written by libheif's encoder: HEVC inside for
// HEIC, AV1 for AVIF, with its alpha channel when the image has one, and a thumbnail of at most
// thumbnailSize pixels a side when that is positive. Empty when libheif has no encoder for it.
enum class HeifCoding { Heic, Avif };
QByteArray encodeHeif(const QImage& image, HeifCoding coding, int quality = 90,
                      int thumbnailSize = 0);

} // namespace gf::test

namespace gf::test
{

// The JPEG with an EXIF segment put right after its start marker, as cameras write it: the
// orientation and, when `thumbnail` is not empty, those bytes as the EXIF thumbnail.
QByteArray withExifThumbnail(const QByteArray& jpeg, const QByteArray& thumbnail,
                             int orientation = 1);

// A little-endian TIFF structure as photos carry their EXIF block: IFD0 with an
// ImageDescription (when `description` is not empty) and the EXIF IFD with DateTimeOriginal
// ("2019:07:14 18:30:00").
QByteArray tiffWithFacts(const QByteArray& description, const QByteArray& taken);
// A small JPEG with that block in an APP1 segment right after its start.
QByteArray jpegWithFacts(const QByteArray& tiff);

} // namespace gf::test
