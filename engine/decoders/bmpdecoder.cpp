/*
 * Decodes Windows bitmap files into a Picture. readHeader gets the file and info headers in one
 * read and rejects unsupported header sizes, depths and compressions. It also works out the colour
 * masks and palette. decodeBitmap then checks the pixel data offset and the decoding cost against
 * maxBytes before it allocates anything. Uncompressed rows are read block by block by decodeRows,
 * while run-length data is read whole and expanded by decodeRunLengths. Finally, an alpha channel
 * that is zero everywhere is made opaque, and clear reports whether any pixel kept a non-zero
 * alpha.
 */
#include "engine/decoders/bmpdecoder.h"

#include "engine/error.h"

#include <algorithm>
#include <string>
#include <vector>

namespace gf
{

namespace
{

// Values of the info header's compression field: plain pixels, 8-bit and 4-bit run lengths, and
// pixels split by colour masks.
enum Compression : std::uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3 };

// Rows are read in blocks of about this many bytes.
constexpr std::size_t kBlockBytes = 1 << 20;

// Little-endian reads; p must point at two or four readable bytes.
std::uint32_t u16(const unsigned char* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8;
}
std::uint32_t u32(const unsigned char* p)
{
    return u16(p) | u16(p + 2) << 16;
}

// Formats a byte as 0x and two lowercase hex digits, for the error that shows the file's first two
// bytes.
std::string hexByte(unsigned char b)
{
    const char* digits = "0123456789abcdef";
    return std::string("0x") + digits[b >> 4] + digits[b & 15];
}

std::string sizeText(std::int64_t w, std::int64_t h)
{
    return std::to_string(w) + " x " + std::to_string(h);
}

// One colour channel given by a mask: its place and its width in bits.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    int bits = 0;

    // shift becomes the lowest set bit and bits counts from there up to the highest set bit; mask
    // 0x03e0 gives shift 5 and bits 5. A zero mask returns early, because the shift loop would
    // never end on it.
    explicit Channel(std::uint32_t m = 0) : mask(m)
    {
        if (!mask)
            return;
        while (!((mask >> shift) & 1))
            ++shift;
        for (std::uint32_t rest = mask >> shift; rest; rest >>= 1)
            ++bits;
    }
    // The channel's value brought to 8 bits by shifting, as Windows and Qt do (5 bits of 31
    // give 248); `absent` for a channel without a mask.
    int value(std::uint32_t p, int absent) const
    {
        if (!mask)
            return absent;
        const std::uint32_t v = (p & mask) >> shift;
        return int(bits < 8 ? v << (8 - bits) : v >> (bits - 8));
    }
    // The same spread over 0 to 255, so that the largest value is 255 (alpha: a one-bit
    // alpha of 1 is opaque).
    int fullValue(std::uint32_t p, int absent) const
    {
        if (!mask)
            return absent;
        // Example: a 5-bit value of 31 gives 255 and 16 gives (4080 + 15) / 31 = 132; adding top /
        // 2 rounds to the nearest value. 64-bit arithmetic keeps a 32-bit mask from overflowing
        // both the shift and the product.
        const std::uint64_t v = (p & mask) >> shift;
        const std::uint64_t top = (std::uint64_t(1) << bits) - 1;
        return int((v * 255 + top / 2) / top);
    }
};

// height is kept positive, with the row direction stored in topDown. The palette is filled only at
// 8 bits or fewer, and the masks only at 16 or 32 bits.
struct Header {
    std::int64_t width = 0;
    std::int64_t height = 0; // positive
    bool topDown = false;
    int bits = 0;
    std::uint32_t compression = kRgb;
    std::uint32_t masks[4] = {}; // red, green, blue, alpha
    std::vector<Pixel> palette;
    std::int64_t dataOffset = 0;
};

