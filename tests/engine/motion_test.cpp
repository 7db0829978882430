#include "engine/motion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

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

} // namespace
