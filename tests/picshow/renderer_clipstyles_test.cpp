// The clip-shape styles: bars, shreds, speckles, random squares, rounded rectangles and
// triangles, drawn through their regions.

#include "engine/clipregion.h"
#include "engine/regionbuilders.h"
#include "engine/regionshapes.h"
#include "tests/picshow/renderer_fixture.h"

#include <gtest/gtest.h>

namespace gf
{
namespace
{

using test::compareAreas;
using test::inBoxes;
using test::render;

struct BoxCase {
    int style, w, h, p;
    std::vector<Box> newBoxes;
};

TEST(BarStyles, WhereTheNewImageShows)
{
    // 100 x 20, Step 4: k = 4. p 20: x = 20, a = 2x = 40; p 49: a = 98 snaps to W (98 + 4 > 100);
    // p 70: a = 140, second phase.
    const BoxCase cases[] = {
        {60, 100, 20, 20, {{60, 0, 100, 5}, {60, 10, 100, 15}}},
        {60, 100, 20, 48, {{4, 0, 100, 5}, {4, 10, 100, 15}}},
        {60, 100, 20, 49, {{0, 0, 100, 5}, {0, 10, 100, 15}}},
        {60, 100, 20, 70, {{0, 0, 100, 5}, {60, 5, 100, 10}, {0, 10, 100, 15}, {60, 15, 100, 20}}},
        {61, 100, 20, 20, {{0, 0, 40, 5}, {0, 10, 40, 15}}},
        {61, 100, 20, 70, {{0, 0, 100, 5}, {0, 5, 40, 10}, {0, 10, 100, 15}, {0, 15, 40, 20}}},
        {62, 100, 20, 20, {{0, 0, 40, 5}, {0, 10, 40, 15}}},
        {62, 100, 20, 70, {{0, 0, 100, 5}, {60, 5, 100, 10}, {0, 10, 100, 15}, {60, 15, 100, 20}}},
        {63, 100, 20, 20, {{60, 0, 100, 5}, {60, 10, 100, 15}}},
        {63, 100, 20, 70, {{0, 0, 100, 5}, {0, 5, 40, 10}, {0, 10, 100, 15}, {0, 15, 40, 20}}},
        // Style 64 with H = 12: from the right on rows [0, 5) and [10, 15), from the left on
        // rows [5, 10).
        {64, 40, 12, 50, {{20, 0, 40, 5}, {0, 5, 20, 10}, {20, 10, 40, 12}}},
        // Portrait 20 x 100: y = 20, b = 40, columns part.
        {72, 20, 100, 20, {{0, 0, 5, 40}, {10, 0, 15, 40}}},
        {71, 20, 100, 20, {{0, 60, 5, 100}, {10, 60, 15, 100}}},
        {71, 20, 100, 70, {{0, 0, 5, 100}, {5, 60, 10, 100}, {10, 0, 15, 100}, {15, 60, 20, 100}}},
        {74, 20, 100, 70, {{0, 0, 5, 100}, {5, 0, 10, 40}, {10, 0, 15, 100}, {15, 0, 20, 40}}},
        {75, 12, 40, 50, {{0, 20, 5, 40}, {5, 0, 10, 20}, {10, 20, 12, 40}}},
    };
    for (const BoxCase& c : cases) {
        const test::Rendered r = render(c.style, c.w, c.h, c.p);
        EXPECT_EQ(compareAreas(r.frame, inBoxes(c.newBoxes)), "")
            << "style " << c.style << " on " << c.w << "x" << c.h << " at p " << c.p;
    }
}

TEST(BarStyles, CrissCrossUnionsAndIntersection)
{
    // 40 x 30 at p = 50: x = 20, y = 15, no snap (style 98).
    auto rowsPart = [](int x, int y) { return (y % 10) < 5 ? x >= 20 : x < 20; };
    auto colsPart = [](int x, int y) { return (x % 10) < 5 ? y >= 15 : y < 15; };
    EXPECT_EQ(compareAreas(render(98, 40, 30, 50).frame,
                           [&](int x, int y) { return rowsPart(x, y) || colsPart(x, y); }),
              "");
    // Style 99 on 100 x 100 at p = 30: x = y = 30, a = b = 60 (60 + k 4 stays below 100).
    // Bars from right and bottom intersected with bars from left and top.
    auto barsRightBottom = [](int x, int y) {
        return ((y % 10) < 5 && x >= 40) || ((x % 10) < 5 && y >= 40);
    };
    auto barsLeftTop = [](int x, int y) {
        return ((y % 10) < 5 && x < 60) || ((x % 10) < 5 && y < 60);
    };
    EXPECT_EQ(
        compareAreas(render(99, 100, 100, 30).frame,
                     [&](int x, int y) { return barsRightBottom(x, y) && barsLeftTop(x, y); }),
        "");
}

TEST(ShredStyles, EdgesJitterByUpToASeventhPerBand)
{
    // Style 65 on 70 x 20 at p = 50: a = 35, c = 10; one edge per 5-row band, replayed from the
    // same seed: edge = 35 + Random(10) - Random(10).
    RandomSource replay(1);
    int edges[4];
    for (int& e : edges) {
        const int plus = replay.below(10);
        const int minus = replay.below(10);
        e = 35 + plus - minus;
    }
    const test::Rendered r = render(65, 70, 20, 50);
    EXPECT_EQ(compareAreas(r.frame, [&](int x, int y) { return x >= edges[y / 5]; }), "");
    bool someJitter = false;
    for (int e : edges) {
        EXPECT_GT(e, 35 - 10);
        EXPECT_LT(e, 35 + 10);
        someJitter = someJitter || e != 35;
    }
    EXPECT_TRUE(someJitter);
}

TEST(ShredStyles, OverlappingBandsWhenTheHeightIsNotAMultipleOfFive)
{
    // Style 67 (out from the middle) on 70 x 12 at p = 50: bands at rows 0, 5, 10, each
    // 5 + 12 mod 5 = 7 rows thick: [jittered(35) / 2, 35) and [35, jittered(105) / 2).
    RandomSource replay(1);
    auto jit = [&](int e) {
        const int plus = replay.below(10);
        const int minus = replay.below(10);
        return e + plus - minus;
    };
    ClipRegion expected;
    expected.reset(70, 12);
    for (int off = 0; off < 12; off += 5) {
        expected.addRect(jit(35) / 2, off, 35, off + 7);
        expected.addRect(35, off, jit(105) / 2, off + 7);
    }
    const test::Rendered r = render(67, 70, 12, 50);
    EXPECT_EQ(compareAreas(r.frame, [&](int x, int y) { return expected.contains(x, y); }), "");
}

TEST(ShredStyles, ColumnsPartForPortraitImages)
{
    // Style 76 on 20 x 70 at p = 50: y = 35, c = 70 / 7 = 10, one edge per 5-column band.
    RandomSource replay(1);
    int edges[4];
    for (int& e : edges) {
        const int plus = replay.below(10);
        const int minus = replay.below(10);
        e = 35 + plus - minus;
    }
    const test::Rendered r = render(76, 20, 70, 50);
    EXPECT_EQ(compareAreas(r.frame, [&](int x, int y) { return y >= edges[x / 5]; }), "");
}

TEST(SpeckleStyles, SolidPartNearCellsAlwaysFarCellsNever)
{
    // Style 124 (from the left) on 200 x 20 at p = 50: x = 100, zone e = 20, cells f = 2,
    // n = 10, threshold T = 7; bands every f / 2 = 1 row.
    const test::Rendered r = render(124, 200, 20, 50);
    RandomSource replay(1);
    ClipRegion cells;
    cells.reset(200, 20);
    for (int s = 0; s < 20; s += 1) {
        cells.addRect(0, s, 100, s + 2);
        for (int i = 10; i >= 1; --i) {
            const int draw = replay.below(i);
            if (i <= 7 ? draw <= 1 : draw == 0)
                cells.addRect(100 + 2 * i - 2, s, 100 + 2 * i, s + 2);
        }
    }
    EXPECT_EQ(compareAreas(r.frame, [&](int x, int y) { return cells.contains(x, y); }), "");
    for (int y = 0; y < 20; ++y) {
        EXPECT_TRUE(test::showsNew(r.frame, 99, y));
        EXPECT_TRUE(test::showsNew(r.frame, 103, y)); // cells 1 and 2 are always added
        EXPECT_TRUE(test::showsOld(r.frame, 120, y)); // beyond the zone
    }
}

TEST(SpeckleStyles, FromTheBottomAndDoneAtTheEnd)
{
    // Style 125 on 20 x 200 at p = 50: y = 100, solid rows [100, 200), cells above it.
    const test::Rendered r = render(125, 20, 200, 50);
    for (int x = 0; x < 20; ++x) {
        EXPECT_TRUE(test::showsNew(r.frame, x, 100));
        EXPECT_TRUE(test::showsNew(r.frame, x, 96));
        EXPECT_TRUE(test::showsOld(r.frame, x, 79));
    }
    // At x = W the zone is empty: only the solid part, with no cells.
    ClipRegion region;
    region.reset(50, 10);
    RandomSource random(3);
    buildSpeckle(region, 50, 10, 50, 10, 1, 0, random);
    EXPECT_EQ(region.pixelCount(), 50 * 10);
}

TEST(RandomSquares, GridOfSevenWithFourteenPixelSquares)
{
    // Style 127 on 100 x 100 at p = 50: d = 50 / 10 + 100 / 50 = 7.
    ClipRegion probe;
    probe.reset(100, 100);
    RandomSource random(1);
    EXPECT_EQ(buildRandomSquares(probe, 100, 100, 50, random), 7);
    RandomSource replay(1);
    ClipRegion expected;
    expected.reset(100, 100);
    int chosen = 0;
    for (int cx = 0; cx < 100; cx += 7) {
        for (int cy = 0; cy < 100; cy += 7) {
            if (replay.below(100) < 50) {
                expected.addRect(cx - 7, cy - 7, cx + 7, cy + 7);
                ++chosen;
            }
        }
    }
    EXPECT_GT(chosen, 50);
    EXPECT_LT(chosen, 175);
    const test::Rendered r = render(127, 100, 100, 50);
    EXPECT_EQ(compareAreas(r.frame, [&](int x, int y) { return expected.contains(x, y); }), "");
    // The same seed gives the same frame; another seed another one.
    EXPECT_EQ(render(127, 100, 100, 50, 4, 1).frame, r.frame);
    EXPECT_NE(render(127, 100, 100, 50, 4, 2).frame, r.frame);
}

struct RoundCase {
    int style, w, h, p;
    int l, t, r, b, ew, eh; // the rounded rectangle the style must use
};

TEST(RoundedStyles, UseTheirRoundedRectangles)
{
    // 100 x 60 at p = 30: x = 30, y = 18; square 80 x 80 at p = 40: x = y = 32.
    const RoundCase cases[] = {
        {58, 100, 60, 30, -200, -5, 60, 65, 200, 200},
        {59, 100, 60, 30, 40, -5, 300, 65, 200, 200},
        {69, 100, 60, 30, -5, -120, 105, 36, 120, 120},
        {70, 100, 60, 30, -5, 24, 105, 180, 120, 120},
        {80, 100, 60, 30, -200, -120, 60, 36, 200, 120},
        {81, 100, 60, 30, 40, -120, 300, 36, 200, 120},
        {82, 100, 60, 30, -200, 24, 60, 180, 200, 120},
        {83, 100, 60, 30, 40, 24, 300, 180, 120, 120},
        {84, 100, 60, 30, 20, 12, 80, 48, 54, 32},
        {84, 80, 80, 40, 8, 8, 72, 72, 57, 57},
    };
    for (const RoundCase& c : cases) {
        ClipRegion expected;
        expected.reset(c.w, c.h);
        addRoundRect(expected, c.l, c.t, c.r, c.b, c.ew, c.eh);
        EXPECT_GT(expected.pixelCount(), 0) << "style " << c.style;
        const test::Rendered r = render(c.style, c.w, c.h, c.p);
        EXPECT_EQ(compareAreas(r.frame, [&](int x, int y) { return expected.contains(x, y); }), "")
            << "style " << c.style;
    }
}

TEST(RoundedStyles, CurvedEdgeAndCircleToCentre)
{
    // Style 58 at p = 50 on 100 x 60: the rounded edge reaches column 2x = 100 in the middle
    // rows only.
    const test::Rendered curved = render(58, 100, 60, 50);
    EXPECT_TRUE(test::showsNew(curved.frame, 99, 30));
    EXPECT_TRUE(test::showsOld(curved.frame, 99, 0));
    EXPECT_TRUE(test::showsNew(curved.frame, 0, 0));
    // Style 85 at p = 50 on 100 x 100: everything outside the rounded rectangle
    // (0, 0)-(100, 100) with a 90 x 90 corner: the corners show the new image, the middle the old.
    ClipRegion inside;
    inside.reset(100, 100);
    addRoundRect(inside, 0, 0, 100, 100, 90, 90);
    const test::Rendered toCentre = render(85, 100, 100, 50);
    EXPECT_EQ(compareAreas(toCentre.frame, [&](int x, int y) { return !inside.contains(x, y); }),
              "");
    EXPECT_TRUE(test::showsNew(toCentre.frame, 0, 0));
    EXPECT_TRUE(test::showsOld(toCentre.frame, 50, 50));
}

TEST(TriangleStyles, DiagonalsSweepsAndTheGrid)
{
    // 100 x 100 at p = 25: x = y = 25.
    EXPECT_EQ(
        compareAreas(render(110, 100, 100, 25).frame, [](int x, int y) { return x + y + 1 < 50; }),
        "");
    EXPECT_EQ(
        compareAreas(render(113, 100, 100, 25).frame, [](int x, int y) { return x + y >= 149; }),
        "");
    EXPECT_EQ(
        compareAreas(render(111, 100, 100, 25).frame, [](int x, int y) { return x >= 50 + y; }),
        "");
    // Style 114 on 100 x 60 at p = 50 (x = 50): (0, 60), (0, 0), (50, 60) and
    // (100, 60), (100, 0), (50, 0).
    EXPECT_EQ(compareAreas(render(114, 100, 60, 50).frame,
                           [](int x, int y) {
                               return 6 * (2 * x + 1) < 5 * (2 * y + 1) ||
                                      6 * (2 * x + 1) >= 600 + 5 * (2 * y + 1);
                           }),
              "");
    // Style 117 on 100 x 100 at p = 50: t = u = 10, the upper-left half of every 10 x 10 cell.
    EXPECT_EQ(compareAreas(render(117, 100, 100, 50).frame,
                           [](int x, int y) { return (x % 10) + (y % 10) + 1 < 10; }),
              "");
    // Style 116 at p = 50 covers four triangles that meet at the centre.
    const test::Rendered star = render(116, 100, 100, 50);
    EXPECT_TRUE(test::showsNew(star.frame, 1, 80));
    EXPECT_TRUE(test::showsNew(star.frame, 20, 1));
    EXPECT_TRUE(test::showsNew(star.frame, 80, 98));
    EXPECT_TRUE(test::showsNew(star.frame, 98, 20));
    EXPECT_TRUE(test::showsOld(star.frame, 80, 1));
    EXPECT_TRUE(test::showsOld(star.frame, 1, 20));
}

struct ProbeCase {
    int style, w, h, p;
    std::vector<QPoint> newAt; // must show the new image
    std::vector<QPoint> oldAt; // must still show the old one
};

TEST(ClipStyles, ProbePixelsAtTheEdgesOfTheShape)
{
    // Pixels on both sides of each edge of the shape, and where a shape taken from the other
    // side, along the other axis or one step off would reach instead.
    //
    // Bars on 100 x 60, Step 4 (k = 4). p 25: x = 25, y = 15; no snap (50 + 4, 30 + 4 and
    // 25 + 4, 15 + 4 stay inside). Bars lie on rows y % 10 < 5 and columns x % 10 < 5.
    //  a = 2x = 50: rows code 1 or 5 covers x >= 50 and code 2 or 4 x < 50 on the bar rows;
    //  b = 2y = 30: columns code 1 or 5 covers y >= 30 and code 2 or 4 y < 30 on the bar columns;
    //  a = x = 25, code 3: x >= 75 on the bar rows and x < 25 on the rows between;
    //  b = y = 15, code 3: y >= 45 on the bar columns and y < 15 on the columns between.
    // p 70: x = 70, y = 42, a = 140, b = 84, second phase: the bars of the first phase are
    // complete, and between them code 1 or 4 covers x >= 60 (y >= 36), code 2 or 5 x < 40
    // (y < 24).
    //
    // Shreds on a side under 14 pixels: the jitter amplitude is 1 and Random(1) is 0, so the
    // edges do not move. 13 x 40 at p 25: y = 10, x = 3; 40 x 13: x = 10, y = 3; 13 x 8:
    // x = 3, y = 2, W / 2 = 6, H / 2 = 4.
    //  13 x 8 rows codes: 1 cols [10, 13), 2 [0, 3), 3 [5, 8), 4 [12, 13) and [0, 1);
    //  13 x 8 columns codes: 1 rows [6, 8), 2 [0, 2), 3 [3, 5), 4 [7, 8) and [0, 1).
    const ProbeCase cases[] = {
        {73, 100, 60, 25, {{2, 29}, {2, 0}}, {{2, 30}, {7, 10}, {2, 59}}},
        {73, 100, 60, 70, {{57, 36}, {2, 0}}, {{57, 35}, {57, 0}}},
        {86, 100, 60, 25, {{50, 2}, {2, 30}}, {{49, 2}, {2, 29}, {57, 47}}},
        {87, 100, 60, 25, {{50, 32}, {2, 29}}, {{49, 32}, {2, 30}, {57, 47}}},
        {88, 100, 60, 25, {{49, 2}, {52, 30}}, {{50, 2}, {52, 29}, {57, 47}}},
        {89, 100, 60, 25, {{49, 32}, {52, 29}}, {{50, 32}, {52, 30}, {57, 47}}},
        // The bounce styles start like 89, 88, 87 and 86 and turn round in the second phase.
        {90, 100, 60, 25, {{49, 32}, {52, 29}}, {{50, 32}, {52, 30}}},
        {90, 100, 60, 70, {{65, 27}, {57, 36}}, {{59, 27}, {57, 35}}},
        {91, 100, 60, 25, {{49, 2}, {52, 30}}, {{50, 2}, {52, 29}}},
        {91, 100, 60, 70, {{65, 27}, {57, 19}}, {{59, 27}, {57, 25}}},
        {92, 100, 60, 25, {{50, 32}, {2, 29}}, {{49, 32}, {2, 30}}},
        {92, 100, 60, 70, {{39, 27}, {57, 36}}, {{45, 27}, {57, 35}}},
        {93, 100, 60, 25, {{50, 2}, {2, 30}}, {{49, 2}, {2, 29}}},
        {93, 100, 60, 70, {{39, 27}, {57, 19}}, {{45, 27}, {57, 25}}},
        {94, 100, 60, 25, {{75, 22}, {2, 45}, {7, 14}}, {{74, 22}, {2, 44}, {7, 15}, {12, 27}}},
        {95, 100, 60, 25, {{24, 22}, {52, 45}, {57, 14}}, {{25, 22}, {52, 44}, {57, 15}, {12, 27}}},
        {96, 100, 60, 25, {{75, 22}, {24, 27}, {52, 45}}, {{74, 22}, {25, 27}, {52, 44}, {57, 10}}},
        {97, 100, 60, 25, {{75, 22}, {24, 27}, {52, 14}}, {{74, 22}, {25, 27}, {52, 15}, {52, 50}}},
        {66, 13, 40, 25, {{0, 0}, {2, 20}, {2, 39}}, {{3, 0}, {3, 39}, {12, 20}}},
        {68, 13, 40, 25, {{0, 0}, {12, 0}, {0, 39}, {12, 39}}, {{1, 20}, {11, 20}, {6, 20}}},
        {77, 40, 13, 25, {{0, 0}, {20, 2}, {39, 2}}, {{0, 3}, {39, 3}, {20, 12}}},
        {78, 40, 13, 25, {{0, 5}, {20, 6}, {39, 7}}, {{0, 4}, {39, 8}, {20, 0}, {20, 12}}},
        {79, 40, 13, 25, {{0, 0}, {20, 0}, {20, 12}, {39, 12}}, {{20, 1}, {20, 11}, {20, 6}}},
        {100, 13, 8, 25, {{10, 3}, {5, 6}}, {{9, 3}, {5, 5}, {0, 0}}},
        {101, 13, 8, 25, {{10, 4}, {5, 1}}, {{9, 4}, {5, 2}, {0, 7}}},
        {102, 13, 8, 25, {{2, 3}, {7, 6}}, {{3, 3}, {7, 5}, {12, 0}}},
        {103, 13, 8, 25, {{2, 4}, {7, 1}}, {{3, 4}, {7, 2}, {12, 7}}},
        {104, 13, 8, 25, {{10, 6}, {5, 3}, {5, 4}}, {{9, 6}, {5, 2}, {5, 5}, {0, 0}, {0, 7}}},
        {105, 13, 8, 25, {{2, 6}, {7, 3}, {7, 4}}, {{3, 6}, {7, 2}, {7, 5}, {12, 0}, {12, 7}}},
        {106, 13, 8, 25, {{5, 3}, {7, 3}, {2, 6}}, {{4, 3}, {8, 3}, {2, 5}, {0, 0}, {12, 0}}},
        {107, 13, 8, 25, {{5, 4}, {7, 4}, {2, 1}}, {{4, 4}, {8, 4}, {2, 2}, {0, 7}, {12, 7}}},
        {108,
         13,
         8,
         25,
         {{5, 6}, {7, 6}, {2, 3}, {2, 4}},
         {{4, 6}, {8, 6}, {2, 2}, {2, 5}, {12, 7}}},
        {109, 13, 8, 25, {{0, 3}, {12, 3}, {6, 0}, {6, 7}}, {{1, 3}, {11, 3}, {6, 1}, {6, 6}}},
        // Triangle (0, 60), (60, 60), (0, 24) on 100 x 60 at p 30 (x = 30, y = 18): pixel
        // (c, r) lies inside when its centre is left of the long side, 6c < 10r - 238.
        {112,
         100,
         60,
         30,
         {{0, 59}, {58, 59}, {0, 24}, {30, 42}},
         {{59, 59}, {0, 23}, {31, 42}, {99, 59}, {0, 0}}},
        // Triangles (100, 0), (0, 0), (100, 15) and (100, 60), (0, 60), (0, 45) at p 25
        // (y = 15): rows [0, 15) from 6c >= 40r + 17, rows [45, 60) up to 6c < 40r - 1783.
        {115,
         100,
         60,
         25,
         {{50, 7}, {99, 14}, {49, 52}, {0, 45}},
         {{49, 7}, {99, 15}, {50, 52}, {0, 44}, {0, 14}, {99, 45}}},
        // Speckles at p 25 on 200 x 20 (x = 50) and 20 x 200 (y = 50): zone 20, cells 2 pixels,
        // ten of them, bands every row. The solid part and the first two cells (Random(1) and
        // Random(2) are never above 1) always show; nothing beyond the tenth cell does.
        {123,
         200,
         20,
         25,
         {{199, 10}, {150, 0}, {146, 0}, {149, 19}, {146, 19}},
         {{129, 0}, {129, 19}, {49, 10}, {0, 0}}},
        {126,
         20,
         200,
         25,
         {{0, 0}, {10, 49}, {19, 50}, {0, 53}, {19, 53}},
         {{0, 70}, {19, 70}, {10, 150}, {10, 199}}},
    };
    for (const ProbeCase& c : cases) {
        const test::Rendered r = render(c.style, c.w, c.h, c.p);
        for (const QPoint& at : c.newAt) {
            EXPECT_TRUE(test::showsNew(r.frame, at.x(), at.y()))
                << "style " << c.style << " on " << c.w << "x" << c.h << " at p " << c.p
                << ": pixel (" << at.x() << ", " << at.y() << ") should show the new image";
        }
        for (const QPoint& at : c.oldAt) {
            EXPECT_TRUE(test::showsOld(r.frame, at.x(), at.y()))
                << "style " << c.style << " on " << c.w << "x" << c.h << " at p " << c.p
                << ": pixel (" << at.x() << ", " << at.y() << ") should show the old image";
        }
    }
}

} // namespace
} // namespace gf
