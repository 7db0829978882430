// A caption drawn through a player's glyphs: measured once, placed by the layout rule, the
// shadow first, one pixel right and below, in black.

#include "engine/scenelayout.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace gf
{
namespace
{

// Glyphs that are 7 pixels a character and mark where they were asked to draw.
class RecordingGlyphs : public GlyphSource
{
public:
    struct Call {
        Point origin;
        std::string text;
        Pixel colour;
    };
    std::vector<Call> calls;
    int measured = 0;

    TextExtent measure(const std::string& text, const CaptionFont&) override
    {
        ++measured;
        return TextExtent{int(text.size()) * 7, 10};
    }
    void draw(Picture&, Point origin, const std::string& text, const CaptionFont&,
              Pixel colour) override
    {
        calls.push_back(Call{origin, text, colour});
    }
};

TEST(Caption, ShadowFirstThenTheTextWhereTheRulePutsIt)
{
    Picture picture(200, 100, rgb(1, 2, 3));
    Caption caption;
    caption.text = "Glimmer"; // 49 pixels wide
    caption.font.pointSize = 12;
    caption.colour = rgb(255, 200, 0);
    caption.placement.position = 5; // bottom right
    caption.shadow = true;
    RecordingGlyphs glyphs;
    drawCaption(picture, caption, glyphs);

    const Point origin{200 - 49 - 8, 100 - 12 - 16};
    ASSERT_EQ(glyphs.calls.size(), 2u);
    EXPECT_EQ(glyphs.measured, 1);
    EXPECT_EQ(glyphs.calls[0].origin, (Point{origin.x + 1, origin.y + 1}));
    EXPECT_EQ(glyphs.calls[0].colour, rgb(0, 0, 0));
    EXPECT_EQ(glyphs.calls[1].origin, origin);
    EXPECT_EQ(glyphs.calls[1].colour, caption.colour);
    EXPECT_EQ(glyphs.calls[1].text, "Glimmer");
}

TEST(Caption, WithoutShadowOrTextDrawsLess)
{
    Picture picture(64, 48, rgb(0, 0, 0));
    Caption caption;
    caption.text = "x";
    caption.placement = CaptionPlacement{6, 13, 21};
    RecordingGlyphs glyphs;
    drawCaption(picture, caption, glyphs);
    ASSERT_EQ(glyphs.calls.size(), 1u);
    EXPECT_EQ(glyphs.calls[0].origin, (Point{13, 21}));

    caption.text.clear();
    caption.shadow = true;
    RecordingGlyphs none;
    drawCaption(picture, caption, none);
    EXPECT_TRUE(none.calls.empty());
}

// The outline: the text in black at the eight places around it, as far as the shadow goes,
// before the text itself.
TEST(Caption, AnOutlineIsTheTextInBlackAllAround)
{
    Picture picture(200, 100, rgb(1, 2, 3));
    Caption caption;
    caption.text = "Ok";
    caption.colour = rgb(255, 255, 255);
    caption.placement = CaptionPlacement{6, 40, 30};
    caption.outline = true;
    caption.font.scale = 2.0; // 2 pixels out
    RecordingGlyphs glyphs;
    drawCaption(picture, caption, glyphs);
    ASSERT_EQ(glyphs.calls.size(), 9u);
    std::vector<Point> around;
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(glyphs.calls[i].colour, rgb(0, 0, 0));
        around.push_back(Point{glyphs.calls[i].origin.x - 40, glyphs.calls[i].origin.y - 30});
    }
    const std::vector<Point> expected = {{-2, -2}, {0, -2}, {2, -2}, {-2, 0},
                                         {2, 0},   {-2, 2}, {0, 2},  {2, 2}};
    EXPECT_EQ(around, expected);
    EXPECT_EQ(glyphs.calls[8].origin, (Point{40, 30}));
    EXPECT_EQ(glyphs.calls[8].colour, caption.colour);
}

// The band darkens the picture behind the text cell and nothing beside it; without it the
// caption draws nothing of its own.
TEST(Caption, ABandDarkensThePictureBehindTheTextOnly)
{
    const Pixel ground = rgb(200, 100, 50);
    Picture picture(200, 100, ground);
    Caption caption;
    caption.text = "Band";       // 28 pixels wide
    caption.font.pointSize = 12; // 16 pixels to the em: 4 on either side, 20 down
    caption.placement = CaptionPlacement{6, 50, 40};
    caption.band = true;
    RecordingGlyphs glyphs;
    drawCaption(picture, caption, glyphs);
    const Pixel shaded = rgb(200 * kBandShade / 255, 100 * kBandShade / 255, 50 * kBandShade / 255);
    const Box band{50 - 4, 40, 50 + 28 + 4, 40 + 20};
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            ASSERT_EQ(picture.pixel(x, y), band.contains(x, y) ? shaded : ground) << x << "," << y;

    caption.band = false;
    Picture plain(200, 100, ground);
    drawCaption(plain, caption, glyphs);
    EXPECT_TRUE(plain.samePixels(Picture(200, 100, ground)));
}

} // namespace
} // namespace gf
