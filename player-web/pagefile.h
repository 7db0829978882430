#pragma once

#include "engine/files.h"

#include <cstdint>

namespace gf
{

// The show the page carries, as the engine reads a built screen saver: its pieces, its project,
// the project's length and the trailer, without a program before them. The bytes stay in the
// page (as text in its data elements); the page's script copies the ones asked for.
class PageFile : public ReadableFile
{
public:
    explicit PageFile(std::int64_t size) : m_size(size) {}
    std::int64_t size() override { return m_size; }
    std::size_t readAt(std::int64_t offset, void* buffer, std::size_t n) override;

private:
    std::int64_t m_size;
};

} // namespace gf
