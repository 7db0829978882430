/*
 * Checks how buildNewImage composes the image a transition reveals, and how drawCaption places and
 * shadows text. A NewImageContent carries the size, the fill colour, an optional background
 * picture with its mode, an optional picture with its target rect, and the caption, and
 * buildNewImage turns it into one image. The caption tests measure the text with the same font on
 * a probe image and compare the drawn ink against captionOrigin, so the painting and the layout
 * rule must agree. The anonymous-namespace helpers build solid or position-coded pictures and find
 * the bounding box of every pixel that differs from the background.
 */
#include "picshow/newimage.h"

#include "codecs/pictureloader.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace gf;

namespace
{

// RGB888 is the format buildNewImage is asserted to return, so whole images built here can be
// compared with ==.
QImage solid(QSize size, QColor color)
{
    QImage image(size, QImage::Format_RGB888);
    image.fill(color);
    return image;
}

// A picture whose every pixel tells where it lies.
QImage coordinatePicture(int w, int h)
{
    // Red is 40*x+10 and green 40*y+10, which stay distinct and under 256 for x and y up to 6.
    // Tiling or stretching errors therefore show up as wrong pixels.
    QImage image(w, h, QImage::Format_RGB888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(40 * x + 10, 40 * y + 10, 200));
    return image;
}

// Red fill with no picture and no background picture. Tests add these themselves, so any pixel
// left red was not touched by them.
NewImageContent plainContent(QSize size)
{
    NewImageContent content;
    content.size = size;
    content.color = Qt::red;
    content.withPicture = false;
    return content;
}

// The bounding box of the pixels that are not `background`.
QRect inkBox(const QImage& image, QRgb background)
{
    // Starts as a null QRect and grows by uniting single-pixel rects. An image with no differing
    // pixel returns the null rect, which equals QRect().
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background)
                box |= QRect(x, y, 1, 1);
    return box;
}

QFont sharpFont(int points)
{
    // Antialiasing off keeps every text pixel at the exact caption colour, so exact-pixel and
    // ink-box comparisons are deterministic.
    QFont font(QStringLiteral("DejaVu Sans"), points);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

} // namespace

// A 3x2 picture on a 10x5 image. bmTiled repeats it from the origin, so pixel (x,y) equals source
// (x%3, y%2). bmStretched covers every pixel. bmNone and bmCentered are expected to leave the red
// colour everywhere in this setup.
TEST(NewImage, BackgroundModes)
{
    const QImage background = coordinatePicture(3, 2);
    for (TBackgroundMode mode : {bmNone, bmTiled, bmStretched, bmCentered}) {
        SCOPED_TRACE(int(mode));
        NewImageContent content = plainContent(QSize(10, 5));
        content.background = background;
        content.backgroundMode = mode;
        const QImage image = buildNewImage(content);
        ASSERT_EQ(image.format(), QImage::Format_RGB888);
        ASSERT_EQ(image.size(), QSize(10, 5));
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 10; ++x) {
                const QRgb pixel = image.pixel(x, y);
                if (mode == bmTiled)
                    // Tiles start at the top-left corner; the last row and column are cut.
                    ASSERT_EQ(pixel, background.pixel(x % 3, y % 2)) << x << "," << y;
                else if (mode == bmStretched)
                    ASSERT_NE(pixel, qRgb(255, 0, 0)) << x << "," << y;
                else
                    ASSERT_EQ(pixel, qRgb(255, 0, 0)) << x << "," << y;
            }
        if (mode == bmStretched) {
            // The corners of the stretched picture are its own corners.
            EXPECT_EQ(image.pixel(0, 0), background.pixel(0, 0));
            // Stretching 3x2 over 10x5 maps the last pixel (9,4) to the source's last pixel (2,1).
            EXPECT_EQ(image.pixel(9, 4), background.pixel(2, 1));
        }
    }
}

