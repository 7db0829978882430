/*
 * Checks scene-list thumbnails: a picture is stretched, on the list's background, into the
 * rectangle its full size gives inside a 120 by 120 image, within a black box framed by two
 * grey-and-white bevel outlines. Parameterised cases compare the red picture's bounds with an
 * expected half-open rectangle, reduced pictures included, and pixel probes check the background,
 * the bevels and the box. A file test compares the thumbnail from the reduced JPEG path with one
 * made from the full decode. The file-not-found cards are checked for their stripes, their
 * letters, their resource lookup and their thumbnail.
 */
#include "codecs/pictureloader.h"
#include "scenes/filenotfound.h"
#include "scenes/thumbnail.h"
#include "scenes/thumbnailgeometry.h"
#include "tests/codecs/picturefixtures.h"
#include "tests/support/testfolders.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace gf
{
// Lets GoogleTest print a PixelRect as (left, top, right, bottom) in failure messages; it sits in
// gf so that argument-dependent lookup finds it.
inline void PrintTo(const PixelRect& r, std::ostream* os)
{
    *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
} // namespace gf

namespace
{

using gf::PixelRect;

class ThumbnailFiles : public gf::test::FoldersTest
{
};

const QRgb kRed = qRgb(255, 0, 0);
const QRgb kGrey = qRgb(128, 128, 128);
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kBlack = qRgb(0, 0, 0);

// The bounding box of the pixels of one colour.
PixelRect boundsOf(const QImage& image, QRgb colour)
{
    // Starts inverted, with left and top at the image's size and right and bottom at 0, so the
    // first match sets all four sides; right and bottom end one past the last match. An image
    // without the colour returns the inverted rectangle, e.g. (120, 120, 0, 0) for a thumbnail.
    PixelRect r{image.width(), image.height(), 0, 0};
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == colour) {
                r.left = std::min(r.left, x);
                r.top = std::min(r.top, y);
                r.right = std::max(r.right, x + 1);
                r.bottom = std::max(r.bottom, y + 1);
            }
        }
    }
    return r;
}

// The expected rectangle is half-open: right and bottom are the first column and row outside the
// picture.
struct DrawCase {
    QSize picture;  // what is drawn (may be reduced)
    QSize fullSize; // what the geometry uses
    PixelRect expected;
};

class ThumbnailDrawing : public ::testing::TestWithParam<DrawCase>
{
};

TEST_P(ThumbnailDrawing, PictureFillsExactlyItsRectangle)
{
    const DrawCase c = GetParam();
    const QImage picture = gf::test::solid(c.picture.width(), c.picture.height(), QColor(kRed));
    const QImage thumbnail = gf::makeThumbnail(picture, c.fullSize);
    ASSERT_EQ(thumbnail.size(), QSize(120, 120));
    const PixelRect bounds = boundsOf(thumbnail, kRed);
    EXPECT_EQ(bounds, c.expected);
    // Matching bounds are not enough: every pixel inside them must be red, so the picture has no
    // holes or blended edges.
    for (int y = bounds.top; y < bounds.bottom; ++y) {
        for (int x = bounds.left; x < bounds.right; ++x)
            ASSERT_EQ(thumbnail.pixel(x, y), kRed) << x << ", " << y;
    }
}

// The last two cases draw smaller pictures but pass a larger full size and expect that size's
// rectangle, so 125 x 13 lands where 1000 x 100 does.
INSTANTIATE_TEST_SUITE_P(Sizes, ThumbnailDrawing,
                         ::testing::Values(DrawCase{{400, 300}, {400, 300}, {11, 19, 109, 94}},
                                           DrawCase{{300, 400}, {300, 400}, {32, 19, 88, 92}},
                                           DrawCase{{1000, 100}, {1000, 100}, {11, 51, 109, 61}},
                                           // a reduced picture is placed by the full size
                                           DrawCase{{125, 13}, {1000, 100}, {11, 51, 109, 61}},
                                           DrawCase{{50, 50}, {300, 400}, {32, 19, 88, 92}}));

struct PixelCase {
    int x, y;
    QRgb colour;
};

// With an empty full size the picture is placed by its own 300 x 400, as the red corners (32, 19)
// and (87, 91) of the rectangle (32, 19, 88, 92) show.
TEST(ThumbnailDrawing, BackgroundBoxAndBevels)
{
    // A tall picture leaves the box's black and both bevels visible all around.
    const QImage thumbnail = gf::makeThumbnail(gf::test::solid(300, 400, QColor(kRed)), {});
    const QRgb background = gf::sceneListBackground().rgb();
    const PixelCase cases[] = {
        {0, 0, background},
        {119, 119, background},
        {8, 50, background},
        {112, 50, background},
        {60, 16, background},
        {60, 95, background},
        // inner bevel
        {110, 18, kGrey},
        {60, 18, kGrey},
        {10, 18, kGrey},
        {10, 92, kGrey},
        {10, 93, kWhite},
        {60, 93, kWhite},
        {110, 93, kWhite},
        {110, 19, kWhite},
        // outer bevel
        {111, 17, kGrey},
        {9, 17, kGrey},
        {9, 93, kGrey},
        {9, 94, kWhite},
        {111, 94, kWhite},
        {111, 18, kWhite},
        // the box around the picture
        {11, 19, kBlack},
        {31, 50, kBlack},
        {88, 50, kBlack},
        {109, 92, kBlack},
        {60, 92, kBlack},
        {32, 19, kRed},
        {87, 91, kRed},
    };
    // EXPECT rather than ASSERT, so one run reports every wrong probe with its coordinates.
    for (const PixelCase& c : cases)
        EXPECT_EQ(thumbnail.pixel(c.x, c.y), c.colour) << c.x << ", " << c.y;
}

