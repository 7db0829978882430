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
    for (int take = 0; take <= 100; ++take) {
        mixRow(out.data(), from.data(), in.data(), int(out.size()), std::uint16_t(100 - take),
               std::uint16_t(take));
        for (int i = 0; i < 256 * 256; ++i)
            ASSERT_EQ(out[i], (from[i] * (100 - take) + in[i] * take) / 100)
                << int(from[i]) << " and " << int(in[i]) << " at " << take;
    }
}

} // namespace
} // namespace gf
