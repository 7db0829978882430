#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace gf
{

// A file the engine reads: each player (and the tool) opens its files with its own system's
// calls and hands them to the engine through this interface. Reads are positioned, so one
// file may be read at any place in any order.
class ReadableFile
{
public:
    virtual ~ReadableFile() = default;

    // The file's length in bytes, as it was when it was opened. Throws when the system cannot
    // tell it.
    virtual std::int64_t size() = 0;

    // Reads up to n bytes starting at offset into buffer and returns how many it read: n, or
    // fewer only where the file ends first (0 at or past its end; a negative offset reads
    // nothing). Throws (gf::EngineError or the player's own error type) when the system fails
    // to read, never returns a short count for that.
    virtual std::size_t readAt(std::int64_t offset, void* buffer, std::size_t n) = 0;
};

// Bytes in memory seen as a file. The bytes must outlive it.
class MemoryFile : public ReadableFile
{
public:
    MemoryFile(const void* data, std::size_t size)
        : m_data(static_cast<const unsigned char*>(data)), m_size(size)
    {
    }
    std::int64_t size() override { return static_cast<std::int64_t>(m_size); }
    std::size_t readAt(std::int64_t offset, void* buffer, std::size_t n) override;

private:
    const unsigned char* m_data;
    std::size_t m_size;
};

// A stretch of another file seen as a file of its own: an embedded picture read in place. The
// other file must outlive it.
class FileStretch : public ReadableFile
{
public:
    FileStretch(ReadableFile& file, std::int64_t offset, std::int64_t size)
        : m_file(file), m_offset(offset), m_size(size)
    {
    }
    std::int64_t size() override { return m_size; }
    std::size_t readAt(std::int64_t offset, void* buffer, std::size_t n) override;

private:
    ReadableFile& m_file;
    std::int64_t m_offset;
    std::int64_t m_size;
};

// Opens a file by its path with the system's own calls: how the engine reaches the files a
// project names (the tool's preview player shows the project's own files). Throws
// (gf::EngineError or the front end's own error type) naming the path when it cannot.
class FileOpener
{
public:
    virtual ~FileOpener() = default;
    virtual std::unique_ptr<ReadableFile> open(const std::string& path) = 0;
};

// The whole file's bytes. Throws gf::EngineError when the file is longer than maxBytes or
// ends before the length it gave.
std::vector<unsigned char> readWholeFile(ReadableFile& file, std::int64_t maxBytes);

// Reads exactly n bytes at offset; throws gf::EngineError when the file ends before.
void readExactly(ReadableFile& file, std::int64_t offset, void* buffer, std::size_t n);

} // namespace gf
