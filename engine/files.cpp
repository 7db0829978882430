/*
 * Positioned reads over bytes in memory and over a stretch of another file, and helpers that
 * repeat readAt() until a whole file or an exact count of bytes is in.
 */
#include "engine/files.h"

#include "engine/error.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace gf
{

std::size_t MemoryFile::readAt(std::int64_t offset, void* buffer, std::size_t n)
{
    // An offset at or past the end reads nothing; the unsigned cast comes only after the negative
    // check.
    if (offset < 0 || static_cast<std::uint64_t>(offset) >= m_size)
        return 0;
    const std::size_t count = std::min(n, m_size - static_cast<std::size_t>(offset));
    std::memcpy(buffer, m_data + offset, count);
    return count;
}

std::size_t FileStretch::readAt(std::int64_t offset, void* buffer, std::size_t n)
{
    if (offset < 0 || offset >= m_size)
        return 0;
    // The read is clamped to the stretch, so it never runs into the other file's bytes after it:
    // size 100, offset 90 and n 50 read 10.
    const std::size_t left = std::size_t(m_size - offset);
    return m_file.readAt(m_offset + offset, buffer, n < left ? n : left);
}

std::vector<unsigned char> readWholeFile(ReadableFile& file, std::int64_t maxBytes)
{
    const std::int64_t size = file.size();
    if (size > maxBytes)
        throw EngineError("The file of " + std::to_string(size) + " bytes is too large");
    // A negative size gives an empty vector.
    std::vector<unsigned char> bytes(static_cast<std::size_t>(std::max<std::int64_t>(size, 0)));
    readExactly(file, 0, bytes.data(), bytes.size());
    return bytes;
}

void readExactly(ReadableFile& file, std::int64_t offset, void* buffer, std::size_t n)
{
    auto* out = static_cast<unsigned char*>(buffer);
    std::size_t done = 0;
    while (done < n) {
        const std::size_t got =
            file.readAt(offset + static_cast<std::int64_t>(done), out + done, n - done);
        // A zero count before n bytes means the file is shorter than it said; looping on it would
        // never end.
        if (got == 0)
            throw EngineError("The file ends after " + std::to_string(offset + done) +
                              " bytes, before the " + std::to_string(offset + n) +
                              " it should hold");
        done += got;
    }
}

} // namespace gf
