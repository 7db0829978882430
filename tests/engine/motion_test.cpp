#include "engine/motion.h"

#include "engine/clipregion.h"
#include "engine/rectcopy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

using namespace gf;

namespace
{

// The window of a 1000 x 800 picture at the start, the middle and the end of the scene, for
// each motion at 20 % (the close end shows 1/1.2 of the picture: 833.33 x 666.67).
TEST(Motion, TheWindowAtStartMiddleAndEnd)
{
    const double w = 1000.0 / 1.2;
    const double h = 800.0 / 1.2;
    const double spareX = 1000.0 - w;
    const double spareY = 800.0 - h;
    const double midShare = (1.0 + 1.0 / 1.2) / 2;
    const SourceWindow whole{0, 0, 1000, 800};
    const SourceWindow close{spareX / 2, spareY / 2, w, h};
    const SourceWindow halfway{(1000 - 1000 * midShare) / 2, (800 - 800 * midShare) / 2,
                               1000 * midShare, 800 * midShare};
    struct Case {
        Motion motion;
        SourceWindow start, middle, end;
    };
    const Case cases[] = {
        {Motion::None, whole, whole, whole},
        {Motion::Random, whole, whole, whole}, // unresolved: still
        {Motion::ZoomIn, whole, halfway, close},
        {Motion::ZoomOut, close, halfway, whole},
        {Motion::PanLeft,
         {spareX, spareY / 2, w, h},
         {spareX / 2, spareY / 2, w, h},
         {0, spareY / 2, w, h}},
        {Motion::PanRight,
         {0, spareY / 2, w, h},
         {spareX / 2, spareY / 2, w, h},
         {spareX, spareY / 2, w, h}},
        {Motion::PanUp,
         {spareX / 2, spareY, w, h},
         {spareX / 2, spareY / 2, w, h},
         {spareX / 2, 0, w, h}},
        {Motion::PanDown,
         {spareX / 2, 0, w, h},
         {spareX / 2, spareY / 2, w, h},
         {spareX / 2, spareY, w, h}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.motion));
        const double at[] = {0.0, 0.5, 1.0};
        const SourceWindow* expected[] = {&c.start, &c.middle, &c.end};
        for (int i = 0; i < 3; ++i) {
            const SourceWindow got = motionWindow(c.motion, 20, {1000, 800}, at[i]);
            EXPECT_NEAR(got.x, expected[i]->x, 1e-9) << at[i];
            EXPECT_NEAR(got.y, expected[i]->y, 1e-9) << at[i];
            EXPECT_NEAR(got.width, expected[i]->width, 1e-9) << at[i];
            EXPECT_NEAR(got.height, expected[i]->height, 1e-9) << at[i];
            // Always inside the picture, in its proportions.
            EXPECT_GE(got.x, -1e-9);
            EXPECT_GE(got.y, -1e-9);
            EXPECT_LE(got.x + got.width, 1000 + 1e-9);
            EXPECT_LE(got.y + got.height, 800 + 1e-9);
            EXPECT_NEAR(got.width / got.height, 1.25, 1e-9);
        }
        // Before the start and after the end the window holds.
        EXPECT_EQ(motionWindow(c.motion, 20, {1000, 800}, -0.5),
                  motionWindow(c.motion, 20, {1000, 800}, 0.0));
        EXPECT_EQ(motionWindow(c.motion, 20, {1000, 800}, 7.0),
                  motionWindow(c.motion, 20, {1000, 800}, 1.0));
    }
}

