// Integer geometry of the renderer: muldiv, progress extents, the clip region and its shapes,
// and the scaled copy.

#include "engine/clipregion.h"
#include "engine/framegeometry.h"
#include "engine/rectcopy.h"
#include "engine/regionshapes.h"
#include "tests/picshow/renderer_fixture.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace gf
{
namespace
{

using test::newPicture;
using test::oldPicture;

struct MulDivCase {
    int a, b, c, expected;
};

TEST(MulDiv, RoundsHalvesAwayFromZeroWithoutOverflow)
{
    const MulDivCase cases[] = {
        {200, 50, 100, 100},
        {5, 1, 2, 3},
        {-5, 1, 2, -3},
        {5, -1, 2, -3},
        {5, 1, -2, -3},
        {7, 1, 3, 2},
        {8, 1, 3, 3},
        {-8, 1, 3, -3},
        {1920, 25, 100, 480},
        {1080, 4, 90, 48},
        {1920, 4, 90, 85},
        {2000000000, 3, 4, 1500000000},
        {2000000000, 2000000000, 2000000000, 2000000000},
        {3, 5, 0, -1},
    };
    for (const MulDivCase& c : cases)
        EXPECT_EQ(muldiv(c.a, c.b, c.c), c.expected) << c.a << " * " << c.b << " / " << c.c;
}

struct ExtentsCase {
    int w, h, p, step, x, y, k;
};

TEST(ProgressExtents, LongerSideFirstAspectKept)
{
    const ExtentsCase cases[] = {
        {200, 150, 50, 4, 100, 75, 9}, // landscape: x first
        {200, 150, 33, 4, 66, 50, 9},  // y = 66 * 150 / 200 = 49.5 -> 50
        {100, 100, 37, 4, 37, 37, 4},  // square: x = y, k = muldiv(W, Step, 90)
        {100, 100, 50, 100, 50, 50, 111},   {150, 200, 50, 4, 75, 100, 9}, // portrait: y first
        {30, 100, 25, 4, 8, 25, 4}, // x = 25 * 30 / 100 = 7.5 -> 8
        {101, 7, 50, 4, 51, 4, 4},  // 50.5 -> 51; 51 * 7 / 101 = 3.53 -> 4
        {1920, 1080, 75, 4, 1440, 810, 85}, {640, 480, 0, 1, 0, 0, 7},
        {640, 480, 100, 4, 640, 480, 28},
    };
    for (const ExtentsCase& c : cases) {
        const ProgressExtents e = progressExtents(c.w, c.h, c.p, c.step);
        EXPECT_EQ(e.x, c.x) << c.w << "x" << c.h << " p " << c.p;
        EXPECT_EQ(e.y, c.y) << c.w << "x" << c.h << " p " << c.p;
        EXPECT_EQ(e.k, c.k) << c.w << "x" << c.h << " step " << c.step;
    }
}

std::vector<std::pair<int, int>> runsOf(const ClipRegion& r, int row)
{
    std::vector<std::pair<int, int>> runs;
    r.forEachRun(row, [&](int l, int rr) { runs.emplace_back(l, rr); });
    return runs;
}

TEST(ClipRegion, RunsAcrossWordBoundariesAndTheLastColumn)
{
    ClipRegion r;
    r.reset(130, 3);
    r.addSpan(0, 0, 64);
    r.addSpan(0, 64, 65); // touches the first run: one run
    r.addSpan(0, 70, 72);
    r.addSpan(0, 127, 200);    // clipped at the right edge
    r.addRect(-10, 1, 300, 2); // the whole row
    r.addSpan(2, 63, 64);
    r.addSpan(2, 128, 129);
    EXPECT_EQ(runsOf(r, 0), (std::vector<std::pair<int, int>>{{0, 65}, {70, 72}, {127, 130}}));
    EXPECT_EQ(runsOf(r, 1), (std::vector<std::pair<int, int>>{{0, 130}}));
    EXPECT_EQ(runsOf(r, 2), (std::vector<std::pair<int, int>>{{63, 64}, {128, 129}}));
    EXPECT_EQ(r.pixelCount(), 65 + 2 + 3 + 130 + 2);
}

TEST(ClipRegion, UnionIntersectionExclusiveOr)
{
    ClipRegion a, b;
    a.reset(100, 2);
    b.reset(100, 2);
    a.addRect(10, 0, 60, 2);
    b.addRect(40, 0, 90, 1);
    ClipRegion u = a, i = a, x = a;
    u.unite(b);
    i.intersect(b);
    x.exclusiveOr(b);
    EXPECT_EQ(runsOf(u, 0), (std::vector<std::pair<int, int>>{{10, 90}}));
    EXPECT_EQ(runsOf(i, 0), (std::vector<std::pair<int, int>>{{40, 60}}));
    EXPECT_EQ(runsOf(i, 1), (std::vector<std::pair<int, int>>{}));
    EXPECT_EQ(runsOf(x, 0), (std::vector<std::pair<int, int>>{{10, 40}, {60, 90}}));
    EXPECT_EQ(runsOf(x, 1), (std::vector<std::pair<int, int>>{{10, 60}}));
    ClipRegion all;
    all.reset(100, 2);
    all.fill();
    all.exclusiveOr(a);
    EXPECT_EQ(runsOf(all, 0), (std::vector<std::pair<int, int>>{{0, 10}, {60, 100}}));
}

TEST(ClipRegion, NarrowGapsBetweenRunsAreClosed)
{
    // Gaps of up to 16 pixels close, across words too; a wider gap and what lies before the
    // first run and after the last stay open. Row 1 repeats row 0; row 2 differs.
    ClipRegion r;
    r.reset(200, 3);
    for (int row = 0; row < 2; ++row) {
        r.addSpan(row, 5, 10);
        r.addSpan(row, 26, 60); // a gap of 16
        r.addSpan(row, 77, 80); // 17
        r.addSpan(row, 85, 90);
    }
    r.addSpan(2, 0, 1);
    r.addSpan(2, 3, 4);
    r.addSpan(2, 190, 200);
    r.closeGaps(16);
    for (int row = 0; row < 2; ++row)
        EXPECT_EQ(runsOf(r, row), (std::vector<std::pair<int, int>>{{5, 60}, {77, 90}})) << row;
    EXPECT_EQ(runsOf(r, 2), (std::vector<std::pair<int, int>>{{0, 4}, {190, 200}}));
}

bool insideEllipse(int px, int py, double cx, double cy, double rx, double ry)
{
    const double dx = (px + 0.5 - cx) / rx;
    const double dy = (py + 0.5 - cy) / ry;
    return dx * dx + dy * dy <= 1.0;
}

TEST(RoundRect, CornerEllipseClampedToTheRectangle)
{
    // A corner ellipse larger than the rectangle is clamped to it: the shape is the ellipse
    // inscribed in the rectangle.
    ClipRegion r;
    r.reset(40, 30);
    addRoundRect(r, 5, 3, 25, 13, 100, 100);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            EXPECT_EQ(r.contains(x, y), insideEllipse(x, y, 15, 8, 10, 5)) << x << "," << y;
}

TEST(RoundRect, StraightSidesBetweenTheCorners)
{
    ClipRegion r;
    r.reset(60, 40);
    addRoundRect(r, 0, 0, 60, 40, 20, 10); // corners 10 x 5 radii
    EXPECT_TRUE(r.contains(30, 0));        // top edge between the corners
    EXPECT_TRUE(r.contains(0, 20));        // left edge between the corners
    EXPECT_TRUE(r.contains(59, 39 - 5));
    EXPECT_FALSE(r.contains(0, 0));
    EXPECT_FALSE(r.contains(59, 39));
    EXPECT_FALSE(r.contains(60, 20)); // right edge excluded
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(r.contains(x, y), insideEllipse(x, y, 10, 5, 10, 5)) << x << "," << y;
}

TEST(RoundRect, NoCornerIsAPlainRectangle)
{
    ClipRegion r;
    r.reset(20, 20);
    addRoundRect(r, 2, 3, 12, 9, 0, 0);
    EXPECT_EQ(r.pixelCount(), 10 * 6);
    EXPECT_TRUE(r.contains(2, 3));
    EXPECT_TRUE(r.contains(11, 8));
}

TEST(Triangle, PixelCentresInsideLeftEdgeIncluded)
{
    ClipRegion r;
    r.reset(20, 20);
    addTriangle(r, 0, 0, 10, 0, 0, 10);
    // Centre (x + .5, y + .5) inside x + y < 10; on the slanted (right) edge x + y + 1 = 10 the
    // pixel is left out.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            EXPECT_EQ(r.contains(x, y), x + y + 1 < 10) << x << "," << y;
}

TEST(Triangle, VertexOrderDoesNotMatterAndDegenerateIsEmpty)
{
    ClipRegion a, b, c;
    a.reset(30, 30);
    b.reset(30, 30);
    c.reset(30, 30);
    addTriangle(a, 3, 2, 27, 9, 8, 25);
    addTriangle(b, 8, 25, 27, 9, 3, 2);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            EXPECT_EQ(a.contains(x, y), b.contains(x, y));
    EXPECT_GT(a.pixelCount(), 100);
    addTriangle(c, 0, 0, 0, 0, 0, 20);
    addTriangle(c, 0, 5, 10, 5, 20, 5);
    EXPECT_TRUE(c.isEmpty());
}

TEST(StretchCopy, UnscaledScaledAndMirrored)
{
    const QImage source = newPicture(40, 10);
    QImage target = oldPicture(40, 10);
    // Unscaled: equal sizes copy pixel for pixel.
    test::stretchCopy(source, Box{5, 0, 15, 10}, target, Box{20, 0, 30, 10});
    EXPECT_EQ(test::sourceOf(target, 20, 3), QPoint(5, 3));
    EXPECT_EQ(test::sourceOf(target, 29, 3), QPoint(14, 3));
    EXPECT_TRUE(test::showsOld(target, 30, 3));
    // Halved: destination i takes source (2i + 1) * m / 2n.
    target = oldPicture(40, 10);
    test::stretchCopy(source, Box{0, 0, 40, 10}, target, Box{0, 0, 20, 10});
    EXPECT_EQ(test::sourceOf(target, 0, 0), QPoint(1, 0));
    EXPECT_EQ(test::sourceOf(target, 19, 9), QPoint(39, 9));
    // Doubled and mirrored left-right.
    target = oldPicture(40, 10);
    test::stretchCopy(source, Box{0, 0, 5, 10}, target, Box{10, 0, 20, 10}, true, false);
    EXPECT_EQ(test::sourceOf(target, 10, 4), QPoint(4, 4));
    EXPECT_EQ(test::sourceOf(target, 19, 4), QPoint(0, 4));
    EXPECT_TRUE(test::showsOld(target, 9, 4));
    // Mirrored top-bottom.
    target = oldPicture(40, 10);
    test::stretchCopy(source, Box{0, 0, 40, 10}, target, Box{0, 0, 40, 10}, false, true);
    EXPECT_EQ(test::sourceOf(target, 7, 0), QPoint(7, 9));
    // Source pixels outside the source image leave the target as it is.
    target = oldPicture(40, 10);
    test::stretchCopy(source, Box{30, 0, 50, 10}, target, Box{0, 0, 20, 10});
    EXPECT_EQ(test::sourceOf(target, 9, 0), QPoint(39, 0));
    EXPECT_TRUE(test::showsOld(target, 10, 0));
    // A destination reaching outside the target is clipped.
    target = oldPicture(40, 10);
    test::stretchCopy(source, Box{0, 0, 40, 10}, target, Box{-20, -5, 20, 5});
    EXPECT_EQ(test::sourceOf(target, 0, 0), QPoint(20, 5));
}

} // namespace
} // namespace gf
