#pragma once

#include <QByteArray>
#include <cstdint>

namespace gf
{

// The 32-bit little-endian integers of the stub files and the output container.
inline QByteArray int32LE(std::int32_t value)
{
    const auto v = static_cast<std::uint32_t>(value);
    const char bytes[4] = {char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff),
                           char((v >> 24) & 0xff)};
    return QByteArray(bytes, 4);
}

inline std::int32_t readInt32LE(const char* p)
{
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    const std::uint32_t v = std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) |
                            (std::uint32_t(b[2]) << 16) | (std::uint32_t(b[3]) << 24);
    return static_cast<std::int32_t>(v);
}

} // namespace gf
