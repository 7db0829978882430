// Captions drawn by the engine from font files, as every front end draws them from the fonts a
// screen saver carries: placed and sized as points at 96 dots an inch, styled, chosen by family
// and style, each glyph rasterised once.
#include "engine/scenecaption.h"
#include "engine/scenelayout.h"
#include "engine/truetypefont.h"
#include "engine/truetypeglyphs.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace gf
{
namespace
{

// Debian's fonts-dejavu-core, which the build installs.
const std::string kFonts = "/usr/share/fonts/truetype/dejavu/";

std::shared_ptr<const std::string> fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::make_shared<const std::string>(std::istreambuf_iterator<char>(in),
                                               std::istreambuf_iterator<char>());
}

EmbeddedFont font(const std::string& family, const std::string& file, bool bold = false,
                  bool italic = false)
{
    EmbeddedFont f;
    f.family = family;
    f.bold = bold;
    f.italic = italic;
    f.bytes = fileBytes(kFonts + file);
    return f;
}

CaptionFont captionFont(const std::string& family, int points)
{
    CaptionFont f;
    f.family = family;
    f.pointSize = points;
    return f;
}

Box changedBox(const Picture& before, const Picture& after)
{
    Box box{after.width(), after.height(), 0, 0};
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y)) {
                box.l = std::min(box.l, x);
                box.r = std::max(box.r, x + 1);
                box.t = std::min(box.t, y);
                box.b = std::max(box.b, y + 1);
            }
    return box;
}

int countOf(const Picture& p, Pixel colour)
{
    int n = 0;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            n += p.pixel(x, y) == colour;
    return n;
}

TEST(TrueTypeGlyphs, ACaptionChangesOnlyItsCellAndReachesItsColour)
{
    TrueTypeGlyphs glyphs({font("Arial", "DejaVuSans.ttf")});
    ASSERT_TRUE(glyphs.hasFonts());
    const Pixel ground = rgb(20, 40, 60);
    const Pixel ink = rgb(250, 220, 10);
    Picture picture(320, 120, ground);
    const Picture before = picture.copy();
    Caption caption;
    caption.text = "Glimmer Hq";
    caption.font = captionFont("Arial", 20);
    caption.colour = ink;
    caption.placement.position = 0; // the text cell starts at (8, 8)
    drawCaption(picture, caption, glyphs);

    const TextExtent extent = glyphs.measure(caption.text, caption.font);
    const int em = 20 * 96 / 72;
    EXPECT_GT(extent.width, em * 4);
    EXPECT_LT(extent.width, em * 8);
    EXPECT_GT(extent.ascent, em / 2);
    EXPECT_LE(extent.ascent, em + 2);

    const Box changed = changedBox(before, picture);
    ASSERT_FALSE(changed.isEmpty());
    EXPECT_GE(changed.l, 8 - 1);
    EXPECT_LE(changed.l, 8 + 4);
    EXPECT_LE(changed.r, 8 + extent.width + 2);
    EXPECT_GE(changed.r, 8 + extent.width - 4);
    EXPECT_GE(changed.t, 8);
    EXPECT_GT(changed.b, 8 + extent.ascent);
    EXPECT_LE(changed.b, 8 + em * 3 / 2);
    EXPECT_GT(countOf(picture, ink), 50);
    int blended = 0;
    for (int y = changed.t; y < changed.b; ++y)
        for (int x = changed.l; x < changed.r; ++x) {
            const Pixel p = picture.pixel(x, y);
            if (p != ink && p != ground) {
                ++blended;
                EXPECT_GE(redOf(p), redOf(ground));
                EXPECT_LE(redOf(p), redOf(ink));
                EXPECT_EQ(alphaOf(p), 255);
            }
        }
    EXPECT_GT(blended, 10);
}

TEST(TrueTypeGlyphs, EachGlyphIsRasterisedOnceAndDrawsTheSameAgain)
{
    TrueTypeGlyphs glyphs({font("Arial", "DejaVuSans.ttf")});
    Caption caption;
    caption.text = "abab";
    caption.font = captionFont("Arial", 15);
    caption.colour = rgb(255, 255, 255);
    caption.shadow = true;
    Picture first(200, 60, rgb(0, 0, 40));
    drawCaption(first, caption, glyphs);
    const int rasterised = glyphs.rasterisedGlyphs();
    EXPECT_GE(rasterised, 2);
    EXPECT_LE(rasterised, 2 * 4); // a and b, at no more than four quarter-pixel places each
    Picture second(200, 60, rgb(0, 0, 40));
    drawCaption(second, caption, glyphs);
    EXPECT_EQ(glyphs.rasterisedGlyphs(), rasterised);
    EXPECT_TRUE(first.samePixels(second));
}

