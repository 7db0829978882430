// One frame as a whole: p = 0 and p = 100 for every style, style 0, the frame callbacks and
// the inputs the renderer is forgiving about, and frames rendered on several threads at once.

#include "engine/transitionstyles.h"
#include "tests/picshow/renderer_fixture.h"

#include <condition_variable>
#include <gtest/gtest.h>
#include <iterator>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace gf
{
namespace
{

using test::compareAreas;
using test::render;

// For every style, at steps 1, 4 and 100 and on a landscape, a portrait and an odd square size,
// progress 0 must leave only old pixels and progress 100 must give exactly the new picture, with
// the changed rectangle covering the whole frame.
TEST(Frame, StartShowsOnlyTheOldImageEndOnlyTheNewOneForEveryStyle)
{
    const QSize sizes[] = {{40, 30}, {30, 40}, {13, 13}};
    for (const QSize& s : sizes) {
        for (int style = 0; style < kTransitionStyleCount; ++style) {
            for (int step : {1, 4, 100}) {
                const test::Rendered start = render(style, s.width(), s.height(), 0, step);
                EXPECT_EQ(compareAreas(start.frame, [](int, int) { return false; }), "")
                    << "style " << style << " at 0 on " << s.width() << "x" << s.height();
                const test::Rendered end = render(style, s.width(), s.height(), 100, step);
                EXPECT_EQ(compareAreas(end.frame, [](int, int) { return true; }), "")
                    << "style " << style << " at 100 on " << s.width() << "x" << s.height();
                // Comparing the end frame with a fresh newPicture also checks each pixel's
                // coordinates, so a new image that is shifted, scaled or mirrored at 100 fails
                // here even though compareAreas passed.
                EXPECT_EQ(end.frame, test::newPicture(s.width(), s.height()));
                EXPECT_EQ(end.changed, QRect(0, 0, s.width(), s.height()));
            }
        }
    }
}

TEST(Frame, EveryStyleBetweenShowsOnlyOldAndNewPixels)
{
    // In between, apart from the fade, every frame pixel is an old or a new one; odd and tiny
    // sizes included.
    const QSize sizes[] = {{64, 48}, {131, 67}, {67, 131}, {1, 1}, {3, 2}};
    for (const QSize& size : sizes) {
        for (int style = 0; style < kTransitionStyleCount; ++style) {
            // Style 118 is the fade, whose blended pixels are neither old nor new, so this check
            // would reject it.
            if (style == 118)
                continue;
            for (int p : {1, 25, 50, 75, 99}) {
                const test::Rendered r = render(style, size.width(), size.height(), p);
                for (int y = 0; y < size.height(); ++y)
                    for (int x = 0; x < size.width(); ++x)
                        ASSERT_TRUE(test::showsOld(r.frame, x, y) || test::showsNew(r.frame, x, y))
                            << "style " << style << " p " << p << " at " << x << "," << y << " on "
                            << size.width() << "x" << size.height();
            }
        }
    }
}

// Style 0 with no customDraw hook jumps straight to the new image for any progress above 0 and
// sets the cut flag, while progress 0 keeps the old image and leaves the flag false.
TEST(Swap, WithoutAHandlerCutsToTheNewImage)
{
    const test::Rendered r = render(0, 30, 20, 8);
    EXPECT_EQ(r.frame, test::newPicture(30, 20));
    EXPECT_TRUE(r.cut);
    const test::Rendered start = render(0, 30, 20, 0);
    EXPECT_FALSE(start.cut);
    EXPECT_EQ(start.frame, test::oldPicture(30, 20));
}

TEST(Swap, TheHandlerDrawsTheFrame)
{
    int calls = 0;
    QtFrameHooks hooks;
    // The handler receives the new image and a frame that still holds the old image, then fills
    // the frame red so the test can see what it drew.
    hooks.customDraw = [&](const QImage& newImage, QImage& frame) {
        ++calls;
        EXPECT_EQ(newImage, test::newPicture(30, 20));
        EXPECT_EQ(frame, test::oldPicture(30, 20)); // the frame holds the old image
        frame.fill(QColor(200, 0, 0));
    };
    const test::Rendered r = render(0, 30, 20, 40, 4, 1, &hooks);
    EXPECT_EQ(calls, 1);
    // When a handler draws the frame, the renderer does not report a cut to the new image.
    EXPECT_FALSE(r.cut);
    EXPECT_EQ(r.frame.pixelColor(5, 5), QColor(200, 0, 0));
    // At 100 the whole new image is drawn over what the handler drew.
    const test::Rendered end = render(0, 30, 20, 100, 4, 1, &hooks);
    // The handler runs again at 100, so calls reaches 2, yet the frame equals the new picture: the
    // full new image is drawn after the handler.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(end.frame, test::newPicture(30, 20));
}

TEST(Frame, CallbacksBeforeAndAfterTheStyle)
{
    std::vector<std::string> order;
    QtFrameHooks hooks;
    hooks.beforeNewFrame = [&](const QImage&, QImage& frame) {
        order.push_back("before");
        EXPECT_EQ(frame, test::oldPicture(20, 10));
    };
    hooks.afterNewFrame = [&](const QImage&, QImage& frame) {
        order.push_back("after");
        // At 50 on a 20-wide frame, style 5 has drawn the new image into columns 0 to 9 and left
        // column 10 old.
        EXPECT_TRUE(test::showsNew(frame, 0, 0)); // style 5 at 50 has drawn cols [0, 10)
        EXPECT_TRUE(test::showsOld(frame, 10, 0));
    };
    hooks.customDraw = [&](const QImage&, QImage&) { order.push_back("custom"); };
    render(5, 20, 10, 50, 4, 1, &hooks);
    // "custom" is absent, so customDraw is not called for style 5; the before hook runs on the old
    // frame before the style draws, and the after hook runs once style 5 has drawn.
    EXPECT_EQ(order, (std::vector<std::string>{"before", "after"}));
}

TEST(Frame, WhatTheBeforeCallbackDrawsStaysWhereTheStyleDoesNotDraw)
{
    const QColor painted(0, 0, 77); // neither an old nor a new pixel
    QtFrameHooks hooks;
    // The fill uses blue 77, which is neither 255 nor the old colour, so no old pixel should
    // survive: each pixel is either drawn by the style or still painted.
    hooks.beforeNewFrame = [&](const QImage&, QImage& frame) { frame.fill(painted); };
    for (int style : {5, 14, 60, 84, 119, 0}) {
        const test::Rendered r = render(style, 40, 30, 50, 4, 1, &hooks);
        int newPixels = 0, paintedPixels = 0;
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 40; ++x) {
                if (test::showsNew(r.frame, x, y))
                    ++newPixels;
                else if (r.frame.pixelColor(x, y) == painted)
                    ++paintedPixels;
                else
                    ADD_FAILURE() << "style " << style << " at " << x << "," << y;
            }
        }
        EXPECT_GT(newPixels, 0) << "style " << style;
        // Without a customDraw hook, style 0 at 50 cuts to the whole new image, so no painted
        // pixel is left to count.
        if (style != 0) {
            EXPECT_GT(paintedPixels, 0) << "style " << style;
        }
    }
    // The fade mixes the painted frame with the new image.
    const test::Rendered faded = render(118, 4, 1, 50, 4, 1, &hooks);
    // The blue byte of pixel 0 blends painted 77 with new 255 at p 50, giving 166; blending with
    // the old image would give 142 instead.
    EXPECT_EQ(test::rowByte(faded.frame, 0, 2), (77 + 255) / 2);
}