Header readHeader(ReadableFile& file)
{
    // Room for the 14-byte file header, the largest info header of 124 bytes and 12 more bytes; a
    // shorter file leaves the rest zero, and got records how much is real.
    unsigned char head[14 + 124 + 12] = {};
    const std::size_t got = file.readAt(0, head, sizeof head);
    if (got < 2 || head[0] != 'B' || head[1] != 'M') {
        if (got < 2)
            throw EngineError("Not a Windows bitmap: the file is too short");
        throw EngineError("Not a Windows bitmap: starts with " + hexByte(head[0]) + " " +
                          hexByte(head[1]));
    }
    // The file header plus the smallest, 12-byte info header are the least needed to read
    // dataOffset and infoSize.
    if (got < 14 + 12)
        throw EngineError("The bitmap file ends inside its header");
    Header h;
    h.dataOffset = u32(head + 10);
    const std::uint32_t infoSize = u32(head + 14);
    const unsigned char* info = head + 14;
    // A 12-byte core header has 16-bit width and height, no compression field and 3-byte palette
    // entries; every other accepted size starts with the 40-byte layout.
    const bool core = infoSize == 12;
    if (!core && infoSize != 40 && infoSize != 52 && infoSize != 56 && infoSize != 64 &&
        infoSize != 108 && infoSize != 124)
        throw EngineError("The bitmap's header of " + std::to_string(infoSize) +
                          " bytes is of no known kind");
    if (got < 14 + infoSize)
        throw EngineError("The bitmap file ends inside its header");
    std::int64_t height = 0;
    if (core) {
        h.width = u16(info + 4);
        height = u16(info + 6);
        h.bits = int(u16(info + 10));
    } else {
        // Read as signed 32-bit values, so a negative height, which means rows stored top-down,
        // survives.
        h.width = std::int32_t(u32(info + 4));
        height = std::int32_t(u32(info + 8));
        h.bits = int(u16(info + 14));
        h.compression = u32(info + 16);
    }
    h.topDown = height < 0;
    h.height = height < 0 ? -height : height;
    // The message shows the height as stored, sign included.
    if (h.width <= 0 || h.height <= 0)
        throw EngineError("The bitmap has a size of " + sizeText(h.width, height) + " pixels");

    const int bits = h.bits;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        throw EngineError("Bitmaps of " + std::to_string(bits) +
                          " bits per pixel are not supported");
    const std::uint32_t c = h.compression;
    // Run lengths must match the depth, 8 or 4 bits; bit fields are accepted only at 16 or 32 bits
    // and not with a 64-byte header.
    const bool known = c == kRgb || (c == kRle8 && bits == 8) || (c == kRle4 && bits == 4) ||
                       (c == kBitFields && (bits == 16 || bits == 32) && infoSize != 64);
    if (!known)
        throw EngineError("Bitmap compression " + std::to_string(c) + " at " +
                          std::to_string(bits) + " bits per pixel is not supported");
    // decodeRunLengths always fills rows from the bottom up.
    if ((c == kRle8 || c == kRle4) && h.topDown)
        throw EngineError("A run-length encoded bitmap cannot be stored top-down");

    std::int64_t paletteOffset = 14 + infoSize;
    if (c == kBitFields) {
        // Headers of 52 bytes or more hold the masks at offset 40 of the info header, and from 56
        // bytes also an alpha mask. A 40-byte header is followed by the masks, so its palette
        // starts 12 bytes later.
        if (infoSize >= 52) {
            for (int i = 0; i < 3; ++i)
                h.masks[i] = u32(info + 40 + 4 * i);
            if (infoSize >= 56)
                h.masks[3] = u32(info + 52);
        } else { // the three masks follow the 40-byte header
            if (got < 14 + 40 + 12)
                throw EngineError("The bitmap file ends inside its colour masks");
            for (int i = 0; i < 3; ++i)
                h.masks[i] = u32(info + 40 + 4 * i);
            paletteOffset += 12;
        }
    } else if (bits == 16) {
        // Without bit fields, 16-bit pixels use 5 bits per channel and 32-bit pixels one byte per
        // channel.
        h.masks[0] = 0x7c00;
        h.masks[1] = 0x03e0;
        h.masks[2] = 0x001f;
    } else if (bits == 32) {
        h.masks[0] = 0xff0000;
        h.masks[1] = 0xff00;
        h.masks[2] = 0xff;
        // A header of 56 bytes or more has an alpha mask even without colour masks; writers
        // that store alpha in uncompressed 32-bit pixels name it there.
        if (infoSize >= 56 && u32(info + 52) == 0xff000000u)
            h.masks[3] = 0xff000000u;
    }

    if (bits <= 8) {
        // A count of 0, or one above what the depth allows, means the full table; for example 4
        // bits with count 0 reads 16 entries of 4 bytes. Entries are stored blue, green, red,
        // hence index 2 first.
        std::uint32_t count = core ? 0 : u32(info + 32);
        if (count == 0 || count > (1u << bits))
            count = 1u << bits;
        const int entry = core ? 3 : 4;
        std::vector<unsigned char> table(count * entry);
        const std::size_t read = file.readAt(paletteOffset, table.data(), table.size());
        // A short table leaves the missing colours black.
        h.palette.assign(std::size_t(1) << bits, rgb(0, 0, 0));
        // Only entries read in full are used; the palette always has 1 << bits entries, so any
        // index a pixel can hold is in range.
        for (std::uint32_t i = 0; i < count && (i + 1) * entry <= read; ++i)
            h.palette[i] = rgb(table[i * entry + 2], table[i * entry + 1], table[i * entry]);
    }
    return h;
}

