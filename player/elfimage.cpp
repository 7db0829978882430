/*
 * Finds where a 64-bit little-endian ELF program ends inside a file, so the bare preview player
 * can be told apart from a damaged screen saver. elfImageLength reads the 64-byte file header,
 * then each program header, and takes the furthest end of any segment or of the section table.
 * checkPreviewPlayerLength accepts a file only when exactly four bytes follow that end.
 */
#include "player/elfimage.h"

#include "engine/error.h"

#include <algorithm>

namespace gf
{

namespace
{

std::uint64_t littleEndian(const unsigned char* p, int bytes)
{
    // Bytes are read from last to first, so the first byte is the lowest: 0x34 0x12 with bytes 2
    // gives 0x1234.
    std::uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | p[i];
    return v;
}

} // namespace

std::int64_t elfImageLength(ReadableFile& file)
{
    unsigned char header[64];
    // Identity bytes 4 and 5 must say 64-bit (2) and little-endian (1).
    if (file.readAt(0, header, sizeof header) != sizeof header || header[0] != 0x7f ||
        header[1] != 'E' || header[2] != 'L' || header[3] != 'F' || header[4] != 2 ||
        header[5] != 1)
        return -1;
    // The ELF64 header fields: program and section table offsets at 32 and 40, and entry sizes and
    // counts at 54 to 61.
    const std::uint64_t programHeaders = littleEndian(header + 32, 8);
    const std::uint64_t sections = littleEndian(header + 40, 8);
    const std::uint64_t programHeaderSize = littleEndian(header + 54, 2);
    const std::uint64_t programHeaderCount = littleEndian(header + 56, 2);
    const std::uint64_t sectionHeaderSize = littleEndian(header + 58, 2);
    const std::uint64_t sectionCount = littleEndian(header + 60, 2);
    // Offsets and sizes above 2^40 are refused, which keeps the sums below far from 64-bit
    // overflow.
    const std::uint64_t limit = std::uint64_t(1) << 40;
    if (programHeaders > limit || sections > limit || programHeaderSize < 56)
        return -1;
    // The section table's end: offset 10000 with 30 entries of 64 bytes ends at 11920. It is never
    // less than the header's 64 bytes.
    std::uint64_t end =
        std::max<std::uint64_t>(sizeof header, sections + sectionCount * sectionHeaderSize);
    for (std::uint64_t i = 0; i < programHeaderCount; ++i) {
        unsigned char entry[56];
        if (file.readAt(std::int64_t(programHeaders + i * programHeaderSize), entry,
                        sizeof entry) != sizeof entry)
            return -1;
        // Each entry's file offset is at byte 8 and its size in the file at byte 32.
        const std::uint64_t offset = littleEndian(entry + 8, 8);
        const std::uint64_t size = littleEndian(entry + 32, 8);
        if (offset > limit || size > limit)
            return -1;
        end = std::max(end, offset + size);
    }
    return std::int64_t(end);
}

void checkPreviewPlayerLength(ReadableFile& file, const std::string& name)
{
    const std::int64_t program = elfImageLength(file);
    const std::int64_t length = file.size();
    // A file that is not such a program, or is exactly four bytes longer than the program, passes.
    if (program < 0 || length == program + 4)
        return;
    if (length < program + 4)
        throw EngineError(name + " is damaged: it is " + std::to_string(length) +
                          " bytes long, shorter than its player program of " +
                          std::to_string(program) + " bytes and the four bytes after it.");
    throw EngineError(name + " is damaged: " + std::to_string(length - program) +
                      " bytes follow its player program and hold no show (a screen saver "
                      "Glimmerfold built ends with the number 1, this file with 0).");
}

} // namespace gf
