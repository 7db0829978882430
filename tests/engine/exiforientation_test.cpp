/*
 * Tests the EXIF orientation reader by building TIFF data byte by byte and wrapping it in JPEG,
 * PNG and WebP files. Writer emits 16- and 32-bit numbers in either byte order. tiff() lays out a
 * header, IFD0 with one orientation entry, and optionally IFD1 with a thumbnail's offset and
 * length followed by the thumbnail itself. The tests check that orientations 1 to 8 are read in
 * both orders from every container, that broken or absent data gives 1, that every cut of a file
 * is read within its bytes, and that a thumbnail is taken only when its recorded place fits.
 */
#include "engine/exiforientation.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace gf;

namespace
{

using Bytes = std::vector<unsigned char>;

// Writes numbers in one TIFF byte order.
struct Writer {
    // True writes the low byte first, as "II" data does; false writes the high byte first, as "MM"
    // data does.
    bool little;
    Bytes bytes;

    void u16(unsigned v)
    {
        // For v = 0x0112, a = 0x12 and b = 0x01, so little order writes 12 01 and big order writes
        // 01 12.
        const unsigned char a = v & 0xff, b = (v >> 8) & 0xff;
        bytes.push_back(little ? a : b);
        bytes.push_back(little ? b : a);
    }
    void u32(std::uint32_t v)
    {
        // Each half goes through u16, so it gets the byte order too: 0x00010002 in little order
        // becomes 02 00 01 00.
        u16(little ? v & 0xffff : v >> 16);
        u16(little ? v >> 16 : v & 0xffff);
    }
    // A directory entry with one value in the entry itself.
    void entry(unsigned tag, unsigned type, std::uint32_t value)
    {
        u16(tag);
        u16(type);
        // The value count is always one.
        u32(1);
        // Type 3 is a SHORT, whose two bytes are padded with two zeros to fill the four-byte value
        // field; any other type fills the field whole.
        if (type == 3) {
            u16(value);
            u16(0);
        } else {
            u32(value);
        }
    }
};

// TIFF data: IFD0 with the orientation, and, when a thumbnail is given, IFD1 pointing at it.
// `thumbnailOffsetShift` moves the recorded offset away from where the thumbnail really is.
Bytes tiff(bool little, unsigned orientation, const Bytes& thumbnail = {},
           std::int64_t thumbnailOffsetShift = 0)
{
    Writer w{little, {}};
    w.bytes = little ? Bytes{'I', 'I'} : Bytes{'M', 'M'};
    // 42 is the TIFF magic number, and IFD0 is placed at offset 8, right after the eight-byte
    // header.
    w.u16(42);
    w.u32(8);
    w.u16(1); // IFD0 at 8: one entry
    w.entry(0x0112, 3, orientation);
    // IFD1 follows the header (8), the entry count (2), one 12-byte entry and the 4-byte
    // next-directory offset, so it sits at 26.
    const std::uint32_t ifd1 = 8 + 2 + 12 + 4;
    w.u32(thumbnail.empty() ? 0 : ifd1);
    if (!thumbnail.empty()) {
        w.u16(2);
        // The thumbnail follows IFD1's count, its two entries and its zero next offset: 26 + 2 +
        // 24 + 4 = 56.
        const std::uint32_t at = ifd1 + 2 + 2 * 12 + 4;
        // A negative shift wraps through the uint32_t conversion, so -100000 records a huge offset
        // rather than a small one.
        w.entry(0x0201, 4, std::uint32_t(std::int64_t(at) + thumbnailOffsetShift));
        w.entry(0x0202, 4, std::uint32_t(thumbnail.size()));
        w.u32(0);
        w.bytes.insert(w.bytes.end(), thumbnail.begin(), thumbnail.end());
    }
    return w.bytes;
}

// A JPEG head: start of image, an APP0 segment, the APP1 segment with this EXIF data, and the
// start of the image data.
Bytes jpegWith(const Bytes& tiffData)
{
    // The APP0 length of 7 counts its own two length bytes plus "JFIF" and a zero byte.
    Bytes jpeg = {0xff, 0xd8, 0xff, 0xe0, 0x00, 0x07, 'J', 'F', 'I', 'F', 0};
    Bytes body = {'E', 'x', 'i', 'f', 0, 0};
    body.insert(body.end(), tiffData.begin(), tiffData.end());
    // A segment length counts its own two length bytes but not the marker; a 26-byte TIFF gives a
    // 32-byte body and a length of 34.
    const std::size_t length = body.size() + 2;
    jpeg.insert(jpeg.end(),
                {0xff, 0xe1, (unsigned char)(length >> 8), (unsigned char)(length & 0xff)});
    jpeg.insert(jpeg.end(), body.begin(), body.end());
    // A scan segment with two data bytes, then the end-of-image marker.
    jpeg.insert(jpeg.end(), {0xff, 0xda, 0x00, 0x02, 0x12, 0x34, 0xff, 0xd9});
    return jpeg;
}

Bytes pngWith(const Bytes& tiffData, bool afterImageData)
{
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    auto chunk = [&](const char* type, const Bytes& payload) {
        const std::uint32_t n = std::uint32_t(payload.size());
        png.insert(png.end(), {(unsigned char)(n >> 24), (unsigned char)(n >> 16),
                               (unsigned char)(n >> 8), (unsigned char)n});
        png.insert(png.end(), type, type + 4);
        png.insert(png.end(), payload.begin(), payload.end());
        // Four zero bytes stand where the CRC goes.
        png.insert(png.end(), 4, 0); // checksum, not checked
    };
    chunk("IHDR", Bytes(13, 0));
    // Puts image data before eXIf, which the second test expects the reader to ignore.
    if (afterImageData)
        chunk("IDAT", Bytes(3, 0));
    chunk("eXIf", tiffData);
    chunk("IEND", {});
    return png;
}

Bytes webpWith(const Bytes& tiffData)
{
    auto le32 = [](Bytes& b, std::uint32_t n) {
        b.insert(b.end(), {(unsigned char)n, (unsigned char)(n >> 8), (unsigned char)(n >> 16),
                           (unsigned char)(n >> 24)});
    };
    Bytes chunks = {'V', 'P', '8', 'X'};
    // VP8X with a 10-byte payload of zeros.
    le32(chunks, 10);
    chunks.insert(chunks.end(), 10, 0);
    chunks.insert(chunks.end(), {'E', 'X', 'I', 'F'});
    le32(chunks, std::uint32_t(tiffData.size()));
    chunks.insert(chunks.end(), tiffData.begin(), tiffData.end());
    // RIFF chunks are padded to an even length, while the size field keeps the unpadded length.
    if (tiffData.size() % 2)
        chunks.push_back(0);
    Bytes webp = {'R', 'I', 'F', 'F'};
    // The RIFF size counts "WEBP" plus all the chunks.
    le32(webp, std::uint32_t(chunks.size() + 4));
    webp.insert(webp.end(), {'W', 'E', 'B', 'P'});
    webp.insert(webp.end(), chunks.begin(), chunks.end());
    return webp;
}

TEST(ExifReader, ReadsTheOrientationInBothByteOrdersFromEveryKindOfFile)
{
    for (const bool little : {true, false}) {
        for (unsigned o = 1; o <= 8; ++o) {
            const Bytes t = tiff(little, o);
            const std::string what = (little ? "II " : "MM ") + std::to_string(o);
            const Bytes jpeg = jpegWith(t);
            EXPECT_EQ(jpegExifOrientation(jpeg.data(), jpeg.size()), int(o)) << what;
            EXPECT_EQ(pictureExifOrientation(jpeg.data(), jpeg.size()), int(o)) << what;
            EXPECT_EQ(exifOrientation(t.data(), t.size()), int(o)) << what;
            EXPECT_EQ(pictureExifOrientation(t.data(), t.size()), int(o)) << what;
            const Bytes png = pngWith(t, false);
            EXPECT_EQ(pictureExifOrientation(png.data(), png.size()), int(o)) << what;
            const Bytes webp = webpWith(t);
            EXPECT_EQ(pictureExifOrientation(webp.data(), webp.size()), int(o)) << what;
        }
    }
}

TEST(ExifReader, WhatGivesNoOrientationGivesOne)
{
    const Bytes good = tiff(true, 6);
    Bytes wrongMagic = good;
    // In little order, byte 2 is the magic's low byte, so 42 becomes 43.
    wrongMagic[2] = 43;
    Bytes hugeCount = good;
    // Bytes 8 and 9 are IFD0's entry count, and 0xffff entries need far more bytes than the 26
    // given.
    hugeCount[8] = 0xff;
    hugeCount[9] = 0xff;
    Bytes longType = good;
    // IFD0's entry starts at 10, so byte 12 is the low byte of its type field.
    longType[12] = 4; // a LONG where the orientation is a SHORT
    Bytes farDirectory = good;
    // Byte 4 is the low byte of IFD0's offset, and 0xf0 = 240 lies past the end.
    farDirectory[4] = 0xf0;
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"out of range", tiff(true, 9)},
        {"zero", tiff(false, 0)},
        {"not 42", wrongMagic},
        {"more entries than bytes", hugeCount},
        {"a LONG value", longType},
        {"a directory past the end", farDirectory},
        {"PNG, EXIF after the image data", pngWith(good, true)},
        {"no file at all", {}},
    };
    for (const auto& c : cases) {
        // Each case is also wrapped in a JPEG, so the JPEG path must reject it too; the empty case
        // leaves APP1 holding only the "Exif" header.
        const Bytes jpeg = jpegWith(c.bytes);
        EXPECT_EQ(pictureExifOrientation(c.bytes.data(), c.bytes.size()), 1) << c.what;
        EXPECT_EQ(jpegExifOrientation(jpeg.data(), jpeg.size()), 1) << c.what;
    }
    EXPECT_EQ(pictureExifOrientation(nullptr, 0), 1);
}