void decodeRows(ReadableFile& file, const Header& h, Picture& picture)
{
    // Rows are padded to a multiple of four bytes: width 3 at 24 bits is 72 bits, giving (72 + 31)
    // / 32 * 4 = 12 bytes.
    const std::int64_t stride = (h.width * h.bits + 31) / 32 * 4;
    const Channel red(h.masks[0]), green(h.masks[1]), blue(h.masks[2]), alpha(h.masks[3]);
    // Matches the default 32-bit masks with no alpha, which take a fast path that copies the low
    // 24 bits and forces full alpha.
    const bool plain32 = h.bits == 32 && h.masks[0] == 0xff0000 && h.masks[1] == 0xff00 &&
                         h.masks[2] == 0xff && h.masks[3] == 0;
    // Example: a stride of 12 gives 87381 rows per block; a row wider than kBlockBytes still gets
    // one row per block, and the buffer never exceeds the picture's height.
    const std::int64_t rowsPerBlock = std::max<std::int64_t>(1, std::int64_t(kBlockBytes) / stride);
    std::vector<unsigned char> block(std::size_t(std::min(rowsPerBlock, h.height) * stride));
    const int width = int(h.width);

    for (std::int64_t first = 0; first < h.height; first += rowsPerBlock) {
        const std::int64_t rows = std::min(rowsPerBlock, h.height - first);
        const std::size_t bytes = std::size_t(rows * stride);
        const std::size_t got = file.readAt(h.dataOffset + first * stride, block.data(), bytes);
        if (got != bytes) {
            // The last row may lack its padding, nothing more.
            const std::int64_t need = (rows - 1) * stride + (h.width * h.bits + 7) / 8;
            if (std::int64_t(got) < need)
                throw EngineError("The bitmap file ends before its pixels do");
            std::fill(block.begin() + std::ptrdiff_t(got), block.end(), 0);
        }
        for (std::int64_t i = 0; i < rows; ++i) {
            const std::int64_t stored = first + i; // 0 is the first row in the file
            // A bottom-up file stores the bottom row first, so stored row 0 goes to y = height -
            // 1.
            const int y = int(h.topDown ? stored : h.height - 1 - stored);
            const unsigned char* in = block.data() + i * stride;
            Pixel* out = picture.row(y);
            switch (h.bits) {
            case 1:
            case 4:
            case 8: {
                // The leftmost pixel sits in the most significant bits: at 4 bits, x = 0 takes the
                // high nibble (shift 4) and x = 1 the low one (shift 0).
                const int perByte = 8 / h.bits;
                const unsigned mask = (1u << h.bits) - 1;
                for (int x = 0; x < width; ++x) {
                    const int shift = (perByte - 1 - x % perByte) * h.bits;
                    out[x] = h.palette[(in[x / perByte] >> shift) & mask];
                }
                break;
            }
            case 24:
                for (int x = 0; x < width; ++x, in += 3)
                    out[x] = rgb(in[2], in[1], in[0]);
                break;
            default: { // 16 and 32 bits through the masks
                const int step = h.bits / 8;
                for (int x = 0; x < width; ++x, in += step) {
                    const std::uint32_t p = step == 2 ? u16(in) : u32(in);
                    if (plain32) {
                        // Builds the same alpha, red, green, blue layout as the general path
                        // below.
                        out[x] = 0xff000000u | (p & 0xffffff);
                        continue;
                    }
                    // Missing colour masks give 0 and a missing alpha mask gives 255; alpha uses
                    // fullValue, so a one-bit alpha of 1 becomes 255.
                    const int r = red.value(p, 0), g = green.value(p, 0), b = blue.value(p, 0);
                    const int a = alpha.fullValue(p, 255);
                    out[x] = Pixel(a) << 24 | Pixel(r) << 16 | Pixel(g) << 8 | Pixel(b);
                }
            }
            }
        }
    }
}

