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

} // namespace
} // namespace gf