TEST(TrueTypeGlyphs, FontsAreChosenByFamilyAndStyle)
{
    TrueTypeGlyphs glyphs({font("Arial", "DejaVuSans.ttf"),
                           font("Arial", "DejaVuSans-Bold.ttf", true, false),
                           font("Courier New", "DejaVuSansMono.ttf")});
    const std::string text = "Illumination";
    CaptionFont regular = captionFont("arial", 20); // letter case aside
    CaptionFont bold = regular;
    bold.bold = true;
    const CaptionFont mono = captionFont("Courier New", 20);
    const CaptionFont unknown = captionFont("No Such Family", 20);
    const int plainWidth = glyphs.measure(text, regular).width;
    EXPECT_GT(glyphs.measure(text, bold).width, plainWidth);
    EXPECT_GT(glyphs.measure(text, mono).width, plainWidth);    // narrow letters, monospaced
    EXPECT_EQ(glyphs.measure(text, unknown).width, plainWidth); // the first font stands in
    CaptionFont unknownBold = unknown;
    unknownBold.bold = true; // a font of the style stands in
    EXPECT_EQ(glyphs.measure(text, unknownBold).width, glyphs.measure(text, bold).width);
    CaptionFont italic = regular;
    italic.italic = true; // no italic carried: the family's first font
    EXPECT_EQ(glyphs.measure(text, italic).width, plainWidth);
}

TEST(TrueTypeGlyphs, StylesGivenByHandAndLinesChangeWhatIsDrawn)
{
    struct Case {
        const char* name;
        bool embolden, oblique, underline, strikeOut;
    };
    const Case cases[] = {{"plain", false, false, false, false},
                          {"emboldened", true, false, false, false},
                          {"oblique", false, true, false, false},
                          {"underlined", false, false, true, false},
                          {"struck out", false, false, false, true}};
    std::vector<Picture> drawn;
    std::vector<int> widths;
    for (const Case& c : cases) {
        EmbeddedFont f = font("Arial", "DejaVuSans.ttf");
        f.embolden = c.embolden;
        f.oblique = c.oblique;
        TrueTypeGlyphs glyphs({f});
        CaptionFont cf = captionFont("Arial", 18);
        cf.underline = c.underline;
        cf.strikeOut = c.strikeOut;
        Picture p(240, 60, rgb(0, 0, 0));
        glyphs.draw(p, Point{4, 4}, "Hollow", cf, rgb(255, 255, 255));
        drawn.push_back(p);
        widths.push_back(glyphs.measure("Hollow", cf).width);
    }
    for (std::size_t i = 1; i < drawn.size(); ++i)
        EXPECT_FALSE(drawn[i].samePixels(drawn[0])) << cases[i].name;
    EXPECT_GT(widths[1], widths[0]); // bold by hand widens every glyph
    const Pixel white = rgb(255, 255, 255);
    EXPECT_GT(countOf(drawn[1], white), countOf(drawn[0], white));
    EXPECT_GT(countOf(drawn[3], white), countOf(drawn[0], white));
    EXPECT_GT(countOf(drawn[4], white), countOf(drawn[0], white));
}

TEST(TrueTypeGlyphs, EmptyTextNothingToDrawWithAndTextOutsideTheEdges)
{
    Picture picture(100, 40, rgb(1, 2, 3));
    const Picture before = picture.copy();
    TrueTypeGlyphs glyphs({font("Arial", "DejaVuSans.ttf")});
    glyphs.draw(picture, Point{4, 4}, "", captionFont("Arial", 12), rgb(255, 0, 0));
    EXPECT_TRUE(picture.samePixels(before));
    EXPECT_EQ(glyphs.measure("", captionFont("Arial", 12)).width, 0);
    // Cut off at every edge, never written outside the picture.
    for (const Point at : {Point{-30, 4}, Point{80, 4}, Point{4, -10}, Point{4, 30}})
        glyphs.draw(picture, at, "Wide text", captionFont("Arial", 14), rgb(255, 0, 0));
    EXPECT_FALSE(picture.samePixels(before));

    // Bytes that are no font give glyphs that draw nothing.
    EmbeddedFont broken;
    broken.family = "Arial";
    broken.bytes = std::make_shared<const std::string>("not a font at all, not at all");
    TrueTypeGlyphs none({broken});
    EXPECT_FALSE(none.hasFonts());
    Picture untouched = before.copy();
    none.draw(untouched, Point{4, 4}, "Text", captionFont("Arial", 12), rgb(255, 0, 0));
    EXPECT_TRUE(untouched.samePixels(before));
    EXPECT_EQ(none.measure("Text", captionFont("Arial", 12)).width, 0);
}