// A tiling mode with no background picture falls back to the plain colour fill.
TEST(NewImage, ColourOnlyWithoutBackgroundPicture)
{
    NewImageContent content = plainContent(QSize(6, 4));
    content.backgroundMode = bmTiled;
    EXPECT_EQ(buildNewImage(content),
              solid(QSize(6, 4), Qt::red).convertToFormat(QImage::Format_RGB888));
}

// The picture is drawn into pictureRect over the tiled background, and every pixel outside it
// keeps the background's green.
TEST(NewImage, PictureInItsTargetOverTheBackground)
{
    NewImageContent content = plainContent(QSize(20, 10));
    content.background = solid(QSize(2, 2), Qt::green);
    content.backgroundMode = bmTiled;
    content.withPicture = true;
    content.picture = solid(QSize(8, 6), Qt::blue);
    content.pictureRect = QRect(6, 2, 8, 6);
    const QImage image = buildNewImage(content);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(image.pixel(x, y),
                      content.pictureRect.contains(x, y) ? qRgb(0, 0, 255) : qRgb(0, 255, 0))
                << x << "," << y;

    // Scaled into a larger target, and left out for a bare background.
    content.pictureRect = QRect(-5, 1, 30, 4);
    const QImage scaled = buildNewImage(content);
    // A target from x = -5 to 25 is clipped to the 20-pixel image, so the ink spans columns 0..19
    // and rows 1..4.
    EXPECT_EQ(inkBox(scaled, qRgb(0, 255, 0)), QRect(0, 1, 20, 4));
    content.withPicture = false;
    content.showCaption = true;
    content.caption.text = QStringLiteral("Hidden");
    // With withPicture false, neither the picture nor the caption is drawn, even though
    // showCaption is set and the text is non-empty.
    EXPECT_EQ(inkBox(buildNewImage(content), qRgb(0, 255, 0)), QRect());
}

// For each position, the caption's ink box must equal the position-0 box shifted by
// captionOrigin(position) minus (8,8), the origin of position 0. Position 9 lies outside 0..6 and
// must still follow captionOrigin.
TEST(NewImage, CaptionPositionsMoveTheTextByTheRule)
{
    const QSize size(200, 100);
    CaptionStyle caption;
    caption.text = QStringLiteral("Glimmer");
    caption.font = sharpFont(12);
    caption.color = Qt::white;
    QImage probe = solid(size, Qt::red);
    // The width and point size are measured with the caption font on a probe image of the target's
    // size and format, the same kind of paint device drawCaption paints on.
    const int textWidth = QFontMetrics(caption.font, &probe).horizontalAdvance(caption.text);
    const int points = captionPointSize(caption.font, probe);
    EXPECT_EQ(points, 12);

    auto inkAt = [&](int position) {
        QImage image = solid(size, Qt::red);
        caption.placement = CaptionPlacement{position, 31, 57};
        drawCaption(image, caption);
        return inkBox(image, qRgb(255, 0, 0));
    };
    // Position 0 is the reference; its origin (8,8) is subtracted below to turn other origins into
    // offsets.
    const QRect reference = inkAt(0);
    ASSERT_FALSE(reference.isEmpty());
    for (int position : {1, 2, 3, 4, 5, 6, 9}) {
        SCOPED_TRACE(position);
        const QPoint origin =
            captionOrigin(CaptionPlacement{position, 31, 57}, size, textWidth, points);
        EXPECT_EQ(inkAt(position), reference.translated(origin - QPoint(8, 8)));
    }
}

// Twenty M's at 10 points are wider than 64 pixels. Centred at the bottom, the origin's x goes
// negative, so the ink reaches both edge columns, 0 and 63.
TEST(NewImage, WideCaptionAtBottomCentreIsCutOnBothSides)
{
    QImage image = solid(QSize(64, 48), Qt::red);
    CaptionStyle caption;
    caption.text = QStringLiteral("MMMMMMMMMMMMMMMMMMMM");
    caption.font = sharpFont(10);
    caption.color = Qt::white;
    caption.placement.position = 4;
    drawCaption(image, caption);
    const QRect ink = inkBox(image, qRgb(255, 0, 0));
    EXPECT_EQ(ink.left(), 0);
    EXPECT_EQ(ink.right(), 63);
}