TEST(Motion, StoredValuesAreBoundedAndRandomFollowsThePicturesShape)
{
    EXPECT_EQ(motionFromNumber(0), Motion::None);
    EXPECT_EQ(motionFromNumber(3), Motion::PanLeft);
    EXPECT_EQ(motionFromNumber(7), Motion::Random);
    EXPECT_EQ(motionFromNumber(8), Motion::None);
    EXPECT_EQ(motionFromNumber(-1), Motion::None);
    EXPECT_EQ(boundedMotionAmount(0), 5);
    EXPECT_EQ(boundedMotionAmount(15), 15);
    EXPECT_EQ(boundedMotionAmount(99), 30);
    // An amount out of range moves as far as the nearest allowed one.
    EXPECT_EQ(motionWindow(Motion::ZoomIn, 99, {600, 300}, 1.0),
              motionWindow(Motion::ZoomIn, 30, {600, 300}, 1.0));

    // Random follows the picture's shape: a portrait picture travels along its length, any
    // other zooms; which way is the scene's own, the same every time, and both ways occur.
    struct Shape {
        Size picture;
        std::set<Motion> moves;
    };
    const Shape shapes[] = {
        {{600, 900}, {Motion::PanUp, Motion::PanDown}},
        {{900, 600}, {Motion::ZoomIn, Motion::ZoomOut}},
        {{700, 700}, {Motion::ZoomIn, Motion::ZoomOut}},
    };
    for (const Shape& shape : shapes) {
        std::set<Motion> seen;
        for (unsigned scene = 0; scene < 60; ++scene) {
            const Motion m = resolvedMotion(Motion::Random, scene, shape.picture);
            EXPECT_EQ(resolvedMotion(Motion::Random, scene, shape.picture), m);
            seen.insert(m);
        }
        EXPECT_EQ(seen, shape.moves) << shape.picture.width << "x" << shape.picture.height;
    }
    EXPECT_EQ(resolvedMotion(Motion::ZoomOut, 4, {600, 900}), Motion::ZoomOut);
    EXPECT_EQ(resolvedMotion(Motion::PanLeft, 4, {600, 900}), Motion::PanLeft);
}

// A picture whose columns are a ramp of red: a window moved by half a pixel draws values half
// way between; a whole window draws the picture unchanged.
TEST(Motion, DrawingFiltersBetweenPixelsAndFillsTheTargetBox)
{
    Picture ramp(64, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 64; ++x)
            ramp.setPixel(x, y, rgb(x * 4, 100, 200 - y * 10));

    Picture frame(100, 50, rgb(1, 2, 3));
    drawPictureWindow(ramp, {0, 0, 64, 8}, frame, Box::fromSize(10, 20, 64, 8));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(frame.pixel(10 + x, 20 + y), ramp.pixel(x, y)) << x << "," << y;
    EXPECT_EQ(frame.pixel(9, 20), rgb(1, 2, 3));
    EXPECT_EQ(frame.pixel(74, 20), rgb(1, 2, 3));
    EXPECT_EQ(frame.pixel(10, 19), rgb(1, 2, 3));

    drawPictureWindow(ramp, {10.5, 0, 32, 8}, frame, Box::fromSize(0, 0, 32, 8));
    for (int x = 0; x < 32; ++x) {
        // Half way between columns 10 + x and 11 + x: red 4 (10 + x) + 2.
        EXPECT_NEAR(redOf(frame.pixel(x, 3)), 4 * (10 + x) + 2, 1) << x;
        EXPECT_EQ(alphaOf(frame.pixel(x, 3)), 255);
    }

    // Twice as large: every target pixel comes from within the window, edges clamped.
    Picture big(128, 16);
    drawPictureWindow(ramp, {0, 0, 64, 8}, big, Box::fromSize(0, 0, 128, 16));
    EXPECT_EQ(big.pixel(0, 0), ramp.pixel(0, 0));
    EXPECT_EQ(big.pixel(127, 15), ramp.pixel(63, 7));
    for (int x = 1; x < 128; ++x)
        EXPECT_GE(redOf(big.pixel(x, 5)), redOf(big.pixel(x - 1, 5))) << x;

    // A target reaching out of the frame draws only its part inside.
    Picture small(20, 20, rgb(0, 0, 0));
    drawPictureWindow(ramp, {0, 0, 64, 8}, small, Box::fromSize(-32, 4, 64, 8));
    EXPECT_EQ(small.pixel(0, 4), ramp.pixel(32, 0));
    EXPECT_EQ(small.pixel(0, 3), rgb(0, 0, 0));
}

