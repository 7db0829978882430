#include "engine/decoders/jpegscale.h"

#include <gtest/gtest.h>

namespace
{

struct ScaleCase {
    int width, height, boxWidth, boxHeight;
    int numerator;
};

class JpegScale : public ::testing::TestWithParam<ScaleCase>
{
};

TEST_P(JpegScale, PicksTheStrongestReductionThatStillCoversTheFittedPicture)
{
    const ScaleCase c = GetParam();
    EXPECT_EQ(gf::jpegScaleNumerator(c.width, c.height, c.boxWidth, c.boxHeight), c.numerator);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, JpegScale,
    ::testing::Values(ScaleCase{4000, 3000, 100, 75, 1}, // 500 x 375
                      ScaleCase{800, 600, 100, 75, 1},   // exactly 100 x 75
                      ScaleCase{799, 600, 100, 75, 1},   // fits 100 x 75, 1/8 gives 100 x 75
                      ScaleCase{790, 590, 100, 75, 2},   // fits 100 x 75; 1/8 = 99 x 74, too small
                      ScaleCase{400, 300, 100, 75, 2},   // 1/4 gives 100 x 75
                      ScaleCase{300, 400, 100, 75, 2},   // fits 57 x 75; 1/8 = 38 x 50
                      ScaleCase{1000, 100, 100, 75, 1},  // fits 100 x 10; 1/8 = 125 x 13
                      ScaleCase{100, 75, 100, 75, 8},    // already the box's size
                      ScaleCase{50, 40, 100, 75, 8},     // smaller than the box: never less
                      ScaleCase{4000, 3000, 0, 0, 8},    // no box: full size
                      ScaleCase{0, 0, 100, 75, 8}));

TEST(JpegScaledLength, RoundsUpAsLibjpegDoes)
{
    EXPECT_EQ(gf::jpegScaledLength(4000, 1), 500);
    EXPECT_EQ(gf::jpegScaledLength(1001, 1), 126);
    EXPECT_EQ(gf::jpegScaledLength(1001, 8), 1001);
    EXPECT_EQ(gf::jpegScaledLength(7, 3), 3);
}

} // namespace
