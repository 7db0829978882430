/*
 * Tests the card layout helpers, including duration and label text, label fitting, centring, the
 * 122-pixel cell grid and hit testing. It then tests drawCard, which paints a selection frame,
 * neighbour markers, a transition mark, a clock, a camera and the duration over a copy of a
 * thumbnail. The CardDrawing fixture uses a solid green thumbnail, so any pixel that is not that
 * green shows where drawCard has drawn.
 */
#include "scenes/cardlayout.h"

#include <QFontMetrics>
#include <gtest/gtest.h>

using namespace gf::card;

TEST(CardLayout, DurationAsMinutesAndTwoDigitSeconds)
{
    const struct {
        int seconds;
        const char* text;
    } cases[] = {{0, "0:00"},  {3, "0:03"},   {59, "0:59"},    {60, "1:00"},
                 {75, "1:15"}, {125, "2:05"}, {3600, "60:00"}, {-5, "0:00"}};
    for (const auto& c : cases)
        EXPECT_EQ(durationText(c.seconds), QString::fromLatin1(c.text)) << c.seconds;
}

TEST(CardLayout, LabelIsNumberFromOneAndFileName)
{
    EXPECT_EQ(labelText(0, "/home/ann/Pictures/beach.jpg"), "1: beach.jpg");
    EXPECT_EQ(labelText(11, "/srv/a b/c.d.gif"), "12: c.d.gif");
    // The label is index + 1 and the last path component with its extension kept; a path with no
    // extension still gives its last part.
    EXPECT_EQ(labelText(2, "/srv/missing-folder"), "3: missing-folder");
}

TEST(CardLayout, WideLabelIsCutToTwelveCharactersAndDots)
{
    // Ten pixels a character: 11 characters fit in 110 pixels, 12 do not.
    const auto width = [](const QString& t) { return int(t.size()) * 10; };
    EXPECT_EQ(fitLabel("1: abcd.jpg", width), "1: abcd.jpg"); // 11 characters, 110 px: fits
    // 12 characters, 120 px: all twelve stay, the dots follow.
    EXPECT_EQ(fitLabel("1: abcde.jpg", width), "1: abcde.jpg...");
    EXPECT_EQ(fitLabel("1: abcde.jpgx", width), "1: abcde.jpg...");
    EXPECT_EQ(fitLabel("12: a-very-long-file-name.jpeg", width), "12: a-very-l...");
    // Twelve characters, even where one of them takes two UTF-16 units.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x8C\x8A"); // one character
    const QString wide = "1: " + emoji.repeated(8) + ".jpg";
    // The label has fifteen characters, so the first twelve are "1: ", the eight two-unit
    // characters and the dot, and the three added dots follow that dot. The width counts UTF-16
    // units, yet the cut counts characters.
    EXPECT_EQ(fitLabel(wide, width), "1: " + emoji.repeated(8) + "....");
    EXPECT_EQ(fitLabel("1: abcdefgh" + emoji + "x.jpg", width), "1: abcdefgh" + emoji + "...");
}

TEST(CardLayout, LabelOfALongFileNameWithTheRealFont)
{
    // Whatever the font, a long file name is far wider than 110 pixels.
    QImage card(120, 120, QImage::Format_RGB32);
    // The 120 x 120 image gives the font metrics a paint device the size of a card.
    QFontMetrics fm(cardFont(), &card);
    const auto width = [&fm](const QString& t) { return fm.horizontalAdvance(t); };
    EXPECT_EQ(fitLabel(labelText(0, "/p/holiday-in-the-mountains-2019.jpg"), width),
              "1: holiday-i...");
    EXPECT_EQ(fitLabel(labelText(0, "/p/a.jpg"), width), "1: a.jpg");
}

TEST(CardLayout, CentringUsesIntegerDivisionTowardZero)
{
    // The results match (120 - width) / 2 in C++ integer division: 50 gives 35, 51 gives 69 / 2 =
    // 34, 121 gives -1 / 2 = 0, and 125 gives -5 / 2 = -2.
    EXPECT_EQ(centredLeft(50), 35);
    EXPECT_EQ(centredLeft(51), 34);
    EXPECT_EQ(centredLeft(121), 0);
    EXPECT_EQ(centredLeft(125), -2);
}