TEST(Frame, ForgivingInputs)
{
    // The old image is given as RGB888, yet the results still compare equal to the RGB32 pictures.
    const QImage oldImage = test::oldPicture(20, 10).convertToFormat(QImage::Format_RGB888);
    const QImage newImage = test::newPicture(20, 10);
    QImage frame; // wrong size: replaced
    QtFrameInput in;
    in.oldImage = &oldImage;
    in.newImage = &newImage;
    in.style = 5;
    in.progress = 150; // taken as 100
    // Progress 150 is clamped to 100, so the whole frame is reported as changed.
    EXPECT_EQ(renderTransitionFrame(frame, in), QRect(0, 0, 20, 10));
    EXPECT_EQ(frame, newImage);
    in.progress = -3; // taken as 0
    renderTransitionFrame(frame, in);
    EXPECT_EQ(frame, test::oldPicture(20, 10));
    // Style 300 is out of range and is drawn as style 0, which cuts to the new image at 50 because
    // no hooks are set.
    in.style = 300; // drawn as style 0
    in.progress = 50;
    renderTransitionFrame(frame, in);
    EXPECT_EQ(frame, newImage);
    in.newImage = nullptr;
    // With no new image, nothing is drawn and an empty rectangle is returned.
    EXPECT_EQ(renderTransitionFrame(frame, in), QRect());
}

