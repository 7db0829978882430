#include "engine/exiforientation.h"

#include "engine/error.h"

#include <cstdint>
#include <cstring>

namespace gf
{

namespace
{

constexpr unsigned kOrientationTag = 0x0112;
constexpr unsigned kThumbnailOffsetTag = 0x0201;
constexpr unsigned kThumbnailLengthTag = 0x0202;
constexpr unsigned kShort = 3;
constexpr unsigned kLong = 4;

// The TIFF structure of EXIF data, read in its byte order; every read is bounds-checked and
// gives 0 outside the bytes.
class TiffData
{
public:
    TiffData(const unsigned char* data, std::size_t size) : data_(data), size_(size)
    {
        if (size_ >= 8 && data_[0] == 'I' && data_[1] == 'I')
            little_ = true;
        else if (size_ >= 8 && data_[0] == 'M' && data_[1] == 'M')
            little_ = false;
        else
            return;
        valid_ = u16(2) == 42;
    }

    bool valid() const { return valid_; }
    std::size_t size() const { return size_; }
    const unsigned char* at(std::size_t offset) const { return data_ + offset; }

    bool has(std::size_t offset, std::size_t length) const
    {
        return offset <= size_ && length <= size_ - offset;
    }

    unsigned u16(std::size_t offset) const
    {
        if (!has(offset, 2))
            return 0;
        const unsigned a = data_[offset], b = data_[offset + 1];
        return little_ ? a | b << 8 : a << 8 | b;
    }

