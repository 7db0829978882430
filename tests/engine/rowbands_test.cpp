// Rows handed out in tiles to two threads: every row drawn exactly once, and a failure on
// either thread reaches the caller.

#include "engine/rowbands.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace gf
{
namespace
{

TEST(SharedTiles, EveryRowIsWorkedOnExactlyOnce)
{
    struct Case {
        int H;
        long long fromPixels;
        int tileRows;
    };
    // Tiles that divide the rows and tiles that do not, one tile, and a frame too small to share.
    const Case cases[] = {
        {2160, 0, 32}, {1000, 0, 32}, {45, 0, 32}, {32, 0, 32}, {500, 1 << 30, 32}};
    for (const Case& c : cases) {
        std::vector<std::atomic<int>> times(std::size_t(c.H));
        std::atomic<int> calls{0};
        inSharedTiles(10, c.H, c.fromPixels, c.tileRows, [&](int first, int end) {
            ++calls;
            ASSERT_LE(end - first,
                      c.H > c.tileRows && 10LL * c.H >= c.fromPixels ? c.tileRows : c.H);
            for (int row = first; row < end; ++row)
                ++times[std::size_t(row)];
        });
        for (int row = 0; row < c.H; ++row)
            ASSERT_EQ(times[std::size_t(row)].load(), 1) << "rows " << c.H << ", row " << row;
        const bool shared = c.H > c.tileRows && 10LL * c.H >= c.fromPixels;
        EXPECT_EQ(calls.load(), shared ? (c.H + c.tileRows - 1) / c.tileRows : 1) << c.H;
    }
}

TEST(SharedTiles, AFailureOnEitherThreadReachesTheCaller)
{
    // The tile that fails is taken by whichever thread comes first to it.
    for (int failing : {0, 1, 17, 31}) {
        std::atomic<int> tiles{0};
        EXPECT_THROW(inSharedTiles(10, 32 * 32, 0, 32,
                                   [&](int first, int) {
                                       ++tiles;
                                       if (first == failing * 32)
                                           throw std::runtime_error("tile failed");
                                   }),
                     std::runtime_error)
            << failing;
        EXPECT_GE(tiles.load(), failing + 1);
    }
}

} // namespace
} // namespace gf
