#pragma once

#include <cstdint>

namespace gf
{

// x / 100 for every x from 0 to 25500 (two bytes mixed with weights that add up to 100), as a
// multiply that keeps the high 16 bits and a shift: 41944 / 2^22 is 1/100 plus less than
// 1/10^6, too little to carry any x of that range over the next whole number.
constexpr std::uint16_t divideBy100(std::uint16_t x)
{
    return std::uint16_t(std::uint16_t(std::uint32_t(x) * 41944u >> 16) >> 6);
}

// out[i] = (from[i] * keep + in[i] * take) / 100 for `count` bytes, keep + take = 100. `out` may
// be `from`.
inline void mixRow(unsigned char* out, const unsigned char* from, const unsigned char* in,
                   int count, std::uint16_t keep, std::uint16_t take)
{
    for (int i = 0; i < count; ++i) {
        const std::uint16_t mixed = std::uint16_t(from[i] * keep + in[i] * take);
        out[i] = static_cast<unsigned char>(divideBy100(mixed));
    }
}

} // namespace gf
