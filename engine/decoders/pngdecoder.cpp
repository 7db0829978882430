/*
 * Decodes a PNG that has been read whole into memory, using libpng's simplified API. The signature
 * is checked first, then the header gives the size, format and any eXIf orientation. The cost is
 * reserved before the picture is allocated. libpng then writes straight into the picture's pixels
 * in gf::Pixel's byte order, and the result is turned upright. readPngSize skips libpng and parses
 * the header chunk from the first 24 bytes.
 */
#include "engine/decoders/pngdecoder.h"

#include "engine/error.h"
#include "engine/exiforientation.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <png.h>

namespace gf
{

namespace
{

// The 32-bit layout of gf::Pixel (0xAARRGGBB) in memory.
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
constexpr png_uint_32 kPixelFormat = PNG_FORMAT_ARGB;
#else
// On little-endian machines a 0xAARRGGBB word lies in memory as B, G, R, A, so libpng is asked for
// BGRA.
constexpr png_uint_32 kPixelFormat = PNG_FORMAT_BGRA;
#endif

std::string hexByte(unsigned char b)
{
    const char* digits = "0123456789abcdef";
    // Splits a byte into its two nibbles; for example 0xa3 gives "0x" + 'a' + '3'.
    return std::string("0x") + digits[b >> 4] + digits[b & 15];
}

void checkSignature(const std::vector<unsigned char>& bytes)
{
    if (bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0)
        return;
    if (bytes.size() < 2)
        throw EngineError("Not a PNG file: the file is too short");
    // The message shows the first two bytes. A file of 2 to 7 bytes, or a longer one with a wrong
    // signature, ends here.
    throw EngineError("Not a PNG file: starts with " + hexByte(bytes[0]) + " " + hexByte(bytes[1]));
}

std::uint32_t bigEndian32(const unsigned char* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
           std::uint32_t(p[3]);
}

// libpng's simplified reader; png_image_free is called on every way out.
struct PngImage {
    png_image image{};
    PngImage() { image.version = PNG_IMAGE_VERSION; }
    // png_image_free runs here, so libpng's state is released on every way out, including after
    // the throw in fail().
    ~PngImage() { png_image_free(&image); }
    PngImage(const PngImage&) = delete;
    PngImage& operator=(const PngImage&) = delete;

    [[noreturn]] void fail() const
    {
        // libpng's message is used when it set one; otherwise a generic text.
        throw EngineError(image.message[0] ? std::string(image.message)
                                           : std::string("The PNG file cannot be decoded"));
    }
};

} // namespace

Picture decodePng(ReadableFile& file, Size* fullSize, std::int64_t maxBytes,
                  const std::function<void(std::int64_t)>& reserve, bool* transparent)
{
    const std::vector<unsigned char> bytes = readWholeFile(file, maxBytes);
    checkSignature(bytes);
    PngImage png;
    // This reads only up to the image data. It fills width, height and the file's own format.
    if (!png_image_begin_read_from_memory(&png.image, bytes.data(), bytes.size()))
        png.fail();
    const std::int64_t width = png.image.width, height = png.image.height;
    const int orientation = pngExifOrientation(bytes.data(), bytes.size());
    const bool swaps = orientationSwapsSides(orientation);
    if (fullSize)
        *fullSize = swaps ? Size{int(height), int(width)} : Size{int(width), int(height)};
    if (transparent)
        *transparent = (png.image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    // The pixels, and a turned copy of them for a photo stored sideways.
    const std::int64_t cost = width * height * 4 * (orientation == 1 ? 1 : 2);
    // A sideways 4000 x 3000 photo costs 4000*3000*4*2 = 96,000,000 bytes. The width bound keeps
    // width*4, one row's bytes, within int.
    if (cost > maxBytes || width > 0x7fffffff / 4)
        throw EngineError("Picture of " + std::to_string(width) + " x " + std::to_string(height) +
                          " pixels is too large to decode");
    if (reserve)
        reserve(cost);
    Picture picture(static_cast<int>(width), static_cast<int>(height));
    if (picture.isNull())
        throw EngineError("Not enough memory for " + std::to_string(width) + " x " +
                          std::to_string(height) + " pixels");
    // Setting the format after begin_read asks libpng to convert whatever the file stores into
    // this 32-bit layout.
    png.image.format = kPixelFormat;
    // Counted in components, which are bytes here.
    const png_int_32 rowStride = png_int_32(picture.stride());
    if (!png_image_finish_read(&png.image, nullptr, picture.bits(), rowStride, nullptr))
        png.fail();
    // A sideways photo is turned here, which is the second copy the cost counted.
    return uprightPicture(std::move(picture), orientation);
}

Size readPngSize(ReadableFile& file)
{
    std::vector<unsigned char> head(64);
    head.resize(file.readAt(0, head.data(), head.size()));
    checkSignature(head);
    // The header chunk comes first: 8 signature bytes, length, "IHDR", width, height.
    if (head.size() < 24 || std::memcmp(&head[12], "IHDR", 4) != 0)
        throw EngineError("The PNG file has no header chunk");
    // In IHDR the width and height are big-endian at offsets 16 and 20.
    const std::uint32_t width = bigEndian32(&head[16]), height = bigEndian32(&head[20]);
    // Zero sizes are refused, and so are values above 0x7fffffff, which would turn negative as
    // int.
    if (width == 0 || height == 0 || width > 0x7fffffff || height > 0x7fffffff)
        throw EngineError("The PNG file gives an invalid size");
    return Size{int(width), int(height)};
}

} // namespace gf