TEST(TrueTypeGlyphs, ACharacterTheFaceLacksComesFromAnotherFont)
{
    // DejaVu Sans Mono has no Arabic letters that DejaVu Sans has; U+0750 is in Sans only.
    const TrueTypeFont mono(fileBytes(kFonts + "DejaVuSansMono.ttf"), 0);
    const TrueTypeFont sans(fileBytes(kFonts + "DejaVuSans.ttf"), 0);
    ASSERT_TRUE(mono.isValid());
    char32_t missing = 0;
    for (char32_t c = 0x600; c < 0x800 && missing == 0; ++c)
        if (mono.glyphOf(c) == 0 && sans.glyphOf(c) != 0)
            missing = c;
    ASSERT_NE(missing, 0u);
    std::string text;
    text += char(0xc0 | (missing >> 6));
    text += char(0x80 | (missing & 0x3f));
    TrueTypeGlyphs alone({font("Mono", "DejaVuSansMono.ttf")});
    TrueTypeGlyphs helped({font("Mono", "DejaVuSansMono.ttf"), font("Sans", "DejaVuSans.ttf")});
    const CaptionFont f = captionFont("Mono", 20);
    Picture a(80, 50, rgb(0, 0, 0));
    Picture b(80, 50, rgb(0, 0, 0));
    alone.draw(a, Point{4, 4}, text, f, rgb(255, 255, 255));
    helped.draw(b, Point{4, 4}, text, f, rgb(255, 255, 255));
    EXPECT_FALSE(a.samePixels(b)); // the box of a missing glyph, against the letter
}

// A caption is sized as on a 1080-line screen and keeps its share of every frame: a third of its
// size in a 640 x 360 preview window, twice on a 4K screen, its margins too.
TEST(TrueTypeGlyphs, ACaptionKeepsItsShareOfTheFrame)
{
    TrueTypeGlyphs glyphs({font("Arial", "DejaVuSans.ttf")});
    EngineScene scene;
    scene.showCaption = true;
    scene.caption = "Harbour at dusk";
    scene.captionFontName = "Arial";
    scene.captionFontSize = 15;
    scene.fontColor = 0xffffff;
    scene.captionShadow = true;
    scene.captionPosition = 3; // bottom left
    struct Case {
        Size frame;
        double share; // of the caption at 1080 lines
    };
    const Case cases[] = {{{640, 360}, 1.0 / 3}, {{1920, 1080}, 1.0}, {{3840, 2160}, 2.0}};
    std::vector<Box> boxes;
    for (const Case& c : cases) {
        Picture frame(c.frame.width, c.frame.height, rgb(40, 40, 40));
        const Picture before = frame.copy();
        drawCaption(frame, sceneCaption(scene, c.frame), glyphs);
        boxes.push_back(changedBox(before, frame));
        ASSERT_FALSE(boxes.back().isEmpty()) << c.frame.height;
    }
    const Box& full = boxes[1];
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].frame.height);
        const Box& b = boxes[i];
        const double s = cases[i].share;
        EXPECT_NEAR(b.width(), full.width() * s, 3.0);
        EXPECT_NEAR(b.height(), full.height() * s, 3.0);
        EXPECT_NEAR(b.l, full.l * s, 2.0);
        EXPECT_NEAR(cases[i].frame.height - b.b, (1080 - full.b) * s, 3.0);
    }
    // At 1080 lines a 15-point caption is 20 pixels to the em, as it always was.
    EXPECT_GT(full.height(), 14);
    EXPECT_LT(full.height(), 26);
}

TEST(TrueTypeFont, NamesAndEmbeddingPermissions)
{
    const TrueTypeFont sans(fileBytes(kFonts + "DejaVuSans.ttf"), 0);
    ASSERT_TRUE(sans.isValid());
    EXPECT_EQ(sans.familyName(), "DejaVu Sans");
    EXPECT_TRUE(embeddingAllowed(sans.embeddingBits()));
    EXPECT_FALSE(TrueTypeFont(fileBytes(kFonts + "DejaVuSans.ttf"), 1).isValid());
    EXPECT_EQ(fontFaceCount(*fileBytes(kFonts + "DejaVuSans.ttf")), 1);
    EXPECT_EQ(fontFaceCount("short"), 0);

    struct Case {
        int bits;
        bool allowed;
    };
    const Case cases[] = {
        {0x0000, true},  // installable
        {0x0002, false}, // restricted licence
        {0x0004, true},  // preview and print
        {0x0008, true},  // editable
        {0x0006, true},  // restricted, but preview and print as well: the looser one holds
        {0x0102, false}, // restricted, no subsetting
        {0x0100, true},  // no subsetting: the whole file is carried anyway
        {0x0200, false}, // bitmaps only
        {0x0204, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(embeddingAllowed(c.bits), c.allowed) << std::hex << c.bits;
}

} // namespace
} // namespace gf
