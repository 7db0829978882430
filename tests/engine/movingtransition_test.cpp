#include "engine/movingscene.h"
#include "engine/randomsource.h"
#include "engine/schedule.h"
#include "engine/transitioninprogress.h"
#include "engine/transitionrenderer.h"
#include "engine/transitionstyles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace gf
{

namespace
{

// A picture with a different value in every pixel, so that a pixel taken from the wrong place
// or the wrong moment shows.
Picture patterned(int w, int h, std::uint32_t seed)
{
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            seed = seed * 1103515245u + 12345u;
            p.setPixel(x, y, rgb(x * 5 % 256, y * 3 % 256, int(seed >> 24)));
        }
    return p;
}

MovingScene movingScene(Motion motion, Size picture, Box target, std::uint32_t seed)
{
    MovingScene scene;
    scene.picture = patterned(picture.width, picture.height, seed);
    scene.target = target;
    scene.motion = motion;
    scene.amount = 20;
    return scene;
}

// A transition between two moving scenes draws each picture only where its frame shows it;
// every frame is still, pixel for pixel, the frame of the two pictures drawn whole at that
// moment and put together by the style. Every style, at moments through the transition: the
// scene going out reaching past the screen's edges, the one coming in not filling it; two
// scenes that each fill the screen, drawn straight into the frame wherever it shows them; two
// that each leave a few rows to their images, at the top and at the bottom; and
// two scenes in one box over the background, whose frames leave the background around the box
// as the first drew it. Halfway, the frame is handed over holding something else.
TEST(MovingTransition, EveryFrameIsTheSameAsFromBothPicturesDrawnWhole)
{
    const int W = 157;
    const int H = 93;
    const Picture background(W, H, rgb(20, 30, 40));
    struct Case {
        MovingScene leaving;
        MovingScene incoming;
        Picture onScreen;
        Picture newImage;
    };
    auto overBackground = [&](const MovingScene& scene) {
        Picture image = background.copy();
        scene.draw(image, background, 0);
        return image;
    };
    const Box oneBox{24, 0, W - 24, H};
    const MovingScene inBoxLeaving = movingScene(Motion::PanUp, {100, 110}, oneBox, 5);
    const MovingScene inBoxIncoming = movingScene(Motion::ZoomOut, {130, 90}, oneBox, 6);
    const Case cases[] = {
        {movingScene(Motion::PanLeft, {180, 100}, Box{-5, 3, W + 4, H - 2}, 1),
         movingScene(Motion::ZoomIn, {120, 90}, Box{10, 0, W - 10, H}, 2), patterned(W, H, 3),
         patterned(W, H, 4)},
        {movingScene(Motion::ZoomOut, {140, 80}, Box{-3, -2, W + 5, H + 1}, 7),
         movingScene(Motion::PanUp, {150, 120}, Box{0, 0, W, H}, 8), patterned(W, H, 9),
         patterned(W, H, 10)},
        {movingScene(Motion::PanRight, {170, 90}, Box{0, 4, W, H}, 11),
         movingScene(Motion::ZoomIn, {160, 100}, Box{0, 0, W, H - 6}, 12), patterned(W, H, 13),
         patterned(W, H, 14)},
        {inBoxLeaving, inBoxIncoming, overBackground(inBoxLeaving), overBackground(inBoxIncoming)},
    };
    const double lengthMs = 1000;
    const double moments[] = {0, 130, 370, 500, 820, 1000};

    for (const Case& c : cases) {
        for (int style = 0; style < kTransitionStyleCount; ++style) {
            SCOPED_TRACE("style " + std::to_string(style) + " into box " +
                         std::to_string(c.incoming.target.l));
            Picture screen = c.onScreen.copy();
            Picture shown = c.newImage.copy();
            TransitionInProgress transition;
            transition.setStyle(style);
            transition.takeLeaving(std::make_unique<MovingScene>(c.leaving), 0, lengthMs);
            transition.begin(screen, background, shown, Picture(), 0, lengthMs, 4);
            MovingScene incoming = c.incoming;
            incoming.fromMs = 0;
            incoming.endMs = 3 * lengthMs;
            RandomSource random(7);

            Picture oldRef = c.onScreen.copy();
            Picture newRef = c.newImage.copy();
            Picture frameRef = c.onScreen.copy();
            MovingScene leavingRef = c.leaving;
            leavingRef.runUntil(0, lengthMs);
            RandomSource randomRef(7);

            for (double now : moments) {
                if (now == 500) {
                    // The frame is handed over anew, holding something else.
                    screen.fill(rgb(255, 0, 255));
                    transition.forgetTheFrame();
                }
                const TransitionInProgress::Frame frame =
                    transition.draw(screen, background, &incoming, random, now);

                leavingRef.draw(oldRef, background, leavingRef.progressAt(now));
                incoming.draw(newRef, background, incoming.progressAt(now));
                bool cut = false;
                FrameInput input;
                input.oldImage = &oldRef;
                input.newImage = &newRef;
                input.style = style;
                input.progress =
                    style == 0 ? 100
                               : transitionProgress(std::int64_t(now), std::int64_t(lengthMs));
                input.step = 4;
                input.random = &randomRef;
                input.cutToNewImage = &cut;
                renderTransitionFrame(frameRef, input);

                ASSERT_TRUE(screen.samePixels(frameRef)) << "at " << now << " ms";
                if (frame.done)
                    break;
            }
        }
    }
}

// A fade of a frame large enough to be drawn on two threads, between a picture that travels
// up (its rows filtered across kept from frame to frame) and one that zooms: every frame is,
// pixel for pixel, the frame of the two pictures drawn whole.
TEST(MovingTransition, ALargeFadeOnTwoThreadsIsTheSameAsFromBothPicturesDrawnWhole)
{
    const int W = 2048;
    const int H = 1536;
    const Picture background(W, H, rgb(20, 30, 40));
    const MovingScene leaving = movingScene(Motion::PanUp, {700, 1300}, Box{-7, 5, W + 9, H}, 8);
    MovingScene incoming = movingScene(Motion::ZoomIn, {900, 650}, Box{30, 0, W - 30, H - 3}, 9);
    const int fade = 118;
    const double lengthMs = 1000;
    Picture screen = patterned(W, H, 10);
    Picture shown = patterned(W, H, 11);
    TransitionInProgress transition;
    transition.setStyle(fade);
    transition.takeLeaving(std::make_unique<MovingScene>(leaving), 0, lengthMs);
    transition.begin(screen, background, shown, Picture(), 0, lengthMs, 4);
    incoming.fromMs = 0;
    incoming.endMs = 3 * lengthMs;
    RandomSource random(7);

    Picture oldRef = patterned(W, H, 10);
    Picture newRef = patterned(W, H, 11);
    Picture frameRef = oldRef.copy();
    MovingScene leavingRef = leaving;
    leavingRef.runUntil(0, lengthMs);
    for (double now : {130.0, 370.0, 820.0}) {
        transition.draw(screen, background, &incoming, random, now);
        leavingRef.draw(oldRef, background, leavingRef.progressAt(now));
        incoming.draw(newRef, background, incoming.progressAt(now));
        FrameInput input;
        input.oldImage = &oldRef;
        input.newImage = &newRef;
        input.style = fade;
        input.progress = transitionProgress(std::int64_t(now), std::int64_t(lengthMs));
        renderTransitionFrame(frameRef, input);
        ASSERT_TRUE(screen.samePixels(frameRef)) << "at " << now << " ms";
    }
}

} // namespace

} // namespace gf