// A picture with smooth slopes and sharp steps in every channel, as photos have.
Picture photoLike(int w, int h)
{
    Picture p(w, h);
    std::uint32_t noise = 12345;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            noise = noise * 1103515245u + 12345u;
            p.setPixel(x, y,
                       rgb(int(127 + 120 * std::sin(x * 0.05 + y * 0.011)),
                           (x / 7 + y / 5) % 2 * 255, int(noise >> 24)));
        }
    }
    return p;
}

// Channel `c` (0 blue, 1 green, 2 red) of target pixel (x, y) of a `target`-sized box showing
// `window` of `picture`, filtered exactly: sampled at the pixel's centre, between the four
// nearest source pixels, the edges clamped.
double exactlyFiltered(const Picture& picture, const SourceWindow& window, Size target, int x,
                       int y, int c)
{
    auto at = [](double start, double length, int count, int i, int limit) {
        return std::clamp(start + (i + 0.5) * length / count - 0.5, 0.0, double(limit - 1));
    };
    const double sx = at(window.x, window.width, target.width, x, picture.width());
    const double sy = at(window.y, window.height, target.height, y, picture.height());
    const int x0 = int(sx), y0 = int(sy);
    const int x1 = std::min(x0 + 1, picture.width() - 1),
              y1 = std::min(y0 + 1, picture.height() - 1);
    const double ax = sx - x0, ay = sy - y0;
    auto v = [&](int px, int py) { return double((picture.pixel(px, py) >> (8 * c)) & 255); };
    return (v(x0, y0) * (1 - ax) + v(x1, y0) * ax) * (1 - ay) +
           (v(x0, y1) * (1 - ax) + v(x1, y1) * ax) * ay;
}

// Every kind of window and box: zooms and pans at fractions of a pixel, windows smaller than
// the box, a little larger (some groups of columns reading further than others), nearly twice
// and over three times as large, boxes reaching out of the frame, pictures one pixel wide or high,
// odd widths, and a frame large enough to be drawn in two bands of rows.
struct DrawingCase {
    Size picture;
    SourceWindow window;
    Size frame;
    Box target;
};

std::vector<DrawingCase> drawingCases()
{
    return {
        {{640, 360},
         motionWindow(Motion::ZoomIn, 15, {640, 360}, 0.37),
         {640, 360},
         {0, 0, 640, 360}},
        {{641, 359},
         motionWindow(Motion::PanLeft, 30, {641, 359}, 0.61),
         {641, 359},
         {0, 0, 641, 359}},
        {{300, 500},
         motionWindow(Motion::PanDown, 5, {300, 500}, 0.123),
         {400, 500},
         {50, 0, 350, 500}},
        {{333, 211}, {10.25, 3.75, 97.5, 61.0}, {200, 150}, {-17, -9, 290, 171}},
        {{333, 211}, {0, 0, 333, 211}, {97, 61}, {0, 0, 97, 61}}, // larger than the box
        {{700, 300}, {3.3, 1.7, 680, 280}, {640, 264}, {0, 0, 640, 264}},
        {{1200, 200}, {0.4, 0.3, 1150, 199}, {640, 100}, {0, 0, 640, 100}},
        {{1, 40}, {0, 3.5, 1, 20}, {9, 30}, {0, 0, 9, 30}},
        {{40, 1}, {2.5, 0, 30, 1}, {30, 9}, {0, 0, 30, 9}},
        {{2048, 1536},
         motionWindow(Motion::ZoomOut, 20, {2048, 1536}, 0.7),
         {2048, 1536},
         {0, 0, 2048, 1536}},
    };
}

std::string nameOf(const DrawingCase& c)
{
    return std::to_string(c.picture.width) + "x" + std::to_string(c.picture.height) + " into " +
           std::to_string(c.target.width());
}

