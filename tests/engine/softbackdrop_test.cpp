#include "engine/readyscene.h"
#include "engine/show.h"
#include "engine/showsystem.h"
#include "engine/softbackdrop.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace gf;

namespace
{

// A portrait picture, red above and blue below.
Picture portrait()
{
    Picture p(40, 80);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 40; ++x)
            p.setPixel(x, y, y < 40 ? rgb(200, 0, 0) : rgb(0, 0, 200));
    return p;
}

class PortraitPictures : public ShowPictures
{
public:
    Picture scenePicture(int, Size) override { return portrait(); }
    Picture splashPicture(Size) override { return Picture(); }
    Picture backgroundPicture(Size) override { return Picture(); }
};

// Draws each letter as a grid of dots, one pixel in four, so a caption's box shows both its
// letters and what lies under them.
class DottedGlyphs : public GlyphSource
{
public:
    TextExtent measure(const std::string& text, const CaptionFont&) override
    {
        return TextExtent{int(text.size()) * 6, 10};
    }
    void draw(Picture& target, Point origin, const std::string& text, const CaptionFont&,
              Pixel colour) override
    {
        for (int y = origin.y; y < origin.y + 10; y += 2)
            for (int x = origin.x; x < origin.x + int(text.size()) * 6; x += 2)
                if (x >= 0 && y >= 0 && x < target.width() && y < target.height())
                    target.setPixel(x, y, colour);
    }
};

const Size kScreen{160, 90};
const Pixel kBlack = rgb(0, 0, 0);

ReadyScene ready(EngineScene scene)
{
    PortraitPictures pictures;
    DottedGlyphs glyphs;
    const Picture background(kScreen.width, kScreen.height, kBlack);
    const std::vector<EngineScene> scenes{scene};
    return makeSceneReady(SceneSources{scenes, pictures, glyphs, background}, 0, false);
}

EngineScene fittedScene(bool backdrop)
{
    EngineScene s;
    s.size = 3;
    s.backdrop = backdrop;
    return s;
}

// The portrait picture fitted into 160 x 90 stands at columns 57..102; the rest is the bars.
TEST(SoftBackdrop, FillsTheBarsBesideAPortraitPictureWithItsOwnColoursDarkened)
{
    const ReadyScene plain = ready(fittedScene(false));
    const ReadyScene soft = ready(fittedScene(true));
    ASSERT_TRUE(plain.shows());
    ASSERT_TRUE(soft.shows());
    EXPECT_EQ(plain.image.pixel(5, 10), kBlack);
    for (int y = 0; y < kScreen.height; ++y) {
        for (int x : {0, 20, 50, 110, 140, 159}) {
            const Pixel p = soft.image.pixel(x, y);
            EXPECT_NE(p, kBlack) << x << "," << y;
            EXPECT_EQ(greenOf(p), 0);
            // A little darker than the picture's brightest.
            EXPECT_LE(std::max(redOf(p), blueOf(p)), 160) << x << "," << y;
        }
    }
    // Red above, blue below, as in the picture.
    EXPECT_GT(redOf(soft.image.pixel(10, 2)), blueOf(soft.image.pixel(10, 2)));
    EXPECT_GT(blueOf(soft.image.pixel(10, 87)), redOf(soft.image.pixel(10, 87)));
    // The picture itself is drawn as without the backdrop.
    for (int y = 0; y < kScreen.height; ++y)
        for (int x = 60; x < 100; ++x)
            ASSERT_EQ(soft.image.pixel(x, y), plain.image.pixel(x, y)) << x << "," << y;
}

TEST(SoftBackdrop, OnlyAPictureThatKeepsItsRatioGetsOne)
{
    EngineScene stretched = fittedScene(true);
    stretched.size = 2; // fills the screen, whatever its shape
    EngineScene stretchedPlain = stretched;
    stretchedPlain.backdrop = false;
    EXPECT_TRUE(ready(stretched).image.samePixels(ready(stretchedPlain).image));
    EngineScene ownSize = fittedScene(true);
    ownSize.size = 1; // centred at its own size
    EXPECT_EQ(ready(ownSize).image.pixel(5, 10), kBlack);
    EXPECT_TRUE(softBackdrop(portrait(), Size{0, 0}).isNull());
}

// A moving picture draws its caption again at every moment over what was under it: the soft
// copy, not the show's background.
TEST(SoftBackdrop, AMovingCaptionedSceneRedrawsItsCaptionOverItsBackdrop)
{
    EngineScene scene = fittedScene(true);
    scene.motion = 1; // zoom in
    scene.showCaption = true;
    scene.caption = "Harbour";
    scene.captionPosition = 0; // top left, over the bar
    scene.captionShadow = false;
    scene.fontColor = 0xffffff;
    const ReadyScene soft = ready(scene);
    ASSERT_TRUE(soft.shows());
    ASSERT_TRUE(soft.moving);
    const Picture first = soft.image.copy();
    Picture image = soft.image.copy();
    const Picture black(kScreen.width, kScreen.height, kBlack);
    soft.moving->draw(image, black, 0.5);
    // The caption is in the bar, its letters white dots with the backdrop between them.
    ASSERT_FALSE(soft.moving->caption.isEmpty());
    const Box box = soft.moving->caption.box;
    EXPECT_LE(box.r, 57);
    int between = 0;
    for (int y = box.t; y < box.b; ++y)
        for (int x = box.l; x < box.r; ++x) {
            ASSERT_EQ(image.pixel(x, y), first.pixel(x, y)) << x << "," << y;
            between += first.pixel(x, y) != rgb(255, 255, 255);
        }
    EXPECT_GT(between, 0);
}

} // namespace
