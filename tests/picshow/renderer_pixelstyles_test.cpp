// The pixel effects: fade (118) and the pivots (119 to 122).

#include "tests/picshow/renderer_fixture.h"

#include <QtMath>
#include <cmath>
#include <gtest/gtest.h>

namespace gf
{
namespace
{

using test::render;

TEST(Fade, EveryByteIsTheTruncatedWeightedMean)
{
    // A width of 300 makes the red channel wrap past 255, so the new bytes cover the full range.
    for (int p : {1, 33, 50, 99}) {
        const QImage oldImage = test::oldPicture(300, 7);
        const QImage newImage = test::newPicture(300, 7);
        const test::Rendered r = render(118, 300, 7, p);
        for (int y = 0; y < 7; ++y) {
            for (int i = 0; i < 300 * 3; ++i) {
                const int o = test::rowByte(oldImage, y, i);
                const int n = test::rowByte(newImage, y, i);
                // The frame is compared byte by byte as red, green and blue. For example, at p 33
                // a blue byte gives (30 * 67 + 255 * 33) / 100 = 10425 / 100 = 104.
                ASSERT_EQ(test::rowByte(r.frame, y, i), (o * (100 - p) + n * p) / 100)
                    << "p " << p << " byte " << i << " of row " << y;
            }
        }
    }
    // p = 50: 30 and 255 give 142 (142.5 truncated), 10 and 0 give 5.
    const test::Rendered half = render(118, 4, 1, 50);
    EXPECT_EQ(test::rowByte(half.frame, 0, 2), 142); // (30 + 255) / 2 = 142.5
    EXPECT_EQ(test::rowByte(half.frame, 0, 0), 5);   // (10 + 0) / 2
}

struct PivotCase {
    int style, cx, cy; // cx, cy: -1 for -1, 1 for W or H
};

// Each frame pixel is turned about the pivot by theta and rounded to the nearest source pixel. If
// that source pixel lies inside the image, the frame must show exactly that new pixel; otherwise
// it must show the old image.
TEST(Pivot, NewImageTurnedAboutAPivotOutsideTheCorner)
{
    const PivotCase cases[] = {{119, -1, -1}, {120, -1, 1}, {121, 1, -1}, {122, 1, 1}};
    const int W = 37, H = 23;
    for (const PivotCase& c : cases) {
        // The pivot sits one pixel outside a corner, for example (37, 23) for style 122.
        const int cx = c.cx < 0 ? -1 : W;
        const int cy = c.cy < 0 ? -1 : H;
        for (int p : {0, 10, 50, 77, 99}) {
            const test::Rendered r = render(c.style, W, H, p);
            // Theta goes from a quarter turn at p 0 down towards 0 at 100; at p 50 it is pi/4, a
            // turn of 45 degrees.
            const double theta = (100 - p) * M_PI / 200.0;
            int shown = 0;
            for (int i = 0; i < H; ++i) {
                for (int f = 0; f < W; ++f) {
                    const int dx = f - cx, dy = i - cy;
                    const int sx =
                        cx + int(std::nearbyint(dx * std::cos(theta) - dy * std::sin(theta)));
                    const int sy =
                        cy + int(std::nearbyint(dx * std::sin(theta) + dy * std::cos(theta)));
                    if (sx >= 0 && sx < W && sy >= 0 && sy < H) {
                        ASSERT_TRUE(test::showsNew(r.frame, f, i))
                            << "style " << c.style << " p " << p << " at " << f << "," << i;
                        ASSERT_EQ(test::sourceOf(r.frame, f, i), QPoint(sx, sy));
                        ++shown;
                    } else {
                        ASSERT_TRUE(test::showsOld(r.frame, f, i))
                            << "style " << c.style << " p " << p << " at " << f << "," << i;
                    }
                }
            }
            // A quarter turn at p = 0 puts no source pixel inside the image.
            if (p == 0) {
                EXPECT_EQ(shown, 0) << "style " << c.style;
            }
            if (p == 99) {
                // At 99 the turn is pi/200, under one degree, so more than 425 of the 851 pixels
                // should show the new image.
                EXPECT_GT(shown, W * H / 2) << "style " << c.style;
            }
        }
    }
}

} // namespace
} // namespace gf