// The drawing weighs neighbours in 127ths and rounds each pass to a level, so it is not exact
// filtering, but close. Each pass is off by its weight's error (at most 1/254 of the step
// between two neighbours: 255/254 levels) and its rounding (half a level, and its division by
// 127 done as a multiplication by 258/32768 adds at most 0.012): 1.516 levels. The pass down
// mixes two rows that far off and adds its own error: each channel within 3.04 levels. On
// average, the two roundings together are off by a third of a level, and the weights' errors
// add a little where neighbours differ much (here the green squares' edges and the blue
// noise): within half a level.
TEST(Motion, TheDrawingStaysWithinThreeLevelsOfExactFiltering)
{
    for (const DrawingCase& c : drawingCases()) {
        SCOPED_TRACE(nameOf(c));
        const Picture picture = photoLike(c.picture.width, c.picture.height);
        Picture frame(c.frame.width, c.frame.height, rgb(1, 2, 3));
        drawPictureWindow(picture, c.window, frame, c.target);
        const Size box{c.target.width(), c.target.height()};
        double worst = 0, sum = 0;
        long count = 0;
        for (int y = 0; y < c.frame.height; ++y) {
            for (int x = 0; x < c.frame.width; ++x) {
                const Pixel got = frame.pixel(x, y);
                if (!c.target.contains(x, y)) {
                    ASSERT_EQ(got, rgb(1, 2, 3)) << x << "," << y;
                    continue;
                }
                ASSERT_EQ(alphaOf(got), 255) << x << "," << y;
                for (int ch = 0; ch < 3; ++ch) {
                    const double exact =
                        exactlyFiltered(picture, c.window, box, x - c.target.l, y - c.target.t, ch);
                    const double off = std::abs(double((got >> (8 * ch)) & 255) - exact);
                    ASSERT_LE(off, 3.04) << x << "," << y << " channel " << ch;
                    worst = std::max(worst, off);
                    sum += off;
                    ++count;
                }
            }
        }
        EXPECT_LT(sum / double(count), 0.5) << "worst " << worst;
    }
}

// The two passes' arithmetic written out one pixel at a time: the two neighbours along each
// axis and the second's weight in 127ths (rounded half up), each pass's sum of products divided
// by 127 as (x * 258 + 16384) >> 15.
int passesValue(const Picture& picture, const SourceWindow& window, Size target, int x, int y,
                int c)
{
    auto tap = [](double start, double length, int count, int i, int limit, int& weight) {
        const double step = length / count;
        const double s = std::clamp(start + (i + 0.5) * step - 0.5, 0.0, double(limit - 1));
        int f = int(s);
        const double fraction = (s - f) * 127;
        weight = int(fraction);
        if (fraction - weight >= 0.5)
            ++weight;
        if (limit == 1) {
            weight = 0;
            return 0;
        }
        if (f >= limit - 1) {
            f = limit - 2;
            weight = 127;
        }
        return f;
    };
    auto level = [](int sum) { return (sum * 258 + 16384) >> 15; };
    int wx = 0, wy = 0;
    const int x0 = tap(window.x, window.width, target.width, x, picture.width(), wx);
    const int y0 = tap(window.y, window.height, target.height, y, picture.height(), wy);
    auto across = [&](int py) {
        auto v = [&](int px) { return int((picture.pixel(px, py) >> (8 * c)) & 255); };
        return level(v(x0) * (127 - wx) + v(std::min(x0 + 1, picture.width() - 1)) * wx);
    };
    return level(across(y0) * (127 - wy) + across(std::min(y0 + 1, picture.height() - 1)) * wy);
}

