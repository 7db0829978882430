#include "codecs/pictureloader.h"
#include "engine/picturebudget.h"
#include "platform/error.h"
#include "tests/codecs/picturefixtures.h"
#include "tests/support/testfolders.h"

#include <QDir>
#include <QImageReader>

#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace
{

using gf::PictureKind;
using gf::test::encodeGif;
using gf::test::encodeWithQt;
using gf::test::solid;

// ---- The extension rule -------------------------------------------------------------------

struct KindCase {
    const char* path;
    PictureKind kind;
};

class PictureKindOf : public ::testing::TestWithParam<KindCase>
{
};

TEST_P(PictureKindOf, FollowsTheLastExtensionWithoutRegardToCase)
{
    EXPECT_EQ(gf::pictureKindOf(QString::fromUtf8(GetParam().path)), GetParam().kind);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, PictureKindOf,
    ::testing::Values(
        KindCase{"/p/a.jpg", PictureKind::Jpeg}, KindCase{"/p/a.JPG", PictureKind::Jpeg},
        KindCase{"/p/a.jpeg", PictureKind::Jpeg}, KindCase{"/p/a.JpEg", PictureKind::Jpeg},
        KindCase{"/p/a.tar.jpg", PictureKind::Jpeg}, KindCase{"/p/a.gif", PictureKind::Gif},
        KindCase{"/p/a.GIF", PictureKind::Gif}, KindCase{"/p/a.bmp", PictureKind::Bitmap},
        KindCase{"/p/a.png", PictureKind::Png}, KindCase{"/p/a.jpg.bmp", PictureKind::Bitmap},
        KindCase{"/p/a.pcx", PictureKind::Bitmap}, KindCase{"/p/a.WebP", PictureKind::WebP},
        KindCase{"/p/a.tif", PictureKind::Tiff}, KindCase{"/p/a.TIFF", PictureKind::Tiff},
        KindCase{"/p/a.heic", PictureKind::Heic}, KindCase{"/p/a.HEIF", PictureKind::Heic},
        KindCase{"/p/a.avif", PictureKind::Avif}, KindCase{"/p/a.png.webp.x", PictureKind::Bitmap},
        KindCase{"/p/a.jpe", PictureKind::Jpeg}, KindCase{"/p/a.JFIF", PictureKind::Jpeg},
        KindCase{"/p/a.jfif.jif", PictureKind::Bitmap},
        KindCase{"/p/noextension", PictureKind::Bitmap},
        KindCase{"/p.jpg/noextension", PictureKind::Bitmap}));

// ---- Decoding by extension ----------------------------------------------------------------

enum class Content { Jpeg, Gif, Bmp, Png, Text };

const QColor kOrange(230, 120, 40);
const QColor kRed(200, 30, 30);
const QColor kBlue(30, 40, 200);

QByteArray contentBytes(Content content)
{
    const QImage picture = solid(40, 30, kOrange);
    switch (content) {
    case Content::Jpeg:
        return encodeWithQt(picture, "jpg");
    case Content::Gif: // two frames: only the first is shown
        return encodeGif({solid(40, 30, kRed), solid(40, 30, kBlue)});
    case Content::Bmp:
        return encodeWithQt(picture, "bmp");
    case Content::Png:
        return encodeWithQt(picture, "png");
    case Content::Text:
        return "This is not a picture.\n";
    }
    return {};
}

struct LoadCase {
    const char* fileName;
    Content content;
    bool loads;
};

void PrintTo(const LoadCase& c, std::ostream* os)
{
    *os << c.fileName;
}

class LoadPicture : public gf::test::FoldersTest, public ::testing::WithParamInterface<LoadCase>
{
};

void expectColourNear(QRgb actual, const QColor& expected, int tolerance)
{
    EXPECT_NEAR(qRed(actual), expected.red(), tolerance);
    EXPECT_NEAR(qGreen(actual), expected.green(), tolerance);
    EXPECT_NEAR(qBlue(actual), expected.blue(), tolerance);
}

TEST_P(LoadPicture, DecodesWithTheDecoderOfTheExtensionOnly)
{
    const LoadCase c = GetParam();
    const QString path = dirs.writeFile(QString::fromUtf8(c.fileName), contentBytes(c.content));
    if (!c.loads) {
        try {
            gf::loadPicture(path);
            FAIL() << "decoded " << c.fileName;
        } catch (const gf::Error& e) {
            EXPECT_TRUE(e.text().contains(path)) << e.text().toStdString();
            // The decoder's own words follow the path.
            EXPECT_GT(e.text().size(), path.size() + 20) << e.text().toStdString();
        }
        return;
    }
    QSize fullSize;
    const QImage image = gf::loadPictureForBox(path, 100, 75, &fullSize);
    EXPECT_EQ(image.size(), QSize(40, 30));
    EXPECT_EQ(fullSize, QSize(40, 30));
    EXPECT_EQ(image.format(), QImage::Format_RGB32);
    const QColor expected = c.content == Content::Gif ? kRed : kOrange;
    expectColourNear(image.pixel(20, 15), expected, c.content == Content::Jpeg ? 6 : 0);
    EXPECT_EQ(gf::loadPicture(path), image);
}

INSTANTIATE_TEST_SUITE_P(
    Files, LoadPicture,
    ::testing::Values(
        LoadCase{"photo.jpg", Content::Jpeg, true}, LoadCase{"PHOTO.JPG", Content::Jpeg, true},
        LoadCase{"photo.Jpeg", Content::Jpeg, true}, LoadCase{"frames.gif", Content::Gif, true},
        LoadCase{"FRAMES.GIF", Content::Gif, true}, LoadCase{"plain.bmp", Content::Bmp, true},
        LoadCase{"bitmap.dib", Content::Bmp, true},   // any other: a bitmap
        LoadCase{"bitmap", Content::Bmp, true},       // no extension: a bitmap
        LoadCase{"png.bmp", Content::Png, false},     // never sniffed
        LoadCase{"picture.pcx", Content::Png, false}, // read as a bitmap
        LoadCase{"picture.png", Content::Png, true}, LoadCase{"bitmap.png", Content::Bmp, false},
        LoadCase{"jpeg.gif", Content::Jpeg, false}, LoadCase{"jpeg.bmp", Content::Jpeg, false},
        LoadCase{"gif.jpg", Content::Gif, false}, LoadCase{"bitmap.jpeg", Content::Bmp, false},
        LoadCase{"text.gif", Content::Text, false}, LoadCase{"text.bmp", Content::Text, false},
        LoadCase{"text.jpg", Content::Text, false}));

TEST_F(LoadPicture, NotAJpegNamesTheFileAndLibjpegsReason)
{
    const QString path = dirs.writeFile("text.jpg", "hello");
    try {
        gf::loadPicture(path);
        FAIL();
    } catch (const gf::Error& e) {
        EXPECT_EQ(e.text(), "Cannot decode " + path + ": Not a JPEG file: starts with 0x68 0x65");
    }
}

TEST_F(LoadPicture, TransparentGifPartsShowWhatLiesBelow)
{
    QImage frame(4, 4, QImage::Format_Indexed8);
    frame.setColorTable({qRgba(0, 0, 0, 0), qRgb(0, 128, 0)});
    frame.fill(0);
    frame.setPixel(0, 0, 1);
    // Mark index 0 transparent with a graphic control extension before the image.
    QByteArray gif = encodeGif({frame});
    const int image = gif.indexOf(',', 13 + 768);
    gif.insert(image, QByteArray("\x21\xF9\x04\x01\x00\x00\x00\x00", 8));
    const QString path = dirs.writeFile("clear.gif", gif);
    const QImage loaded = gf::loadPicture(path);
    EXPECT_EQ(loaded.format(), QImage::Format_ARGB32);
    EXPECT_EQ(loaded.pixel(0, 0), qRgb(0, 128, 0));
    EXPECT_EQ(qAlpha(loaded.pixel(3, 3)), 0);
    // Without a transparent colour the same picture is opaque.
    const QImage plain = gf::loadPicture(dirs.writeFile("plain.gif", encodeGif({frame})));
    EXPECT_EQ(plain.format(), QImage::Format_RGB32);
    EXPECT_EQ(plain.pixel(3, 3), qRgb(0, 0, 0));
}

// A GIF is the part of its screen its image fills: a screen of 65284 x 2560 claimed by a file of
// a few bytes costs nothing but that image.
TEST_F(LoadPicture, GifIsAsLargeAsWhatItsImageFillsOfItsScreen)
{
    struct Case {
        const char* screen; // width and height, little-endian
        const char* image;  // left, top, width, height
        QSize size;
    } cases[] = {
        {"04ff000a", "0000000002000200", {2, 2}}, // 65284 x 2560, a 2 x 2 image
        {"0a000a00", "0000000002000200", {2, 2}}, // 10 x 10, the image in the corner
        {"0a000a00", "0900090002000200", {1, 1}}, // 10 x 10, the image half outside
        {"0a000a00", "f0fff0ff02000200", {2, 2}}, // the image beyond the screen
        {"00000000", "0300030002000200", {2, 2}}, // a screen of no size
    };
    for (const Case& c : cases) {
        QByteArray gif = encodeGif({solid(2, 2, kRed)});
        gif.replace(6, 4, QByteArray::fromHex(c.screen));
        const int descriptor = gif.indexOf(',', 13 + 768);
        ASSERT_GT(descriptor, 0);
        gif.replace(descriptor + 1, 8, QByteArray::fromHex(c.image));
        const QString path = dirs.writeFile("screen.gif", gif);
        gf::PictureBudget::shared().resetPeak();
        QSize full;
        const QImage image = gf::loadPictureForBox(path, 100, 75, &full);
        EXPECT_EQ(image.size(), c.size) << c.screen << " " << c.image;
        EXPECT_EQ(full, c.size) << c.screen << " " << c.image;
        EXPECT_EQ(gf::checkPictureFile(path), c.size) << c.screen << " " << c.image;
        EXPECT_LE(gf::PictureBudget::shared().peak(), 64) << c.screen << " " << c.image;
    }
}

// A build checks a photo that ends with its end marker from its header alone, and any other
// whole: a header larger than what is read first (a big colour profile), data after the end,
// and a file cut short anywhere are each told as they are.
TEST_F(LoadPicture, TheBuildsCheckFindsEveryPhotoCutShort)
{
    const QByteArray plain = gf::test::encodeWithQt(gf::test::photoLike(640, 480, 3), "jpg", 95);
    // Six comment segments of 60,000 bytes after the start: a header of 360 KB.
    QByteArray bigHeader = plain.left(2);
    for (int k = 0; k < 6; ++k)
        bigHeader += QByteArray::fromHex("fffeea62") + QByteArray(60000, char('a' + k));
    bigHeader += plain.mid(2);
    // Two of them: a header of 120 KB, past the check's first read.
    QByteArray longerHeader = plain.left(2);
    for (int k = 0; k < 2; ++k)
        longerHeader += QByteArray::fromHex("fffeea62") + QByteArray(60000, char('a' + k));
    longerHeader += plain.mid(2);
    const int imageData = gf::test::findJpegMarker(plain, 0xda) + 20;
    const struct Case {
        const char* name;
        QByteArray bytes;
        bool cutShort;
    } cases[] = {
        {"whole", plain, false},
        {"a large header, whole", bigHeader, false},
        {"data after its end", plain + QByteArray(5000, '\x11'), false},
        {"cut in its image data", plain.left(plain.size() * 2 / 3), true},
        {"cut two bytes short", plain.left(plain.size() - 2), true},
        {"a large header, cut short", bigHeader.left(bigHeader.size() - 100), true},
        {"a longer header, whole", longerHeader, false},
        {"a longer header, cut short", longerHeader.left(longerHeader.size() - 100), true},
        {"cut just after its image data begins", plain.left(imageData), true},
    };
    for (const Case& c : cases) {
        const QString path = dirs.writeFile("check.jpg", c.bytes);
        bool cutShort = !c.cutShort;
        EXPECT_EQ(gf::checkPictureFile(path, &cutShort), QSize(640, 480)) << c.name;
        EXPECT_EQ(cutShort, c.cutShort) << c.name;
    }
}

TEST_F(LoadPicture, MissingFileOrFolderCannotBeOpened)
{
    QDir(dirs.root()).mkdir("folder.jpg");
    QDir(dirs.root()).mkdir("folder.bmp");
    for (const char* name :
         {"missing.jpg", "missing.gif", "missing.bmp", "folder.jpg", "folder.bmp"}) {
        const QString path = dirs.root() + QString::fromUtf8(name);
        try {
            gf::loadPicture(path);
            ADD_FAILURE() << name;
        } catch (const gf::Error& e) {
            EXPECT_TRUE(e.text().startsWith("Cannot open file " + path)) << e.text().toStdString();
        }
    }
}

// ---- Large pictures -----------------------------------------------------------------------

TEST_F(LoadPicture, FiftyMegapixelJpegLoads)
{
    const int width = 8000, height = 6250;
    const QByteArray jpeg = gf::test::compressJpeg(
        width, height, gf::test::JpegColours::Rgb, 90, [&](int, std::uint8_t* row) {
            for (int x = 0; x < width; ++x) {
                row[3 * x] = 20;
                row[3 * x + 1] = static_cast<std::uint8_t>(x * 255 / width);
                row[3 * x + 2] = 200;
            }
        });
    const QString path = dirs.writeFile("large.jpg", jpeg);
    const QImage image = gf::loadPicture(path);
    ASSERT_EQ(image.size(), QSize(width, height));
    expectColourNear(image.pixel(width / 2, height - 1), QColor(20, 127, 200), 6);

    QSize fullSize;
    const QImage reduced = gf::loadPictureForBox(path, 100, 75, &fullSize);
    EXPECT_EQ(fullSize, QSize(width, height));
    EXPECT_EQ(reduced.size(), QSize(1000, 782)); // 1/8, rounded up
}

TEST_F(LoadPicture, BitmapAboveQtsDefaultAllocationLimitLoads)
{
    // 11600 x 11600 at 8 bits is more than the 128 MB Qt's readers allow by default.
    const int side = 11600;
    const QString path = dirs.writeFile("large.bmp", gf::test::rle8Bitmap(side, side, kBlue));
    const QImage image = gf::loadPicture(path);
    ASSERT_EQ(image.size(), QSize(side, side));
    EXPECT_EQ(image.pixel(side - 1, side - 1), kBlue.rgb());
    EXPECT_GE(QImageReader::allocationLimit(), 1024);
}

} // namespace

