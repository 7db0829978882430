#pragma once

#include "engine/files.h"

#include <cstdint>
#include <string>

namespace gf
{

// A stretch of a file copied into memory that has a path of its own (a memfd, reached through
// /proc/self/fd), for libraries that open sounds by path. Nothing of it is ever on a disk: the
// memory goes when the object goes or, however the program ends, with the program.
class MemoryCopy
{
public:
    // Copies `size` bytes at `offset` of `from`; `name` is what the memory is called in
    // /proc. Throws gf::EngineError with the cause when it cannot.
    MemoryCopy(const std::string& name, ReadableFile& from, std::int64_t offset, std::int64_t size);
    ~MemoryCopy();
    MemoryCopy(const MemoryCopy&) = delete;
    MemoryCopy& operator=(const MemoryCopy&) = delete;

    // A path that opens the copy, in this process only.
    const std::string& path() const { return m_path; }

private:
    int m_fd = -1;
    std::string m_path;
};

} // namespace gf