// Whichever form of the passes the processor runs (eight pixels at a time, two, or one), the
// drawing is that arithmetic, pixel for pixel: every player draws the same frames.
TEST(Motion, TheDrawingIsThePassesArithmeticExactly)
{
    for (const DrawingCase& c : drawingCases()) {
        SCOPED_TRACE(nameOf(c));
        const Picture picture = photoLike(c.picture.width, c.picture.height);
        Picture frame(c.frame.width, c.frame.height, rgb(1, 2, 3));
        drawPictureWindow(picture, c.window, frame, c.target);
        const Size box{c.target.width(), c.target.height()};
        const Box clip = c.target.clipped(c.frame.width, c.frame.height);
        for (int y = clip.t; y < clip.b; ++y) {
            for (int x = clip.l; x < clip.r; ++x) {
                for (int ch = 0; ch < 3; ++ch)
                    ASSERT_EQ(
                        int((frame.pixel(x, y) >> (8 * ch)) & 255),
                        passesValue(picture, c.window, box, x - c.target.l, y - c.target.t, ch))
                        << x << "," << y << " channel " << ch;
            }
        }
    }
}

// Drawn within a region, the drawing is there, pixel for pixel, what the drawing of the whole
// is, and leaves every other pixel alone: runs that begin and end anywhere in a row, rows left out,
// regions reaching past the target box, and a frame large enough to be drawn in two bands of rows.
TEST(Motion, DrawingWithinARegionDrawsThereWhatTheWholeDrawingDoes)
{
    struct Case {
        Size picture;
        SourceWindow window;
        Size frame;
        Box target;
    };
    const Case cases[] = {
        {{641, 359},
         motionWindow(Motion::PanLeft, 30, {641, 359}, 0.61),
         {641, 359},
         {0, 0, 641, 359}},
        {{333, 211}, {10.25, 3.75, 97.5, 61.0}, {200, 150}, {-17, -9, 290, 171}},
        {{1, 40}, {0, 3.5, 1, 20}, {9, 30}, {0, 0, 9, 30}},
        {{2048, 1536},
         motionWindow(Motion::ZoomOut, 20, {2048, 1536}, 0.7),
         {2048, 1536},
         {3, 0, 2048, 1536}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.picture.width) + "x" + std::to_string(c.picture.height));
        const Picture picture = photoLike(c.picture.width, c.picture.height);
        const int W = c.frame.width;
        const int H = c.frame.height;
        Picture whole(W, H, rgb(1, 2, 3));
        drawPictureWindow(picture, c.window, whole, c.target);

        // A box, a slanted edge and a few odd spans; the rows between left out.
        ClipRegion region;
        region.reset(W, H);
        region.addRect(W / 3, H / 4, W / 3 + 13, H / 2);
        for (int y = 0; y < H; y += 3)
            region.addSpan(y, y * 7 % W, y * 7 % W + 1 + y % 29);
        region.addSpan(H - 1, W - 5, W + 10);
        // A comb whose teeth shift from row to row: many runs a row, which the next rows,
        // reading the same source rows, meet in other places.
        for (int y = H / 2; y < H / 2 + 24 && y < H; ++y) {
            for (int x = y % 7; x < W; x += 11 + y % 5)
                region.addSpan(y, x, x + 1 + (x + y) % 9);
        }
        Picture part(W, H, rgb(1, 2, 3));
        drawPictureWindow(picture, c.window, part, c.target, &region);
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                const Pixel expected = region.contains(x, y) ? whole.pixel(x, y) : rgb(1, 2, 3);
                ASSERT_EQ(part.pixel(x, y), expected) << x << "," << y;
            }
        }
        // An empty region draws nothing.
        region.reset(W, H);
        Picture none(W, H, rgb(1, 2, 3));
        drawPictureWindow(picture, c.window, none, c.target, &region);
        EXPECT_TRUE(none.samePixels(Picture(W, H, rgb(1, 2, 3))));
    }
}