// Reads pairs of count and value: a non-zero count repeats value count times, at 4 bits
// alternating its high and low nibble, while a zero count makes value an escape. put drops pixels
// outside the picture, so an overlong run is clipped, and truncated data ends decoding, leaving
// the remaining pixels as they were.
void decodeRunLengths(const std::vector<unsigned char>& data, const Header& h, Picture& picture)
{
    const int width = int(h.width), height = int(h.height);
    const bool four = h.compression == kRle4;
    std::size_t at = 0;
    int x = 0, row = 0; // row 0 is the bottom one
    auto put = [&](unsigned index) {
        if (x < width && row < height)
            picture.row(height - 1 - row)[x] = h.palette[index];
        ++x;
    };
    while (at + 1 < data.size() && row < height) {
        const unsigned count = data[at], value = data[at + 1];
        at += 2;
        if (count > 0) {
            for (unsigned i = 0; i < count; ++i)
                put(four ? (i % 2 ? value & 15 : value >> 4) : value);
            continue;
        }
        if (value == 0) { // end of the row
            x = 0;
            ++row;
        } else if (value == 1) { // end of the bitmap
            break;
        } else if (value == 2) { // move right and up
            // A delta keeps x and moves it right and rows up; bytes 5 and 2 move five pixels right
            // and two rows up.
            if (at + 1 >= data.size())
                break;
            x += data[at];
            row += data[at + 1];
            at += 2;
        } else { // `value` pixels as they are, padded to a whole number of 16-bit words
            // Example: 5 pixels at 4 bits take 3 bytes padded to 4; at 8 bits, 5 bytes padded to
            // 6.
            const std::size_t bytes = four ? (value + 1) / 2 : value;
            if (at + bytes > data.size())
                break;
            for (unsigned i = 0; i < value; ++i)
                put(four ? (i % 2 ? data[at + i / 2] & 15 : data[at + i / 2] >> 4) : data[at + i]);
            at += (bytes + 1) / 2 * 2;
        }
    }
}

} // namespace

std::int64_t bitmapDecodingCost(Size size, std::int64_t encodedBytes)
{
    // Four bytes per decoded pixel plus the encoded bytes held while decoding, with negative
    // inputs counted as 0; 100 x 50 with 2000 encoded bytes costs 22000.
    return std::int64_t(std::max(size.width, 0)) * std::max(size.height, 0) * 4 +
           std::max<std::int64_t>(encodedBytes, 0);
}

Picture decodeBitmap(ReadableFile& file, Size* fullSize, std::int64_t maxBytes,
                     const std::function<void(std::int64_t)>& reserve, bool* clear)
{
    if (clear)
        *clear = false;
    const Header h = readHeader(file);
    const bool runLengths = h.compression == kRle8 || h.compression == kRle4;
    const std::int64_t fileSize = file.size();
    // The offset must lie inside the file before any pixel data is read from it.
    if (h.dataOffset <= 0 || h.dataOffset >= fileSize)
        throw EngineError("The bitmap's pixels would begin at " + std::to_string(h.dataOffset) +
                          ", outside its file of " + std::to_string(fileSize) + " bytes");
    // Only run-length data is read whole into memory, so only it adds its encoded bytes to the
    // cost.
    const std::int64_t encoded = runLengths ? fileSize - h.dataOffset : 0;
    // Either side alone may be too large for the product to be reckoned.
    const bool huge = h.width > maxBytes / 4 || h.height > maxBytes / 4;
    // Example: with maxBytes 400000000, an uncompressed 10000 x 10000 picture costs exactly that
    // much and is accepted.
    const std::int64_t cost = huge ? 0 : h.width * h.height * 4 + encoded;
    if (huge || cost > maxBytes)
        throw EngineError("Picture of " + sizeText(h.width, h.height) +
                          " pixels is too large to decode");
    if (fullSize)
        *fullSize = Size{int(h.width), int(h.height)};
    // The cost is reported before the picture is allocated.
    if (reserve)
        reserve(cost);

    Picture picture;
    if (runLengths) {
        std::vector<unsigned char> data(static_cast<std::size_t>(encoded));
        readExactly(file, h.dataOffset, data.data(), data.size());
        // Pixels the runs skip over stay black.
        picture = Picture(int(h.width), int(h.height), rgb(0, 0, 0));
        if (picture.isNull())
            throw EngineError("Not enough memory for " + sizeText(h.width, h.height) + " pixels");
        decodeRunLengths(data, h, picture);
    } else {
        picture = Picture(int(h.width), int(h.height));
        if (picture.isNull())
            throw EngineError("Not enough memory for " + sizeText(h.width, h.height) + " pixels");
        decodeRows(file, h, picture);
    }
    // Only a mask can set alpha, and masks exist only at 16 or 32 bits. The scan stops at the
    // first non-zero alpha, and a picture that has one keeps its values and reports clear.
    if (h.masks[3] != 0 && (h.bits == 16 || h.bits == 32)) {
        // Writers that fill the alpha channel with zeros mean no transparency at all, not a
        // picture nobody can see.
        bool seen = false;
        for (int y = 0; y < picture.height() && !seen; ++y)
            for (int x = 0; x < picture.width() && !seen; ++x)
                seen = alphaOf(picture.pixel(x, y)) != 0;
        if (!seen)
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x)
                    picture.row(y)[x] |= 0xff000000u;
        if (clear)
            *clear = seen;
    }
    return picture;
}

} // namespace gf
