// The rectangle-copy styles 1 to 57: where the new image shows and which of its pixels.

#include "tests/picshow/renderer_fixture.h"

#include <gtest/gtest.h>

namespace gf
{
namespace
{

using test::compareAreas;
using test::inBoxes;
using test::render;
using test::sourceOf;

struct AreaCase {
    int style, w, h, p;
    std::vector<Box> newBoxes; // where the new image shows; the old image everywhere else
};

TEST(RectStyles, WhereTheNewImageShows)
{
    // x and y: 200 x 150 at p = 50 -> 100, 75; p = 25 -> 50, 38 (37.5 rounded away from 0).
    const AreaCase cases[] = {
        {1, 200, 150, 50, {{100, 0, 200, 150}}},
        {2, 200, 150, 50, {{0, 0, 100, 150}}},
        {3, 200, 150, 50, {{100, 0, 200, 150}}},
        {4, 200, 150, 25, {{0, 0, 50, 150}}},
        {5, 200, 150, 25, {{0, 0, 50, 150}}},
        {6, 200, 150, 25, {{150, 0, 200, 150}}},
        {7, 200, 150, 50, {{0, 0, 200, 150}}},
        {8, 200, 150, 50, {{0, 0, 200, 150}}},
        {9, 200, 150, 50, {{0, 0, 200, 150}}},
        {10, 200, 150, 50, {{50, 0, 150, 150}}},
        {11, 200, 150, 25, {{75, 0, 125, 150}}},
        {12, 200, 150, 50, {{0, 0, 51, 150}, {149, 0, 200, 150}}},
        {13, 200, 150, 50, {{0, 0, 51, 150}, {149, 0, 200, 150}}},
        {14, 200, 150, 50, {{0, 0, 120, 150}}}, // revealed part and the rolled strip r = 20
        {15, 200, 150, 50, {{80, 0, 200, 150}}},
        {16, 200, 150, 50, {{0, 0, 200, 150}}},
        {17, 200, 150, 50, {{0, 0, 200, 150}}},
        {18, 200, 150, 50, {{0, 75, 200, 150}}},
        {19, 200, 150, 50, {{0, 0, 200, 75}}},
        {20, 200, 150, 25, {{0, 112, 200, 150}}},
        {21, 200, 150, 25, {{0, 0, 200, 38}}},
        {22, 200, 150, 25, {{0, 0, 200, 38}}},
        {23, 200, 150, 25, {{0, 112, 200, 150}}},
        {24, 200, 150, 50, {{0, 0, 200, 150}}},
        {26, 200, 150, 50, {{0, 0, 200, 150}}},
        {27, 200, 150, 50, {{0, 37, 200, 112}}},
        {28, 200, 150, 50, {{0, 37, 200, 112}}},
        {29, 200, 150, 50, {{0, 0, 200, 38}, {0, 112, 200, 150}}},
        {30, 200, 150, 50, {{0, 0, 200, 38}, {0, 112, 200, 150}}},
        {31, 200, 150, 50, {{0, 0, 200, 90}}}, // roll r = 15
        {32, 200, 150, 50, {{0, 60, 200, 150}}},
        {33, 200, 150, 50, {{0, 0, 200, 150}}},
        {35, 200, 150, 50, {{100, 75, 200, 150}}},
        {36, 200, 150, 50, {{100, 0, 200, 75}}},
        {37, 200, 150, 50, {{0, 0, 100, 75}}},
        {38, 200, 150, 50, {{0, 75, 100, 150}}},
        {39, 200, 150, 50, {{100, 75, 200, 150}}},
        {40, 200, 150, 50, {{100, 0, 200, 75}}},
        {41, 200, 150, 50, {{0, 0, 100, 75}}},
        {42, 200, 150, 50, {{0, 75, 100, 150}}},
        {43, 200, 150, 25, {{0, 0, 50, 38}}},
        {44, 200, 150, 25, {{0, 112, 50, 150}}},
        {45, 200, 150, 25, {{150, 112, 200, 150}}},
        {46, 200, 150, 25, {{150, 0, 200, 38}}},
        {47, 200, 150, 50, {{0, 0, 200, 150}}},
        {51, 200, 150, 50, {{0, 0, 200, 150}}},
        {52, 200, 150, 50, {{50, 37, 150, 112}}},
        {53, 200, 150, 50, {{50, 37, 150, 112}}},
        {54,
         200,
         150,
         50,
         {{0, 0, 200, 37}, {0, 113, 200, 150}, {0, 0, 50, 150}, {150, 0, 200, 150}}},
        {55,
         200,
         150,
         50,
         {{0, 0, 51, 38}, {0, 112, 51, 150}, {149, 112, 200, 150}, {149, 0, 200, 38}}},
        {56,
         200,
         150,
         50,
         {{0, 0, 51, 38}, {0, 113, 51, 150}, {150, 113, 200, 150}, {150, 0, 200, 38}}},
        // portrait: y = 100 first, x = 75
        {5, 150, 200, 50, {{0, 0, 75, 200}}},
        {22, 150, 200, 50, {{0, 0, 150, 100}}},
        {43, 150, 200, 50, {{0, 0, 75, 100}}},
    };
    for (const AreaCase& c : cases) {
        const test::Rendered r = render(c.style, c.w, c.h, c.p);
        EXPECT_EQ(compareAreas(r.frame, inBoxes(c.newBoxes)), "")
            << "style " << c.style << " on " << c.w << "x" << c.h << " at p " << c.p;
    }
}

struct SourceCase {
    int style, w, h, p;
    QPoint at;     // a frame pixel
    QPoint source; // the new image's pixel it shows
};

TEST(RectStyles, WhichPixelOfTheNewImageShows)
{
    const SourceCase cases[] = {
        // Slide: the new image's left edge at column 100, unscaled.
        {3, 200, 150, 50, {100, 0}, {0, 0}},
        {3, 200, 150, 50, {199, 149}, {99, 149}},
        {4, 200, 150, 25, {0, 10}, {150, 10}},
        // Reveal: in place.
        {5, 200, 150, 25, {49, 7}, {49, 7}},
        {6, 200, 150, 25, {150, 7}, {150, 7}},
        // Expand: the whole image squeezed into the band, nearest pixel (2i + 1) * m / 2n.
        {1, 200, 150, 50, {100, 5}, {1, 5}},
        {1, 200, 150, 50, {199, 5}, {199, 5}},
        {10, 200, 150, 50, {50, 5}, {1, 5}},
        // Appear and contract: cols [0, 100) stretched over [0, 300): column i shows (2i+1)/6.
        {7, 200, 150, 50, {0, 9}, {0, 9}},
        {7, 200, 150, 50, {3, 9}, {1, 9}},
        {7, 200, 150, 50, {199, 9}, {66, 9}},
        // Expand in from sides: left half squeezed into [0, 51), right half into [149, 200).
        // ([0, 101) into 51 columns, [100, 200) into 51 columns)
        {13, 200, 150, 50, {0, 0}, {0, 0}},
        {13, 200, 150, 50, {1, 0}, {2, 0}},
        {13, 200, 150, 50, {199, 0}, {199, 0}},
        {13, 200, 150, 50, {149, 0}, {100, 0}},
        // Unroll from left: strip [100, 120) shows cols [120, 140) mirrored.
        {14, 200, 150, 50, {99, 3}, {99, 3}},
        {14, 200, 150, 50, {100, 3}, {139, 3}},
        {14, 200, 150, 50, {119, 3}, {120, 3}},
        {15, 200, 150, 50, {80, 3}, {79, 3}},
        {15, 200, 150, 50, {99, 3}, {60, 3}},
        // Unroll from top: strip rows [75, 90) shows rows [90, 105) mirrored.
        {31, 200, 150, 50, {4, 75}, {4, 104}},
        {31, 200, 150, 50, {4, 89}, {4, 90}},
        // Build up from right: cols [100, 110) stretched over [100, 200).
        {16, 200, 150, 50, {100, 2}, {100, 2}},
        {16, 200, 150, 50, {199, 2}, {109, 2}},
        {17, 200, 150, 50, {0, 2}, {90, 2}},
        // Slides from a corner.
        {41, 200, 150, 50, {0, 0}, {100, 75}},
        {39, 200, 150, 50, {100, 75}, {0, 0}},
        {40, 200, 150, 50, {100, 74}, {0, 149}},
        // Expand from a corner: (2i + 1) * 200 / 200 and (2j + 1) * 150 / 150.
        {37, 200, 150, 50, {0, 0}, {1, 1}},
        {35, 200, 150, 50, {199, 149}, {199, 149}},
        // Quarters slide in to the middle: top-left quarter shifted left by (W - x) / 2 = 50.
        {57, 200, 150, 50, {0, 0}, {50, 0}},
        {57, 200, 150, 50, {50, 10}, {100, 10}},
        // Portrait slide: y first.
        {20, 150, 200, 50, {0, 100}, {0, 0}},
        // Appear and contract to the bottom, a bottom or top corner at p = 25: the new image's
        // bottom rows [128, 150) and right columns [171, 200) stretched over the frame, so a
        // strip taken from the wrong side or a height taken from x shows other pixels.
        {25, 200, 150, 25, {0, 0}, {0, 128}},
        {25, 200, 150, 25, {100, 75}, {100, 139}},
        {25, 200, 150, 25, {199, 149}, {199, 149}},
        {48, 200, 150, 25, {0, 0}, {0, 128}},
        {48, 200, 150, 25, {100, 75}, {14, 139}},
        {48, 200, 150, 25, {199, 149}, {28, 149}},
        {49, 200, 150, 25, {0, 0}, {171, 128}},
        {49, 200, 150, 25, {100, 75}, {185, 139}},
        {49, 200, 150, 25, {199, 149}, {199, 149}},
        {50, 200, 150, 25, {0, 0}, {171, 0}},
        {50, 200, 150, 25, {100, 75}, {185, 10}},
        {50, 200, 150, 25, {199, 149}, {199, 21}},
        // Build up from top at p = 25: the strip and the rows it builds up from.
        {34, 200, 150, 25, {0, 0}, {0, 105}},
        {34, 200, 150, 25, {100, 75}, {100, 109}},
        {34, 200, 150, 25, {199, 149}, {199, 149}},
    };
    for (const SourceCase& c : cases) {
        const test::Rendered r = render(c.style, c.w, c.h, c.p);
        EXPECT_TRUE(test::showsNew(r.frame, c.at.x(), c.at.y()))
            << "style " << c.style << " at " << c.at.x() << "," << c.at.y();
        EXPECT_EQ(sourceOf(r.frame, c.at.x(), c.at.y()), c.source)
            << "style " << c.style << " at " << c.at.x() << "," << c.at.y();
    }
}

TEST(RectStyles, ChangedRectangleIsTheFinalCopyAndTheExtraCopies)
{
    EXPECT_EQ(render(3, 200, 150, 50).changed, QRect(100, 0, 100, 150));
    EXPECT_EQ(render(5, 200, 150, 25).changed, QRect(0, 0, 50, 150));
    EXPECT_EQ(render(43, 200, 150, 25).changed, QRect(0, 0, 50, 38));
    // Style 12: [0, 51) then [149, 200): the smallest rectangle holding both.
    EXPECT_EQ(render(12, 200, 150, 50).changed, QRect(0, 0, 200, 150));
    // Reaching outside the frame is clipped.
    EXPECT_EQ(render(7, 200, 150, 50).changed, QRect(0, 0, 200, 150));
}

} // namespace
} // namespace gf
