// A transition frame drawn over the frame before (only where the new image's area changed), or
// in two bands of rows at once, is the frame drawn whole in one; the box it returns holds every
// pixel that changed.

#include "engine/randomsource.h"
#include "engine/transitionrenderer.h"
#include "engine/transitionstyles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace gf
{
namespace
{

// Every pixel its own value, different in the two pictures.
Picture pattern(int w, int h, int seed)
{
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.setPixel(x, y, rgb(x * 3 + seed, y * 5 + seed * 7, (x ^ y) + seed * 13));
    return p;
}

constexpr int kW = 67;
constexpr int kH = 45;

TEST(TransitionDifference, EveryStyleDrawnOverTheFrameBeforeAndInBandsIsTheFrameDrawnWhole)
{
    const Picture oldImage = pattern(kW, kH, 1);
    const Picture newImage = pattern(kW, kH, 2);
    int fromShownFrames = 0;
    for (int style = 0; style < kTransitionStyleCount; ++style) {
        RandomSource randomWhole(11);
        RandomSource randomOver(11);
        Picture over = oldImage.copy();
        RevealedArea shown;
        shown.known = true;
        shown.area.reset(kW, kH);
        shown.boxesKnown = true;
        RevealedArea built;
        Box previousBox; // what the frame before changed from the old image
        for (int p : {3, 4, 17, 18, 50, 33, 51, 90, 99, 100}) {
            FrameInput in;
            in.oldImage = &oldImage;
            in.newImage = &newImage;
            in.style = style;
            in.progress = p;
            Picture whole;
            in.random = &randomWhole;
            in.twoBandsFromPixels = 1LL << 40; // never in bands
            renderTransitionFrame(whole, in);
            in.twoBandsFromPixels = 0; // always

            const Picture before = over.copy();
            bool fromShown = false;
            in.random = &randomOver;
            in.shown = &shown;
            in.revealed = &built;
            in.drewFromShown = &fromShown;
            const Box box = renderTransitionFrame(over, in);
            ASSERT_TRUE(over.samePixels(whole)) << "style " << style << " at p " << p;
            // Drawn from the frame before, the box is what changed since; otherwise what differs
            // from the old image, and what the frame before changed may have been put back.
            fromShownFrames += fromShown;
            const Box changed = fromShown ? box : box.united(previousBox);
            for (int y = 0; y < kH; ++y) {
                for (int x = 0; x < kW; ++x) {
                    ASSERT_TRUE(over.pixel(x, y) == before.pixel(x, y) || changed.contains(x, y))
                        << "style " << style << " at p " << p << ", pixel " << x << "," << y
                        << " changed outside the box";
                }
            }
            if (built.known || built.boxesKnown || built.spansKnown) {
                std::swap(shown, built);
            } else {
                shown.known = false;
                shown.boxesKnown = false;
                shown.spansKnown = false;
            }
            previousBox = box;
        }
    }
    // The wipes and clip shapes drew over the frame before.
    EXPECT_GT(fromShownFrames, 100 * 5);
}

TEST(TransitionDifference, AWipeRepaintsOnlyTheBandItMoved)
{
    const Picture oldImage = pattern(kW, kH, 1);
    const Picture newImage = pattern(kW, kH, 2);
    Picture frame = oldImage.copy();
    RevealedArea shown;
    RevealedArea built;
    FrameInput in;
    in.oldImage = &oldImage;
    in.newImage = &newImage;
    in.style = 5; // reveal from left: the new image grows in from the left edge
    in.shown = &shown;
    in.revealed = &built;
    bool fromShown = false;
    in.drewFromShown = &fromShown;

    in.progress = 40;
    renderTransitionFrame(frame, in); // nothing known yet: drawn whole
    EXPECT_FALSE(fromShown);
    ASSERT_TRUE(built.known);
    std::swap(shown, built);

    in.progress = 50;
    const Box box = renderTransitionFrame(frame, in);
    EXPECT_TRUE(fromShown);
    EXPECT_EQ(box.t, 0);
    EXPECT_EQ(box.b, kH);
    EXPECT_LT(box.width(), kW / 5) << box.l << ".." << box.r;

    // The same progress again changes nothing.
    std::swap(shown, built);
    EXPECT_TRUE(renderTransitionFrame(frame, in).isEmpty());
}

} // namespace
} // namespace gf

namespace gf
{
namespace
{

// A large frame's pixel styles are drawn in two bands of rows at once; every pixel, either
// side of where the bands meet, is the one the style's formula gives.
TEST(PixelStylesInBands, EveryPixelOfALargeFrameIsTheFormulasOwn)
{
    const int W = 1100, H = 1000;
    Picture oldImage(W, H, rgb(7, 7, 7));
    Picture newImage(W, H);
    // Each pixel of the new image names its place.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            newImage.setPixel(x, y, rgb(x & 255, y & 255, 1 + (x >> 8) + ((y >> 8) << 4)));
    struct Case {
        int style, cx, cy, p;
    };
    const Case cases[] = {{119, -1, -1, 60}, {122, W, H, 95}, {120, -1, H, 30}};
    for (const Case& c : cases) {
        FrameInput in;
        in.oldImage = &oldImage;
        in.newImage = &newImage;
        in.style = c.style;
        in.progress = c.p;
        in.twoBandsFromPixels = 0; // always in bands
        Picture frame;
        renderTransitionFrame(frame, in);
        const double theta = (100 - c.p) * M_PI / 200.0;
        for (int i = 0; i < H; ++i) {
            for (int f = 0; f < W; ++f) {
                const int dx = f - c.cx, dy = i - c.cy;
                const int sx =
                    c.cx + int(std::nearbyint(dx * std::cos(theta) - dy * std::sin(theta)));
                const int sy =
                    c.cy + int(std::nearbyint(dx * std::sin(theta) + dy * std::cos(theta)));
                const bool inside = sx >= 0 && sx < W && sy >= 0 && sy < H;
                ASSERT_EQ(frame.pixel(f, i), inside ? newImage.pixel(sx, sy) : oldImage.pixel(f, i))
                    << "style " << c.style << " p " << c.p << " at " << f << "," << i;
            }
        }
    }

    FrameInput in;
    in.oldImage = &oldImage;
    in.newImage = &newImage;
    in.style = 118; // the fade
    in.progress = 30;
    in.twoBandsFromPixels = 0;
    Picture frame;
    renderTransitionFrame(frame, in);
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            const Pixel o = oldImage.pixel(x, y), n = newImage.pixel(x, y);
            const Pixel want = rgb((redOf(o) * 70 + redOf(n) * 30) / 100,
                                   (greenOf(o) * 70 + greenOf(n) * 30) / 100,
                                   (blueOf(o) * 70 + blueOf(n) * 30) / 100);
            ASSERT_EQ(frame.pixel(x, y), want) << "fade at " << x << "," << y;
        }
    }
}

} // namespace
} // namespace gf
