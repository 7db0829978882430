// The fade's integer mix: the multiply-and-shift division gives x / 100 for every sum two bytes
// can make with weights that add up to 100.

#include "engine/fademix.h"

#include <gtest/gtest.h>
#include <vector>

namespace gf
{
namespace
{

TEST(FadeMix, DivisionByAHundredIsExactOverTheWholeRange)
{
    for (int x = 0; x <= 255 * 100; ++x)
        ASSERT_EQ(divideBy100(std::uint16_t(x)), x / 100) << x;
}

TEST(FadeMix, EveryPairOfBytesAtEveryWeight)
{
    std::vector<unsigned char> from(256 * 256), in(256 * 256), out(256 * 256);
    for (int i = 0; i < 256 * 256; ++i) {
        from[i] = static_cast<unsigned char>(i / 256);
        in[i] = static_cast<unsigned char>(i % 256);
    }
    using Mix = void (*)(unsigned char*, const unsigned char*, const unsigned char*, int,
                         std::uint16_t, std::uint16_t);
    std::vector<Mix> mixes = {&mixRowPlain, &mixRow};
#if GF_WIDE_MIX
    if (wideMixWorks())
        mixes.push_back(&mixRowWide);
#endif
    for (const Mix mix : mixes) {
        for (int take = 0; take <= 100; ++take) {
            // Offset by a byte and a few bytes short, so that the rest of a row is mixed too.
            const int count = int(out.size()) - 5;
            mix(out.data() + 1, from.data() + 1, in.data() + 1, count, std::uint16_t(100 - take),
                std::uint16_t(take));
            for (int i = 1; i <= count; ++i)
                ASSERT_EQ(out[i], (from[i] * (100 - take) + in[i] * take) / 100)
                    << int(from[i]) << " and " << int(in[i]) << " at " << take;
        }
    }
}

} // namespace
} // namespace gf