    std::uint32_t u32(std::size_t offset) const
    {
        if (!has(offset, 4))
            return 0;
        const std::uint32_t lo = u16(offset + (little_ ? 0 : 2));
        const std::uint32_t hi = u16(offset + (little_ ? 2 : 0));
        return hi << 16 | lo;
    }

private:
    const unsigned char* data_;
    std::size_t size_;
    bool little_ = true;
    bool valid_ = false;
};

// One directory: its entries and where the next directory starts (0 for none).
struct Directory {
    std::size_t entries = 0;
    std::size_t count = 0;
    std::size_t next = 0;
};

bool readDirectory(const TiffData& tiff, std::size_t offset, Directory& directory)
{
    if (offset < 8 || !tiff.has(offset, 2))
        return false;
    const std::size_t count = tiff.u16(offset);
    if (!tiff.has(offset + 2, count * 12))
        return false;
    directory.entries = offset + 2;
    directory.count = count;
    directory.next = tiff.has(offset + 2 + count * 12, 4) ? tiff.u32(offset + 2 + count * 12) : 0;
    return true;
}

// The first value of a SHORT or LONG entry with this tag of the directory, or -1 when it has
// none. Such a single value sits in the entry itself.
std::int64_t entryValue(const TiffData& tiff, const Directory& directory, unsigned tag,
                        bool shortOnly)
{
    for (std::size_t i = 0; i < directory.count; ++i) {
        const std::size_t entry = directory.entries + i * 12;
        if (tiff.u16(entry) != tag)
            continue;
        const unsigned type = tiff.u16(entry + 2);
        if (tiff.u32(entry + 4) < 1)
            return -1;
        if (type == kShort)
            return tiff.u16(entry + 8);
        if (type == kLong && !shortOnly)
            return tiff.u32(entry + 8);
        return -1;
    }
    return -1;
}

// Reads the orientation and, when asked, the thumbnail of the TIFF data.
JpegExif readTiff(const unsigned char* data, std::size_t size, bool withThumbnail)
{
    JpegExif result;
    const TiffData tiff(data, size);
    if (!tiff.valid())
        return result;
    Directory first;
    if (!readDirectory(tiff, tiff.u32(4), first))
        return result;
    const std::int64_t orientation = entryValue(tiff, first, kOrientationTag, true);
    if (orientation >= 1 && orientation <= 8)
        result.orientation = int(orientation);
    Directory second;
    if (!withThumbnail || first.next == 0 || !readDirectory(tiff, first.next, second))
        return result;
    const std::int64_t offset = entryValue(tiff, second, kThumbnailOffsetTag, false);
    const std::int64_t length = entryValue(tiff, second, kThumbnailLengthTag, false);
    if (offset > 0 && length > 0 && tiff.has(std::size_t(offset), std::size_t(length)))
        result.thumbnail.assign(tiff.at(std::size_t(offset)),
                                tiff.at(std::size_t(offset)) + std::size_t(length));
    return result;
}

bool startsWith(const unsigned char* data, std::size_t size, const char* prefix, std::size_t n)
{
    return data && size >= n && std::memcmp(data, prefix, n) == 0;
}

// EXIF data without the "Exif", two zero bytes header, when it has one.
JpegExif readExifData(const unsigned char* data, std::size_t size, bool withThumbnail)
{
    if (startsWith(data, size, "Exif\0\0", 6))
        return readTiff(data + 6, size - 6, withThumbnail);
    return readTiff(data, size, withThumbnail);
}

// The EXIF data of a JPEG file: the payload of its first APP1 segment that starts with "Exif",
// two zero bytes, found by walking the segments before the image data. Empty (size 0) when
// there is none.
struct Span {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
};

Span jpegExifSegment(const unsigned char* data, std::size_t size)
{
    if (!data || size < 4 || data[0] != 0xff || data[1] != 0xd8)
        return {};
    std::size_t at = 2;
    while (at + 4 <= size) {
        if (data[at] != 0xff)
            return {};
        const unsigned marker = data[at + 1];
        if (marker == 0xff) { // fill byte
            ++at;
            continue;
        }
        // Markers without a length: the image data starts, or ends, or restarts.
        if (marker == 0xd9 || marker == 0xda || marker == 0x01 ||
            (marker >= 0xd0 && marker <= 0xd7))
            return {};
        const std::size_t length = std::size_t(data[at + 2]) << 8 | data[at + 3];
        if (length < 2 || length > size - at - 2)
            return {};
        const unsigned char* payload = data + at + 4;
        if (marker == 0xe1 && startsWith(payload, length - 2, "Exif\0\0", 6))
            return {payload, length - 2};
        at += 2 + length;
    }
    return {};
}

std::uint32_t bigEndian32(const unsigned char* p)
{
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 |
           std::uint32_t(p[3]);
}

} // namespace

int jpegExifOrientation(const unsigned char* data, std::size_t size)
{
    const Span exif = jpegExifSegment(data, size);
    return exif.data ? readExifData(exif.data, exif.size, false).orientation : 1;
}

JpegExif readJpegExif(const unsigned char* data, std::size_t size)
{
    const Span exif = jpegExifSegment(data, size);
    return exif.data ? readExifData(exif.data, exif.size, true) : JpegExif{};
}

int exifOrientation(const unsigned char* exif, std::size_t size)
{
    return exif ? readExifData(exif, size, false).orientation : 1;
}

int webpExifOrientation(const unsigned char* data, std::size_t size)
{
    // RIFF, the length, WEBP, then chunks: a four-letter type, a little-endian length and the
    // payload, padded to an even length.
    if (!startsWith(data, size, "RIFF", 4) || size < 12 || std::memcmp(data + 8, "WEBP", 4) != 0)
        return 1;
    std::size_t at = 12;
    while (at + 8 <= size) {
        const std::size_t length = std::size_t(data[at + 4]) | std::size_t(data[at + 5]) << 8 |
                                   std::size_t(data[at + 6]) << 16 |
                                   std::size_t(data[at + 7]) << 24;
        if (length > size - at - 8)
            return 1;
        if (std::memcmp(data + at, "EXIF", 4) == 0)
            return exifOrientation(data + at + 8, length);
        at += 8 + length + (length & 1);
    }
    return 1;
}

int pngExifOrientation(const unsigned char* data, std::size_t size)
{
    // The signature, then chunks: a big-endian length, a four-letter type, the payload and a
    // checksum. The eXIf chunk counts only before the image data.
    if (!startsWith(data, size, "\x89PNG\r\n\x1a\n", 8))
        return 1;
    std::size_t at = 8;
    while (at + 12 <= size) {
        const std::uint32_t length = bigEndian32(data + at);
        const unsigned char* type = data + at + 4;
        if (length > size - at - 12 || std::memcmp(type, "IDAT", 4) == 0)
            return 1;
        if (std::memcmp(type, "eXIf", 4) == 0)
            return exifOrientation(data + at + 8, length);
        at += 12 + std::size_t(length);
    }
    return 1;
}

int pictureExifOrientation(const unsigned char* data, std::size_t size)
{
    if (startsWith(data, size, "\xff\xd8", 2))
        return jpegExifOrientation(data, size);
    if (startsWith(data, size, "II*\0", 4) || startsWith(data, size, "MM\0*", 4))
        return exifOrientation(data, size);
    if (startsWith(data, size, "\x89PNG", 4))
        return pngExifOrientation(data, size);
    if (startsWith(data, size, "RIFF", 4))
        return webpExifOrientation(data, size);
    return 1;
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

Picture uprightPicture(Picture picture, int orientation)
{
    if (orientation == 1)
        return picture;
    Picture upright = orientedPicture(picture, orientation);
    if (upright.isNull())
        throw EngineError("Not enough memory to turn the picture upright");
    return upright;
}

} // namespace gf