namespace
{

// A GIF of 43 bytes that announces 16000 x 16000 pixels with a transparent colour.
QByteArray hugeGif()
{
    QByteArray gif("GIF89a");
    gif += QByteArray::fromHex("803e803e"
                               "800000");       // screen 16000 x 16000, 2 colours
    gif += QByteArray::fromHex("000000ffffff"); // the colour table
    gif += QByteArray::fromHex("21f90401000000"
                               "00");                   // colour 0 is transparent
    gif += QByteArray::fromHex("2c00000000803e803e00"); // one image, the whole screen
    gif += QByteArray::fromHex("0202440100"
                               "3b");
    return gif;
}

TEST_F(LoadPicture, APictureCostingMoreThanTheLimitWithItsCopiesIsRefused)
{
    const QByteArray gif = hugeGif();
    ASSERT_EQ(gif.size(), 43);
    const QString path = dirs.writeFile("huge.gif", gif);
    gf::PictureBudget::shared().resetPeak();
    try {
        gf::loadPicture(path);
        ADD_FAILURE() << "loaded";
    } catch (const gf::Error& e) {
        EXPECT_TRUE(e.text().contains(path)) << e.what();
        EXPECT_TRUE(e.text().contains("16000 x 16000 pixels is too large")) << e.what();
    }
    // Refused from its header: nothing was reserved, let alone decoded.
    EXPECT_EQ(gf::PictureBudget::shared().peak(), 0);
    EXPECT_EQ(gf::PictureBudget::shared().inUse(), 0);
}

// A card is drawn from a JPEG's EXIF thumbnail when it has the photo's proportions and covers
// the card's box; else the photo itself is decoded (reduced). The photo is red, the thumbnail
// green, so the colour tells which one was read.
TEST_F(LoadPicture, ExifThumbnailServesTheCardWhenItIsLargeEnough)
{
    const struct Case {
        QSize photo;
        QSize thumbnail; // empty: damaged thumbnail bytes
        int orientation;
        QSize expected; // the picture the box decoding gives
        bool fromThumbnail;
    } cases[] = {
        {{1600, 1200}, {160, 120}, 1, {160, 120}, true},
        {{1600, 1200}, {100, 75}, 1, {100, 75}, true},    // just covers 100 x 75
        {{1600, 1200}, {80, 60}, 1, {200, 150}, false},   // too small: the photo at 1/8
        {{1500, 1000}, {160, 120}, 1, {188, 125}, false}, // bars: not the photo's proportions
        {{1500, 1000}, {160, 107}, 1, {160, 107}, true},
        {{1600, 1200}, {160, 120}, 6, {120, 160}, true}, // turned as the photo is
        {{1600, 1200}, {}, 1, {200, 150}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.photo.width() << "x" << c.photo.height() << " " << c.thumbnail.width()
                     << "x" << c.thumbnail.height() << " o" << c.orientation);
        const QByteArray photo =
            encodeWithQt(solid(c.photo.width(), c.photo.height(), kRed), "jpg");
        const QByteArray thumbnail =
            c.thumbnail.isEmpty()
                ? QByteArray("\xff\xd8 not a picture")
                : encodeWithQt(solid(c.thumbnail.width(), c.thumbnail.height(), Qt::green), "jpg");
        const QString path = dirs.writeFile(
            "camera.jpg", gf::test::withExifThumbnail(photo, thumbnail, c.orientation));
        QSize full;
        const QImage card = gf::loadPictureForBox(path, 100, 75, &full);
        EXPECT_EQ(card.size(), c.expected);
        const bool swaps = c.orientation >= 5;
        EXPECT_EQ(full, swaps ? c.photo.transposed() : c.photo);
        expectColourNear(card.pixel(card.width() / 2, card.height() / 2),
                         c.fromThumbnail ? QColor(Qt::green) : kRed, 8);
        // The whole picture is always the photo.
        const QImage whole = gf::loadPicture(path);
        EXPECT_EQ(whole.size(), swaps ? c.photo.transposed() : c.photo);
        expectColourNear(whole.pixel(10, 10), kRed, 8);
    }
}

TEST(PictureCost, DecodedPixelsAndThePlainCopy)
{
    struct Case {
        QSize size;
        QImage::Format decoded;
        qint64 cost;
    } cases[] = {
        {{100, 10}, QImage::Format_RGB32, 4000},             // JPEG, 24-bit bitmap: no copy
        {{100, 10}, QImage::Format_ARGB32, 8000},            // with transparency: a copy
        {{100, 10}, QImage::Format_Indexed8, 1000 + 4000},   // rows of 100 bytes, then a copy
        {{101, 10}, QImage::Format_Indexed8, 1040 + 4040},   // rows padded to 4 bytes
        {{100, 10}, QImage::Format_Invalid, 8000},           // unknown: the worst of 32 bits
        {{16000, 16000}, QImage::Format_ARGB32, 2048000000}, // more than kMaxPictureBytes
        {{-5, 10}, QImage::Format_RGB32, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gf::pictureCost(c.size, c.decoded), c.cost) << c.size.width() << " " << c.decoded;
    EXPECT_GT(gf::pictureCost({16000, 16000}, QImage::Format_ARGB32), gf::kMaxPictureBytes);
}

TEST(PictureBudget, HoldsNoMoreThanItsTotalAcrossThreads)
{
    gf::PictureBudget budget(100);
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 50; ++i) {
                budget.acquire(40);
                EXPECT_LE(budget.inUse(), 100);
                budget.release(40);
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    EXPECT_LE(budget.peak(), 80);
    EXPECT_EQ(budget.inUse(), 0);

    // A request above the total goes through once nothing else is held.
    budget.acquire(30);
    std::thread big([&] {
        budget.acquire(500);
        budget.release(500);
    });
    budget.release(30);
    big.join();
    EXPECT_EQ(budget.inUse(), 0);
    EXPECT_EQ(budget.peak(), 500);
}

} // namespace
