// Frames that show the new image unmoved over the old one, and what a screen repaints between
// two of them.

#include "engine/revealchange.h"
#include "tests/picshow/renderer_fixture.h"

#include <gtest/gtest.h>

namespace gf
{
namespace
{

using test::newPicture;
using test::oldPicture;
using test::showsNew;
using test::showsOld;

struct Revealed {
    QImage frame;
    RevealedArea area;
};

Revealed renderRevealed(int style, int p, int w = 64, int h = 48, QtFrameHooks* hooks = nullptr)
{
    const QImage oldImage = oldPicture(w, h);
    const QImage newImage = newPicture(w, h);
    RandomSource random(7);
    Revealed r;
    QtFrameInput in;
    in.oldImage = &oldImage;
    in.newImage = &newImage;
    in.style = style;
    in.progress = p;
    in.random = &random;
    in.hooks = hooks;
    in.revealed = &r.area;
    renderTransitionFrame(r.frame, in);
    return r;
}

TEST(RevealedArea, IsExactlyWhereEveryStyleShowsTheNewImage)
{
    int known = 0;
    for (int style = 0; style < 128; ++style) {
        for (int p : {0, 13, 50, 87, 100}) {
            const Revealed r = renderRevealed(style, p);
            if (!r.area.known)
                continue;
            ++known;
            ASSERT_EQ(r.area.area.width(), 64);
            ASSERT_EQ(r.area.area.height(), 48);
            for (int y = 0; y < 48; ++y)
                for (int x = 0; x < 64; ++x) {
                    // A new pixel must be the new image's own pixel at that place.
                    const bool inside = r.area.area.contains(x, y);
                    const QPoint px = test::sourceOf(r.frame, x, y);
                    ASSERT_TRUE(inside ? showsNew(r.frame, x, y) && px.x() == x && px.y() == y
                                       : showsOld(r.frame, x, y))
                        << "style " << style << " at p " << p << ", pixel " << x << "," << y;
                }
        }
    }
    // The start and end frames of all 128 styles, and the wipes and clip shapes in between.
    EXPECT_GT(known, 2 * 128 + 100);
}

TEST(RevealedArea, KnownOnlyWhereTheNewImageStaysInPlace)
{
    struct Case {
        int style;
        bool known;
    };
    // 5 reveals from the left and 60 is a bars shape; 3 slides the image in, 1 stretches it,
    // 14 unrolls a mirrored strip, 118 fades.
    const Case cases[] = {{5, true},  {22, true},  {60, true},  {3, false},
                          {1, false}, {14, false}, {118, false}};
    for (const Case& c : cases)
        EXPECT_EQ(renderRevealed(c.style, 40).area.known, c.known) << "style " << c.style;

    // A hook may draw anywhere, so nothing is known of a hooked frame.
    QtFrameHooks hooks;
    hooks.afterNewFrame = [](const QImage&, QImage& frame) { frame.setPixel(0, 0, 0); };
    EXPECT_FALSE(renderRevealed(5, 40, 64, 48, &hooks).area.known);
}

ClipRegion regionOf(int w, int h, std::initializer_list<QRect> rects)
{
    ClipRegion region;
    region.reset(w, h);
    for (const QRect& r : rects)
        region.addRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
    return region;
}

TEST(RevealChange, RepaintsOnlyWhereTwoRevealsDiffer)
{
    struct Case {
        const char* what;
        std::initializer_list<QRect> before;
        std::initializer_list<QRect> after;
        std::vector<QRect> repaint;
    };
    const Case cases[] = {
        {"a wipe from the left moves on by a strip",
         {QRect(0, 0, 40, 100)},
         {QRect(0, 0, 70, 100)},
         {QRect(40, 0, 30, 100)}},
        {"across a 64-pixel word boundary",
         {QRect(0, 0, 63, 10)},
         {QRect(0, 0, 130, 10)},
         {QRect(63, 0, 67, 10)}},
        {"a wipe from the top",
         {QRect(0, 0, 200, 20)},
         {QRect(0, 0, 200, 35)},
         {QRect(0, 20, 200, 15)}},
        {"nothing changed", {QRect(5, 5, 50, 50)}, {QRect(5, 5, 50, 50)}, {}},
        {"bars from both sides: one band each",
         {QRect(150, 0, 50, 10), QRect(0, 10, 50, 10)},
         {QRect(120, 0, 80, 10), QRect(0, 10, 80, 10)},
         {QRect(120, 0, 30, 10), QRect(50, 10, 30, 10)}},
        {"a shrinking area is repainted too",
         {QRect(0, 0, 100, 100)},
         {QRect(0, 0, 90, 100)},
         {QRect(90, 0, 10, 100)}},
        {"from nothing to the last pixel column", {}, {QRect(199, 0, 1, 1)}, {QRect(199, 0, 1, 1)}},
    };
    for (const Case& c : cases) {
        const QRegion got =
            toQRegion(revealChange(regionOf(200, 100, c.before), regionOf(200, 100, c.after)));
        QRegion want;
        for (const QRect& r : c.repaint)
            want += r;
        EXPECT_EQ(got, want) << c.what;
    }
}

TEST(RevealChange, ManyBandsAreMergedButStillCoverEveryChange)
{
    // Every other row changes: 50 bands, asked for at most 8 rectangles.
    ClipRegion before = regionOf(100, 100, {});
    ClipRegion after = before;
    for (int row = 0; row < 100; row += 2)
        after.addSpan(row, row, row + 3);
    const QRegion got = toQRegion(revealChange(before, after, 8));
    EXPECT_LE(got.rectCount(), 8);
    for (int row = 0; row < 100; row += 2)
        for (int x = row; x < row + 3 && x < 100; ++x)
            EXPECT_TRUE(got.contains(QPoint(x, row))) << x << "," << row;

    // Regions of different sizes cannot be compared: everything is repainted.
    ClipRegion small = regionOf(10, 10, {});
    EXPECT_EQ(toQRegion(revealChange(small, before)), QRegion(0, 0, 100, 100));
}

} // namespace
} // namespace gf