TEST(CardLayout, CellsAndHits)
{
    EXPECT_EQ(cellOrigin(0, 5), QPoint(0, 0));
    // Cells are 122 pixels apart, so index 4 of 5 columns lands at x = 4 * 122 = 488, and index 7
    // of 3 columns lands at column 1, row 2.
    EXPECT_EQ(cellOrigin(4, 5), QPoint(488, 0));
    EXPECT_EQ(cellOrigin(5, 5), QPoint(0, 122));
    EXPECT_EQ(cellOrigin(7, 3), QPoint(122, 244));
    const struct {
        QPoint at;
        int index;
    } cases[] = {
        {{0, 0}, 0},     {{119, 119}, 0}, {{120, 5}, -1},   // the gutter is no card
        {{122, 0}, 1},   {{0, 122}, 5},   {{244, 122}, -1}, // scene 7 does not exist
        {{130, 122}, 6}, {{610, 0}, -1},  {{-1, 3}, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(indexAt(c.at, 5, 7), c.index) << c.at.x() << "," << c.at.y();
    // 653 pixels hold five 122-pixel cells but not six; a width under one cell still gives one
    // column.
    EXPECT_EQ(columnsFor(653), 5);
    EXPECT_EQ(columnsFor(100), 1);
}

class CardDrawing : public ::testing::Test
{
protected:
    QImage thumb{120, 120, QImage::Format_RGB32};
    gf::CardBitmaps bitmaps = gf::loadCardBitmaps();
    void SetUp() override { thumb.fill(QColor(0, 200, 0)); }

    // True when the 16 x 16 square at p differs anywhere from the plain thumbnail.
    static bool marked(const QImage& card, QPoint p, QSize size = QSize(16, 16))
    {
        // Any pixel not of the fill colour counts as drawing, so no reference image is needed.
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                if (card.pixel(p + QPoint(x, y)) != qRgb(0, 200, 0))
                    return true;
        return false;
    }
};

TEST_F(CardDrawing, SelectionFrameOnlyOnTheSelectedCard)
{
    CardState s;
    s.count = 3;
    s.index = 1;
    s.path = "/p/x.bmp";
    s.selected = true;
    const QImage selected = drawCard(thumb, s, bitmaps);
    // The frame is tested on all four edges of the 120 x 120 card.
    EXPECT_EQ(selected.pixel(1, 1), kSelectionColour);
    EXPECT_EQ(selected.pixel(119, 60), kSelectionColour);
    EXPECT_EQ(selected.pixel(60, 119), kSelectionColour);
    EXPECT_EQ(selected.pixel(1, 60), kSelectionColour);
    s.selected = false;
    const QImage plain = drawCard(thumb, s, bitmaps);
    EXPECT_EQ(plain.pixel(1, 60), qRgb(0, 200, 0));
    // The thumbnail it was drawn from is untouched.
    EXPECT_EQ(thumb.pixel(1, 1), qRgb(0, 200, 0));
}

TEST_F(CardDrawing, MarkersClockCameraAndTransitionMark)
{
    const struct {
        int index, count, transition;
        bool left, right, mark;
    } cases[] = {
        {0, 1, -1, false, false, true},
        {0, 3, -2, false, true, false},
        {1, 3, 17, true, true, true},
        {2, 3, -2, true, false, false},
    };
    // The left marker appears on every card but the first and the right marker on every card but
    // the last. The transition mark appears unless the transition is -2, so -1 and 17 both show
    // it. Clock, camera and duration are drawn on every card.
    for (const auto& c : cases) {
        CardState s;
        s.index = c.index;
        s.count = c.count;
        s.transition = c.transition;
        s.path = "/p/x.bmp";
        const QImage card = drawCard(thumb, s, bitmaps);
        SCOPED_TRACE(testing::Message() << c.index << " of " << c.count);
        EXPECT_EQ(marked(card, kLeftMarkerPos, QSize(6, 9)), c.left);
        EXPECT_EQ(marked(card, kRightMarkerPos, QSize(6, 9)), c.right);
        EXPECT_EQ(marked(card, kTransitionPos), c.mark);
        EXPECT_TRUE(marked(card, kClockPos));
        EXPECT_TRUE(marked(card, kCameraPos));
        EXPECT_TRUE(marked(card, kDurationPos, QSize(20, 8))); // the duration's text
    }
}
