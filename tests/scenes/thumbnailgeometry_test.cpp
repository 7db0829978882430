/*
 * Checks the thumbnail geometry on its own: the half-open rectangle that a picture of a given
 * width and height is stretched into, and the eight bevel strokes in drawing order with their
 * tones and the pixels each covers.
 */
#include "scenes/thumbnailgeometry.h"

#include <gtest/gtest.h>

#include <ostream>

namespace gf
{
inline void PrintTo(const PixelRect& r, std::ostream* os)
{
    *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
} // namespace gf

namespace
{

using gf::PixelRect;

struct PlacementCase {
    int width, height;
    PixelRect expected;
};

class ThumbnailPlacement : public ::testing::TestWithParam<PlacementCase>
{
};

TEST_P(ThumbnailPlacement, StretchesThePictureIntoItsRectangle)
{
    const PlacementCase c = GetParam();
    EXPECT_EQ(gf::thumbnailPictureRect(c.width, c.height), c.expected);
}

// For 300 x 400 the width is 56 at left 32, so right is 88; for 1000 x 100 the height is 10 at top
// 51, so bottom is 61. A width of 0 gives the empty rectangle.
INSTANTIATE_TEST_SUITE_P(
    Sizes, ThumbnailPlacement,
    ::testing::Values(PlacementCase{400, 300, {11, 19, 109, 94}}, // exactly 4:3: second rule
                      PlacementCase{800, 600, {11, 19, 109, 94}},
                      PlacementCase{300, 400, {32, 19, 88, 92}},   // W' = 56, L = 32
                      PlacementCase{400, 800, {41, 19, 78, 92}},   // W' = 37, L = 41
                      PlacementCase{1000, 100, {11, 51, 109, 61}}, // H' = 10, T = 19 + 32
                      PlacementCase{102, 77, {10, 19, 109, 92}},   // the file-not-found picture
                      PlacementCase{399, 300, {10, 19, 109, 92}},  // a hair taller than 4:3
                      PlacementCase{4000, 3000, {11, 19, 109, 94}},
                      PlacementCase{1, 1, {22, 19, 97, 92}}, // square: taller than 4:3
                      PlacementCase{0, 10, {0, 0, 0, 0}}));

struct Stroke {
    gf::BevelStroke::Tone tone;
    PixelRect pixels;
};

// A stroke covers its start point but not its end point. The first inner shadow runs from (110,
// 18) to (10, 18), so it covers columns 11 to 110, which is (11, 18, 111, 19).
TEST(ThumbnailBevel, EachLineCoversItsStartAndNotItsEnd)
{
    using T = gf::BevelStroke;
    const std::vector<Stroke> expected = {
        // inner: (110,18) -> (10,18) -> (10,93) grey, -> (110,93) -> (110,18) white
        {T::Shadow, {11, 18, 111, 19}},
        {T::Shadow, {10, 18, 11, 93}},
        {T::Light, {10, 93, 110, 94}},
        {T::Light, {110, 19, 111, 94}},
        // outer: (111,17) -> (9,17) -> (9,94) grey, -> (111,94) -> (111,17) white
        {T::Shadow, {10, 17, 112, 18}},
        {T::Shadow, {9, 17, 10, 94}},
        {T::Light, {9, 94, 111, 95}},
        {T::Light, {111, 18, 112, 95}},
    };
    const std::vector<gf::BevelStroke> strokes = gf::thumbnailBevelStrokes();
    // ASSERT here, so the indexed loop below stays inside both vectors.
    ASSERT_EQ(strokes.size(), expected.size());
    for (std::size_t i = 0; i < strokes.size(); ++i) {
        EXPECT_EQ(strokes[i].tone, expected[i].tone) << i;
        EXPECT_EQ(strokes[i].pixels, expected[i].pixels) << i;
    }
}

} // namespace