// A 4:3 picture fills rows 19 to 93 and so covers the inner bevel's white bottom line at (60, 93).
// That line still shows at columns 10 and 109, just outside the picture, while column 109 higher
// up is the box's black.
TEST(ThumbnailDrawing, FourByThreePictureCoversTheLowerInnerBevel)
{
    const QImage thumbnail = gf::makeThumbnail(gf::test::solid(400, 300, QColor(kRed)), {});
    EXPECT_EQ(thumbnail.pixel(60, 93), kRed);
    EXPECT_EQ(thumbnail.pixel(10, 93), kWhite);
    EXPECT_EQ(thumbnail.pixel(109, 93), kWhite);
    EXPECT_EQ(thumbnail.pixel(109, 50), kBlack);
}

// The mean and largest difference of one channel over a rectangle.
struct Difference {
    double mean;
    int largest;
};

// Adds the absolute red, green and blue differences of every pixel in r, so the mean is per
// channel sample and largest is the worst single channel.
Difference compare(const QImage& a, const QImage& b, const PixelRect& r)
{
    long long sum = 0;
    int largest = 0, count = 0;
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            for (int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)}) {
                sum += std::abs(d);
                largest = std::max(largest, std::abs(d));
                ++count;
            }
        }
    }
    return {double(sum) / count, largest};
}

// Each size is written as a quality 90 JPEG. The loadThumbnail result must have the same black box
// as a thumbnail of the full decode, differ inside the picture by a mean under 1.5 and by at most
// 11 per channel, and match exactly in the rows above the picture.
TEST_F(ThumbnailFiles, DctScaledThumbnailMatchesTheFullDecode)
{
    for (const QSize size : {QSize(1600, 1200), QSize(900, 1400), QSize(2400, 500)}) {
        const QString path = dirs.writeFile(
            QStringLiteral("photo%1.jpg").arg(size.width()),
            gf::test::encodeWithQt(gf::test::photoLike(size.width(), size.height(), 7), "jpg", 90));
        const QImage fromReduced = gf::loadThumbnail(path);
        const QImage full = gf::loadPicture(path);
        ASSERT_EQ(full.size(), size);
        const QImage fromFull = gf::makeThumbnail(full, full.size());

        const PixelRect picture = gf::thumbnailPictureRect(size.width(), size.height());
        EXPECT_EQ(boundsOf(fromReduced, kBlack), boundsOf(fromFull, kBlack));
        const Difference d = compare(fromReduced, fromFull, picture);
        EXPECT_LT(d.mean, 1.5) << size.width();
        EXPECT_LT(d.largest, 12) << size.width();
        // Everything outside the picture is the same.
        EXPECT_EQ(compare(fromReduced, fromFull, {0, 0, 120, picture.top}).largest, 0);
    }
}

// Both cards must be 24-bit at their listed sizes. Over a third of the top row must be yellow and
// over a third black. In the central half of each axis, grey must outnumber dark pixels (grey
// level under 64), and there must be more than 20 dark pixels. Looking a card up by its resource
// name returns the same image, and an unknown name returns a null one.
TEST(FileNotFoundPictures, StripedGreyCardsWithBlackLetters)
{
    struct Card {
        QImage image;
        QSize size;
    };
    for (const Card& card : {Card{gf::fileNotFoundBitmap1(), {102, 77}},
                             Card{gf::fileNotFoundBitmap2(), {260, 195}}}) {
        const QImage& image = card.image;
        ASSERT_EQ(image.size(), card.size);
        EXPECT_EQ(image.depth(), 24);
        int yellow = 0, black = 0, grey = 0, letters = 0;
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, 0);
            yellow += p == qRgb(255, 204, 0);
            black += p == kBlack;
        }
        EXPECT_GT(yellow, image.width() / 3);
        EXPECT_GT(black, image.width() / 3);
        for (int y = image.height() / 4; y < image.height() * 3 / 4; ++y) {
            for (int x = image.width() / 4; x < image.width() * 3 / 4; ++x) {
                const QRgb p = image.pixel(x, y);
                grey += p == qRgb(192, 192, 192);
                letters += qGray(p) < 64;
            }
        }
        EXPECT_GT(grey, letters);
        EXPECT_GT(letters, 20);
    }
    EXPECT_EQ(gf::fileNotFoundResource("filenotfoundbmp1"), gf::fileNotFoundBitmap1());
    EXPECT_EQ(gf::fileNotFoundResource("filenotfoundbmp2"), gf::fileNotFoundBitmap2());
    EXPECT_TRUE(gf::fileNotFoundResource("pointerbmp").isNull());
}

TEST(FileNotFoundPictures, ThumbnailIsTheFirstCardDrawnAsAPicture)
{
    const QImage thumbnail = gf::fileNotFoundThumbnail();
    EXPECT_EQ(thumbnail, gf::makeThumbnail(gf::fileNotFoundBitmap1(), QSize(102, 77)));
    // 102 x 77 is taller than 4:3: columns 10 to 108 and rows 19 to 91, the box's black
    // showing to its right and below it.
    EXPECT_EQ(thumbnail.pixel(109, 50), kBlack);
    EXPECT_EQ(thumbnail.pixel(60, 92), kBlack);
    // Column 10 lies inside the card's rectangle (10, 19, 109, 92), so the card is drawn over the
    // bevel's grey there.
    EXPECT_NE(thumbnail.pixel(10, 50), kGrey); // the card covers the bevel's left line
}

} // namespace