// Rows kept from frame to frame draw the frames that filtering anew draws, pixel for pixel: a
// picture travelling up or down through its moments, drawn whole and within a region (a box and
// rows of many runs), and a window that then samples the columns otherwise (the rows kept are
// filtered anew).
TEST(Motion, KeptRowsDrawTheFramesThatFilteringAnewDraws)
{
    struct Case {
        Motion motion;
        Size picture;
        Size frame;
        Box target;
    };
    const Case cases[] = {
        {Motion::PanUp, {300, 500}, {400, 500}, {50, 0, 350, 500}},
        {Motion::PanDown, {333, 211}, {200, 150}, {-17, -9, 290, 171}},
        {Motion::PanDown, {2048, 1536}, {2048, 1536}, {0, 0, 2048, 1536}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.picture.width) + "x" + std::to_string(c.picture.height));
        const Picture picture = photoLike(c.picture.width, c.picture.height);
        const int W = c.frame.width;
        const int H = c.frame.height;
        ClipRegion region;
        region.reset(W, H);
        region.addRect(W / 4, H / 5, W / 2 + 3, H - 7);
        for (int y = 0; y < 20; ++y) // rows of many runs
            for (int x = y % 5; x < W; x += 9)
                region.addSpan(y, x, x + 5);
        KeptRows kept;
        Picture withKept(W, H, rgb(1, 2, 3));
        Picture anew(W, H, rgb(1, 2, 3));
        for (double progress : {0.0, 0.31, 0.3101, 0.77, 1.0}) {
            SCOPED_TRACE(progress);
            const SourceWindow window = motionWindow(c.motion, 25, c.picture, progress);
            drawPictureWindow(picture, window, withKept, c.target, nullptr, &kept);
            drawPictureWindow(picture, window, anew, c.target);
            ASSERT_TRUE(withKept.samePixels(anew));
            if (progress == 0.77) {
                const SourceWindow moved{window.x + 0.5, window.y, window.width, window.height};
                drawPictureWindow(picture, moved, withKept, c.target, &region, &kept);
                drawPictureWindow(picture, moved, anew, c.target, &region);
                ASSERT_TRUE(withKept.samePixels(anew));
            }
        }
    }
}

} // namespace

namespace
{

// Drawn where a copy of the picture's image puts it, the drawing is there, pixel for pixel, the
// copy of the drawing in its image; and the copy's pixels that take no pixel of the picture's box
// are left alone. Copies that squeeze, move, and squeeze one way while stretching the other,
// reaching out of the frame; a box smaller than the image.
TEST(Motion, DrawingWhereACopyPutsItDrawsTheCopyOfTheDrawing)
{
    const Size size{160, 90};
    const Box target{20, 5, 140, 85};
    const Picture picture = photoLike(130, 70);
    const SourceWindow window = motionWindow(Motion::ZoomIn, 20, {130, 70}, 0.4);
    struct Case {
        Box s;
        Box d;
    };
    const Case cases[] = {
        {{0, 0, 160, 90}, {100, 0, 160, 90}},  // squeezed across
        {{0, 0, 160, 90}, {0, 50, 160, 90}},   // squeezed down
        {{0, 0, 160, 90}, {-70, 30, 90, 120}}, // moved, partly out
        {{10, 0, 150, 40}, {30, 20, 100, 80}}, // squeezed across, stretched down
        {{0, 0, 160, 90}, {40, 20, 120, 70}},  // squeezed both ways
    };
    Picture image(size.width, size.height, rgb(9, 9, 9));
    drawPictureWindow(picture, window, image, target);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.d.l) + "," + std::to_string(c.d.t));
        Picture copied(size.width, size.height, rgb(1, 2, 3));
        stretchCopy(image, c.s, copied, c.d);
        Picture drawn(size.width, size.height, rgb(1, 2, 3));
        drawPictureWindowCopied(picture, window, target, c.s, drawn, c.d);
        const Box part = copyDestinationOf(c.s, c.d, target, size);
        EXPECT_FALSE(part.isEmpty());
        for (int y = 0; y < size.height; ++y) {
            for (int x = 0; x < size.width; ++x) {
                const Pixel expected = part.contains(x, y) ? copied.pixel(x, y) : rgb(1, 2, 3);
                ASSERT_EQ(drawn.pixel(x, y), expected) << x << "," << y;
            }
        }
    }
}

} // namespace
