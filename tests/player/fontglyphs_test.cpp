// Caption text through FreeType and fontconfig: the faces the project's family names find, the
// pixels a caption changes, and sizes as the tool's own previews measure them.
#include "player/fontglyphs.h"

#include "engine/scenelayout.h"
#include "picshow/qtglyphs.h"

#include <QFont>
#include <QImage>
#include <gtest/gtest.h>

namespace gf::test
{
namespace
{

CaptionFont fontOf(const std::string& family, int points, bool bold = false, bool italic = false)
{
    CaptionFont f;
    f.family = family;
    f.pointSize = points;
    f.bold = bold;
    f.italic = italic;
    return f;
}

// The smallest box holding every pixel that differs between the two pictures.
Box changedBox(const Picture& before, const Picture& after)
{
    Box box;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y))
                box = box.united(Box::fromSize(x, y, 1, 1));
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

TEST(FontGlyphs, WindowsFamiliesFindTheirMetricCompatibleFaces)
{
    FontGlyphs glyphs;
    ASSERT_TRUE(glyphs.ready());
    const struct {
        const char* family;
        const char* face;      // what the desktop has in its place
        const char* ownFamily; // or the family itself, where it is installed
    } cases[] = {
        {"Arial", "Liberation Sans", "Arial"},
        {"Times New Roman", "Liberation Serif", "Times New Roman"},
        {"Courier New", "Liberation Mono", "Courier New"},
    };
    for (const auto& c : cases) {
        const std::string face = glyphs.faceFamily(fontOf(c.family, 12));
        EXPECT_TRUE(face == c.face || face == c.ownFamily) << c.family << " -> " << face;
    }
    // A family nobody has still draws, in the desktop's default face.
    EXPECT_FALSE(glyphs.faceFamily(fontOf("No Such Family 7", 12)).empty());
}

TEST(FontGlyphs, ACaptionChangesOnlyPixelsInItsBoxAndReachesItsColour)
{
    FontGlyphs glyphs;
    const Pixel ground = rgb(20, 40, 60);
    const Pixel ink = rgb(250, 220, 10);
    Picture picture(320, 120, ground);
    const Picture before = picture.copy();
    Caption caption;
    caption.text = "Glimmer Hq";
    caption.font = fontOf("Arial", 20);
    caption.colour = ink;
    caption.placement.position = 0; // top left: the text cell starts at (8, 8)
    drawCaption(picture, caption, glyphs);

    const TextExtent extent = glyphs.measure(caption.text, caption.font);
    const int pixelSize = 20 * 96 / 72;
    EXPECT_GT(extent.width, pixelSize * 4);
    EXPECT_LT(extent.width, pixelSize * 8);
    EXPECT_GT(extent.ascent, pixelSize / 2);
    EXPECT_LE(extent.ascent, pixelSize + 2);

    const Box changed = changedBox(before, picture);
    ASSERT_FALSE(changed.isEmpty());
    // Within the text cell: from the left edge (a glyph may start a pixel before its pen) to
    // the advance, from the top of the cell to the descender of "q".
    EXPECT_GE(changed.l, 8 - 2);
    EXPECT_LE(changed.l, 8 + 4);
    EXPECT_LE(changed.r, 8 + extent.width + 2);
    EXPECT_GE(changed.r, 8 + extent.width - 4);
    EXPECT_GE(changed.t, 8);
    EXPECT_LE(changed.t, 8 + extent.ascent / 3);
    EXPECT_GT(changed.b, 8 + extent.ascent);
    EXPECT_LE(changed.b, 8 + pixelSize * 3 / 2);
    // The strokes are the caption's colour; their edges blend into the picture.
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

TEST(FontGlyphs, EmptyTextDrawsNothingAndTextOutsideIsCutOff)
{
    FontGlyphs glyphs;
    Picture picture(100, 40, rgb(1, 2, 3));
    const Picture before = picture.copy();
    glyphs.draw(picture, Point{5, 5}, "", fontOf("Arial", 12), rgb(255, 255, 255));
    EXPECT_TRUE(picture.samePixels(before));
    EXPECT_EQ(glyphs.measure("", fontOf("Arial", 12)).width, 0);
    Caption empty;
    drawCaption(picture, empty, glyphs);
    EXPECT_TRUE(picture.samePixels(before));

    // Text half off every edge draws what falls inside, and nothing outside is touched.
    for (const Point at : {Point{-30, -10}, Point{80, 30}, Point{-500, 0}, Point{0, 500}})
        glyphs.draw(picture, at, "Wide text", fontOf("Arial", 24, true), rgb(255, 255, 255));
    EXPECT_FALSE(picture.samePixels(before));
}

TEST(FontGlyphs, StylesChangeWhatIsDrawn)
{
    FontGlyphs glyphs;
    const std::string text = "Harbour";
    const CaptionFont plain = fontOf("Arial", 16);
    auto drawn = [&](const CaptionFont& f) {
        Picture p(200, 60, rgb(0, 0, 0));
        glyphs.draw(p, Point{4, 4}, text, f, rgb(255, 255, 255));
        return p;
    };
    const Picture regular = drawn(plain);
    const int regularInk = countOf(regular, rgb(255, 255, 255));

    CaptionFont bold = plain;
    bold.bold = true;
    EXPECT_GT(glyphs.measure(text, bold).width, glyphs.measure(text, plain).width);
    EXPECT_GT(countOf(drawn(bold), rgb(255, 255, 255)), regularInk);

    CaptionFont italic = plain;
    italic.italic = true;
    EXPECT_FALSE(drawn(italic).samePixels(regular));

    // Underline: a full row of ink under the baseline, across the text.
    CaptionFont underline = plain;
    underline.underline = true;
    const Picture under = drawn(underline);
    const int baseline = 4 + glyphs.measure(text, plain).ascent;
    const int width = glyphs.measure(text, plain).width;
    auto fullRowBetween = [&](const Picture& p, int from, int to) {
        for (int y = from; y < to; ++y) {
            bool full = true;
            for (int x = 4; x < 4 + width && full; ++x)
                full = p.pixel(x, y) == rgb(255, 255, 255);
            if (full)
                return true;
        }
        return false;
    };
    EXPECT_FALSE(fullRowBetween(regular, 0, 60));
    EXPECT_TRUE(fullRowBetween(under, baseline, baseline + 6));
    // Strike-out: a full row through the lower-case letters.
    CaptionFont strike = plain;
    strike.strikeOut = true;
    EXPECT_TRUE(fullRowBetween(drawn(strike), baseline - baseline / 2, baseline - 1));
}

TEST(FontGlyphs, SizesMatchTheToolsPreviewsAt96Dpi)
{
    // The tool's previews measure with Qt on the same fonts: a caption keeps its place when
    // the screen saver is built.
    FontGlyphs glyphs;
    QImage device(1, 1, QImage::Format_RGB32);
    for (const int points : {8, 12, 20, 36}) {
        for (const bool bold : {false, true}) {
            QFont qfont(QStringLiteral("Arial"));
            qfont.setPointSize(points);
            qfont.setBold(bold);
            QtGlyphs qt(qfont, device);
            const CaptionFont f = fontOf("Arial", points, bold);
            for (const char* text : {"Harbour Lights", "W", "The quick brown fox, 1234"}) {
                const TextExtent ours = glyphs.measure(text, f);
                const TextExtent theirs = qt.measure(text, f);
                const int slack = 2 + theirs.width / 50;
                EXPECT_NEAR(ours.width, theirs.width, slack)
                    << text << " " << points << "pt" << (bold ? " bold" : "");
                EXPECT_NEAR(ours.ascent, theirs.ascent, 1) << points << "pt";
            }
        }
    }
}

TEST(FontGlyphs, TextBeyondLatinAndBrokenUtf8StillDraw)
{
    FontGlyphs glyphs;
    const CaptionFont f = fontOf("Arial", 16);
    // Greek and a character the face lacks (fontconfig finds another), then bytes that are no
    // UTF-8: each still advances.
    for (const std::string text : {"\xce\xa9\xce\xb1", "\xe2\x86\x92", "a\xff\xfe"}) {
        EXPECT_GT(glyphs.measure(text, f).width, 0) << text;
        Picture p(80, 40, rgb(0, 0, 0));
        glyphs.draw(p, Point{2, 2}, text, f, rgb(255, 255, 255));
        EXPECT_GT(countOf(p, rgb(0, 0, 0)), 0);
        EXPECT_LT(countOf(p, rgb(0, 0, 0)), 80 * 40) << text;
    }
}

} // namespace
} // namespace gf::test
