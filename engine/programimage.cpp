/*
 * Finds, in a stretch of a file, the header fields of a Windows program that matter to data stored
 * with it. readProgramImage checks the MZ stub and the PE signature, and reads the optional header
 * as far as its data directories. It then records where the checksum lies and where the
 * certificate table lies. endBeforeCertificates uses that result to find where content ends before
 * a trailing table. Every read goes through readIn, which refuses bytes past the stretch's end.
 */
#include "engine/programimage.h"

namespace gf
{

namespace
{

// Builds a little-endian value from the last byte down, for `bytes` up to 4: bytes 01 02 give
// 0x0201.
std::uint32_t le(const unsigned char* p, int bytes)
{
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | p[i];
    return v;
}

// Reads n bytes at offset when they lie inside the stretch.
bool readIn(ReadableFile& file, std::int64_t end, std::int64_t offset, unsigned char* buffer,
            std::size_t n)
{
    // Written as n > end - offset rather than offset + n > end, so a large offset cannot overflow
    // the sum.
    if (offset < 0 || std::int64_t(n) > end - offset)
        return false;
    return file.readAt(offset, buffer, n) == n;
}

constexpr std::uint16_t kMagicPe32 = 0x10b;
constexpr std::uint16_t kMagicPe32Plus = 0x20b;
constexpr int kSecurityDirectory = 4;

} // namespace

std::optional<ProgramImage> readProgramImage(ReadableFile& file, std::int64_t begin,
                                             std::int64_t end)
{
    unsigned char dos[64];
    if (!readIn(file, end, begin, dos, sizeof dos) || dos[0] != 'M' || dos[1] != 'Z')
        return std::nullopt;
    // The stub's 4-byte field at 0x3C counts from the stretch's start, not from the file's start.
    const std::int64_t pe = begin + std::int64_t(le(dos + 0x3c, 4));
    // The signature, the COFF header and the optional header up to its data directories.
    unsigned char head[24 + 112];
    // Only the signature, the COFF header and the magic are read first, because the size of the
    // rest depends on the magic.
    if (!readIn(file, end, pe, head, 24 + 2) || le(head, 4) != 0x00004550)
        return std::nullopt;
    const std::uint32_t optionalSize = le(head + 20, 2);
    const std::uint32_t magic = le(head + 24, 2);
    if (magic != kMagicPe32 && magic != kMagicPe32Plus)
        return std::nullopt;
    // This is the offset of the data directories within the optional header, which is larger for
    // PE32+. The 4 bytes just before the directories hold their count.
    const std::uint32_t directories = magic == kMagicPe32 ? 96 : 112;
    if (optionalSize < directories || !readIn(file, end, pe, head, 24 + directories))
        return std::nullopt;
    const std::uint32_t count = le(head + 24 + directories - 4, 4);

    ProgramImage image;
    image.checksumOffset = pe + 24 + 64;
    // With too few directories, or a header too short to hold the security entry, the image counts
    // as unsigned, but the checksum offset is still returned.
    if (count <= std::uint32_t(kSecurityDirectory) ||
        optionalSize < directories + 8 * (kSecurityDirectory + 1))
        return image;
    image.securityDirectoryOffset = pe + 24 + directories + 8 * kSecurityDirectory;
    unsigned char security[8];
    if (!readIn(file, end, image.securityDirectoryOffset, security, sizeof security))
        return std::nullopt;
    // The security directory holds a file offset, not an address in memory.
    const std::int64_t offset = le(security, 4);
    const std::int64_t size = le(security + 4, 4);
    // The offset counts from the stretch's start. With begin 100, end 1100 and offset 900, a size
    // of 100 fits exactly and a size of 101 is dropped.
    if (offset > 0 && size > 0 && offset <= end - begin && size <= end - begin - offset) {
        image.certificatesOffset = begin + offset;
        image.certificatesSize = size;
    }
    return image;
}

std::int64_t endBeforeCertificates(ReadableFile& file, std::int64_t begin, std::int64_t end)
{
    const std::optional<ProgramImage> image = readProgramImage(file, begin, end);
    // Only a table that ends exactly at `end` is cut off; any other layout keeps the whole
    // stretch.
    if (!image || image->certificatesOffset == 0 ||
        image->certificatesOffset + image->certificatesSize != end)
        return end;
    return image->certificatesOffset;
}

} // namespace gf