// The shadowed drawing must equal the plain text, plus black wherever the plain text lies one
// pixel up and left, that is at (x-1, y-1), and wherever the text itself does not cover the pixel.
TEST(NewImage, CaptionShadowIsBlackOnePixelRightAndBelow)
{
    const QSize size(120, 40);
    CaptionStyle caption;
    caption.text = QStringLiteral("Ay|W");
    caption.font = sharpFont(16);
    caption.color = Qt::white;
    caption.placement.position = 0;

    QImage plain = solid(size, Qt::red);
    drawCaption(plain, caption);
    caption.shadow = true;
    QImage shadowed = solid(size, Qt::red);
    drawCaption(shadowed, caption);

    // The bounds check makes pixels whose (x-1, y-1) falls off the image count as not text.
    auto isText = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < size.width() && y < size.height() &&
               plain.pixel(x, y) == qRgb(255, 255, 255);
    };
    int textPixels = 0;
    int shadowPixels = 0;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            // Without smoothing every pixel is text, shadow or background.
            ASSERT_TRUE(plain.pixel(x, y) == qRgb(255, 255, 255) ||
                        plain.pixel(x, y) == qRgb(255, 0, 0));
            QRgb expected = qRgb(255, 0, 0);
            if (isText(x, y)) {
                expected = qRgb(255, 255, 255);
                ++textPixels;
            } else if (isText(x - 1, y - 1)) {
                expected = qRgb(0, 0, 0);
                ++shadowPixels;
            }
            ASSERT_EQ(shadowed.pixel(x, y), expected) << x << "," << y;
        }
    // The minimum counts keep the test from passing with a caption that drew nothing.
    EXPECT_GT(textPixels, 20);
    EXPECT_GT(shadowPixels, 10);
}

// A PNG with transparent parts shows the show's background through them, as the player draws
// it: the decoder keeps the alpha, the new image lays the picture over the background.
TEST(NewImage, TransparentPngShowsTheBackgroundThroughIt)
{
    // Three vertical bands: fully clear for x < 10, half-transparent white for x < 20, opaque blue
    // beyond.
    QImage png(40, 30, QImage::Format_ARGB32);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            png.setPixel(x, y,
                         x < 10   ? qRgba(0, 0, 0, 0)         // clear
                         : x < 20 ? qRgba(255, 255, 255, 128) // half
                                  : qRgb(30, 40, 200));       // opaque
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("clear.png"));
    // Saved as PNG and read back through loadPicture, so the decoder's handling of alpha is part
    // of what is checked.
    ASSERT_TRUE(png.save(path, "PNG"));

    NewImageContent content;
    content.size = QSize(60, 50);
    content.color = QColor(0, 160, 0);
    content.picture = loadPicture(path);
    content.pictureRect = QRect(10, 10, 40, 30);
    // Format_RGB32 overrides the format of the built image, so pixels are read back without alpha.
    content.format = QImage::Format_RGB32;
    const QImage image = buildNewImage(content);

    EXPECT_EQ(image.pixel(5, 5), qRgb(0, 160, 0));   // outside the picture
    EXPECT_EQ(image.pixel(15, 20), qRgb(0, 160, 0)); // through its clear part
    // Half-white over (0,160,0) at alpha 128/255: red 255*0.502 ≈ 128, green 160*0.498 + 255*0.502
    // ≈ 207, blue ≈ 128. The tolerance of 2 allows for rounding in the blend.
    const QRgb half = image.pixel(25, 20);
    EXPECT_NEAR(qRed(half), 128, 2);
    EXPECT_NEAR(qGreen(half), 207, 2);
    EXPECT_NEAR(qBlue(half), 128, 2);
    EXPECT_EQ(image.pixel(40, 20), qRgb(30, 40, 200));
}