// Each random style is first rendered once with seed 7. Four threads then render all of them with
// no source at progress 5 to 95, check each frame, and render again with seed 7, which must match
// the frames rendered beforehand.
TEST(Frame, RandomStylesRenderOnSeveralThreadsAtOnce)
{
    // The styles that draw random numbers: shreds across and down, speckles from the left and
    // from the bottom, random squares.
    const int randomStyles[] = {65, 76, 124, 125, 127};
    const int W = 60;
    const int H = 40;
    std::vector<QImage> seeded;
    for (int style : randomStyles)
        seeded.push_back(render(style, W, H, 50, 4, 7).frame);

    // Every pixel shows the old image or the new image's own pixel.
    auto wellFormed = [&](const QImage& frame) {
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                // This check is stricter than showsNew: a new pixel must come from its own
                // position. Both W and H are below 256, so sourceOf reads the coordinates without
                // wrapping.
                if (!test::showsOld(frame, x, y) &&
                    !(test::showsNew(frame, x, y) && test::sourceOf(frame, x, y) == QPoint(x, y)))
                    return false;
            }
        }
        return true;
    };

    constexpr int kThreads = 4;
    struct Outcome {
        RandomSource* own = nullptr;
        int badFrames = 0;
        int changedSeededFrames = 0;
    };
    Outcome outcomes[kThreads];
    // All threads are alive together, so each one's own source is told from the others'.
    std::mutex mutex;
    std::condition_variable allStarted;
    int started = 0;
    std::vector<std::thread> threads;
    for (Outcome& outcome : outcomes) {
        threads.emplace_back([&] {
            {
                // A simple barrier. Each thread counts itself in, wakes the others to recheck the
                // count, and waits until all four have arrived. The predicate also covers spurious
                // wakeups.
                std::unique_lock<std::mutex> lock(mutex);
                ++started;
                allStarted.notify_all();
                allStarted.wait(lock, [&] { return started == kThreads; });
            }
            outcome.own = &threadRandom();
            const QImage oldImage = test::oldPicture(W, H);
            const QImage newImage = test::newPicture(W, H);
            QImage frame;
            for (std::size_t i = 0; i < std::size(randomStyles); ++i) {
                for (int p = 5; p < 100; p += 5) {
                    QtFrameInput in;
                    in.oldImage = &oldImage;
                    in.newImage = &newImage;
                    in.style = randomStyles[i];
                    in.progress = p;
                    // The frame starts empty and the renderer sizes it to the images.
                    renderTransitionFrame(frame, in); // no source: the thread's own
                    if (!wellFormed(frame))
                        ++outcome.badFrames;
                }
                if (render(randomStyles[i], W, H, 50, 4, 7).frame != seeded[i])
                    ++outcome.changedSeededFrames;
            }
        });
    }
    for (std::thread& t : threads)
        t.join();

    // The set starts with the main thread's source, so four distinct thread sources make five
    // entries.
    std::set<RandomSource*> sources{&threadRandom()};
    for (const Outcome& outcome : outcomes) {
        EXPECT_EQ(outcome.badFrames, 0);
        EXPECT_EQ(outcome.changedSeededFrames, 0);
        sources.insert(outcome.own);
    }
    EXPECT_EQ(sources.size(), std::size_t(kThreads + 1));
    // Repeated calls on one thread return the same source.
    EXPECT_EQ(&threadRandom(), &threadRandom());
}

} // namespace
} // namespace gf
