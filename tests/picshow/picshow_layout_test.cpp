#include "picshow/picturelayout.h"

#include <gtest/gtest.h>

using namespace gf;

TEST(PictureLayout, FitKeepsProportionsAndCentres)
{
    struct Case {
        QSize picture;
        QRect client;
        QRect expected;
    } cases[] = {
        // Same proportions: fills the client area exactly, enlarged or reduced.
        {{32, 24}, {0, 0, 64, 48}, {0, 0, 64, 48}},
        {{640, 480}, {0, 0, 64, 48}, {0, 0, 64, 48}},
        // Wider than the client: full width, centred vertically.
        {{40, 10}, {0, 0, 64, 48}, {0, 16, 64, 16}},
        // Taller: full height, centred horizontally.
        {{32, 32}, {0, 0, 64, 48}, {8, 0, 48, 48}},
        {{10, 100}, {0, 0, 64, 48}, {29, 0, 5, 48}},
        // Halves round away from zero: 3 x 10 / 4 = 7.5 -> 8 high, 3 x 10 / 4 = 7.5 -> 8 wide.
        {{4, 3}, {0, 0, 10, 20}, {0, 6, 10, 8}},
        {{3, 4}, {0, 0, 20, 10}, {6, 0, 8, 10}},
        // 64 / 3 = 21.33 -> 21; (48 - 21) div 2 = 13.
        {{3, 1}, {0, 0, 64, 48}, {0, 13, 64, 21}},
        // The client's own offset is kept.
        {{32, 32}, {5, 7, 64, 48}, {13, 7, 48, 48}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.picture.width() << "x" << c.picture.height() << " in "
                                        << c.client.width() << "x" << c.client.height());
        EXPECT_EQ(fitRect(c.picture, c.client), c.expected);
    }
}

TEST(PictureLayout, CentreStretchAndStretchFine)
{
    struct Case {
        QSize picture;
        bool center, stretch, stretchFine;
        QRect expected;
    } cases[] = {
        // Own size: centred, or at the top-left corner.
        {{32, 24}, true, false, false, {16, 12, 32, 24}},
        {{32, 24}, false, false, false, {0, 0, 32, 24}},
        {{33, 25}, true, false, false, {15, 11, 33, 25}},
        // Larger than the client: centred with negative offsets, truncated toward zero.
        {{100, 100}, true, false, false, {-18, -26, 100, 100}},
        {{101, 51}, true, false, false, {-18, -1, 101, 51}},
        {{100, 100}, false, false, false, {0, 0, 100, 100}},
        // StretchFine without Stretch changes nothing.
        {{32, 32}, true, false, true, {16, 8, 32, 32}},
        // Stretch alone fills the client area whatever the proportions.
        {{32, 32}, true, true, false, {0, 0, 64, 48}},
        {{100, 10}, false, true, false, {0, 0, 64, 48}},
        // Stretch with StretchFine fits.
        {{32, 32}, true, true, true, {8, 0, 48, 48}},
        {{32, 32}, false, true, true, {8, 0, 48, 48}},
        {{200, 100}, true, true, true, {0, 8, 64, 32}},
        {{16, 12}, true, true, true, {0, 0, 64, 48}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.picture.width() << "x" << c.picture.height() << " center " << c.center
                     << " stretch " << c.stretch << " fine " << c.stretchFine);
        EXPECT_EQ(pictureTargetRect(c.picture, QSize(64, 48), c.center, c.stretch, c.stretchFine),
                  c.expected);
    }
}

TEST(PictureLayout, CaptionOrigin)
{
    // Image 200 x 100, text 50 pixels wide, font of 12 points: bottom row y = 100 - 12 - 16.
    struct Case {
        int position;
        QPoint expected;
    } cases[] = {
        {0, {8, 8}},    {1, {75, 8}},   {2, {142, 8}}, {3, {8, 72}},  {4, {75, 72}},
        {5, {142, 72}}, {6, {-3, 140}}, {7, {10, 72}}, {-1, {10, 8}}, {42, {10, 72}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(captionOrigin(CaptionPlacement{c.position, -3, 140}, QSize(200, 100), 50, 12),
                  c.expected);
    }
    // A caption wider than the image, bottom centre: x goes negative.
    EXPECT_EQ(captionOrigin(CaptionPlacement{4, 0, 0}, QSize(64, 48), 101, 10), QPoint(-18, 22));
}

TEST(PictureLayout, StepAndProgress)
{
    struct StepCase {
        int given, stored;
    } steps[] = {{0, 1}, {-5, 1}, {1, 1}, {4, 4}, {100, 100}, {101, 100}, {65535, 100}};
    for (const StepCase& c : steps)
        EXPECT_EQ(boundedStep(c.given), c.stored) << c.given;

    struct ProgressCase {
        int progress, step;
        bool reverse;
        int next;
    } next[] = {
        {0, 4, false, 4},   {96, 4, false, 100}, {98, 4, false, 100}, {0, 100, false, 100},
        {100, 4, true, 96}, {3, 4, true, 0},     {4, 4, true, 0},     {100, 100, true, 0},
    };
    for (const ProgressCase& c : next)
        EXPECT_EQ(nextProgress(c.progress, c.step, c.reverse), c.next)
            << c.progress << " step " << c.step << " reverse " << c.reverse;
    EXPECT_EQ(endProgress(false), 100);
    EXPECT_EQ(endProgress(true), 0);
}
