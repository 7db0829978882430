#pragma once

#include <cstdint>
#include <cstring>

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
inline void mixRowPlain(unsigned char* out, const unsigned char* from, const unsigned char* in,
                        int count, std::uint16_t keep, std::uint16_t take)
{
    for (int i = 0; i < count; ++i) {
        const std::uint16_t mixed = std::uint16_t(from[i] * keep + in[i] * take);
        out[i] = static_cast<unsigned char>(divideBy100(mixed));
    }
}

// On an x86-64 processor with AVX2 the mix takes 32 bytes at a time, each byte of one row side
// by side with the same byte of the other, both multiplied and added in one step (the weights
// are below 128, the sums below 32768), and divided as divideBy100() does: the same bytes.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define GF_WIDE_MIX 1

inline bool wideMixWorks()
{
    static const bool wide = __builtin_cpu_supports("avx2");
    return wide;
}

__attribute__((target("avx2"))) inline void mixRowWide(unsigned char* out,
                                                       const unsigned char* from,
                                                       const unsigned char* in, int count,
                                                       std::uint16_t keep, std::uint16_t take)
{
    typedef char Bytes32 __attribute__((vector_size(32)));
    typedef short Words16 __attribute__((vector_size(32)));
    Bytes32 weights;
    for (int k = 0; k < 32; k += 2) {
        weights[k] = char(keep);
        weights[k + 1] = char(take);
    }
    const Words16 divisor = Words16{} + short(41944);
    int i = 0;
    for (; i + 32 <= count; i += 32) {
        Bytes32 a, b;
        std::memcpy(&a, from + i, sizeof a);
        std::memcpy(&b, in + i, sizeof b);
        // Each half of the register on its own: its low eight bytes of both, then its high.
        const Bytes32 low =
            __builtin_shufflevector(a, b, 0, 32, 1, 33, 2, 34, 3, 35, 4, 36, 5, 37, 6, 38, 7, 39,
                                    16, 48, 17, 49, 18, 50, 19, 51, 20, 52, 21, 53, 22, 54, 23, 55);
        const Bytes32 high = __builtin_shufflevector(a, b, 8, 40, 9, 41, 10, 42, 11, 43, 12, 44, 13,
                                                     45, 14, 46, 15, 47, 24, 56, 25, 57, 26, 58, 27,
                                                     59, 28, 60, 29, 61, 30, 62, 31, 63);
        const Words16 lowSums = __builtin_ia32_pmaddubsw256(low, weights);
        const Words16 highSums = __builtin_ia32_pmaddubsw256(high, weights);
        const Words16 lowMixed = __builtin_ia32_pmulhuw256(lowSums, divisor) >> 6;
        const Words16 highMixed = __builtin_ia32_pmulhuw256(highSums, divisor) >> 6;
        // Narrowed in the same halves, the bytes come back in their order.
        const Bytes32 mixed = __builtin_ia32_packuswb256(lowMixed, highMixed);
        std::memcpy(out + i, &mixed, sizeof mixed);
    }
    mixRowPlain(out + i, from + i, in + i, count - i, keep, take);
}
#else
#define GF_WIDE_MIX 0
#endif

// mixRowPlain() on the widest registers the processor has.
inline void mixRow(unsigned char* out, const unsigned char* from, const unsigned char* in,
                   int count, std::uint16_t keep, std::uint16_t take)
{
#if GF_WIDE_MIX
    if (wideMixWorks()) {
        mixRowWide(out, from, in, count, keep, take);
        return;
    }
#endif
    mixRowPlain(out, from, in, count, keep, take);
}

} // namespace gf