TEST(ExifReader, EveryCutOfTheFileIsReadWithinItsBytes)
{
    // Each shorter head of the file is read without reading past it (the sanitizers' build
    // sees any byte read too far); the orientation is there once the directory entry is.
    const Bytes jpeg = jpegWith(tiff(false, 8, Bytes(40, 0xab)));
    // n runs to the full size inclusive, so both the empty head and the whole file are tried.
    for (std::size_t n = 0; n <= jpeg.size(); ++n) {
        const Bytes head(jpeg.begin(), jpeg.begin() + std::ptrdiff_t(n));
        const int o = jpegExifOrientation(head.empty() ? nullptr : head.data(), head.size());
        EXPECT_TRUE(o == 1 || o == 8) << n;
        // The result is unused; the call only has to stay within the head's bytes.
        readJpegExif(head.data(), head.size());
    }
    EXPECT_EQ(jpegExifOrientation(jpeg.data(), jpeg.size()), 8);
}

TEST(ExifReader, TheThumbnailIsTakenWhereTheSecondDirectorySaysWhenItFits)
{
    const Bytes thumbnail = {0xff, 0xd8, 1, 2, 3, 4, 5, 0xff, 0xd9};
    const Bytes jpeg = jpegWith(tiff(true, 3, thumbnail));
    const JpegExif exif = readJpegExif(jpeg.data(), jpeg.size());
    EXPECT_EQ(exif.orientation, 3);
    EXPECT_EQ(exif.thumbnail, thumbnail);

    // With a shift of 1 the thumbnail's nine bytes would end one byte past the EXIF data, 1000
    // points far past it, and -100000 wraps to a huge offset.
    for (const std::int64_t shift : {1, 1000, -100000}) {
        const Bytes moved = jpegWith(tiff(true, 3, thumbnail, shift));
        const JpegExif past = readJpegExif(moved.data(), moved.size());
        EXPECT_EQ(past.orientation, 3) << shift;
        EXPECT_TRUE(past.thumbnail.empty()) << shift;
    }
}

} // namespace
