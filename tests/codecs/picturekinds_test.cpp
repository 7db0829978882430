// Every picture kind by its extension: (file name, content) gives a decoded size and a probe
// pixel, or the exact error. The pictures are made here: Qt writes PNG, WebP and TIFF, libheif's
// encoders HEIC and AVIF.
#include "codecs/pictureloader.h"
#include "platform/error.h"
#include "tests/codecs/picturefixtures.h"
#include "tests/support/testfolders.h"

#include <QBuffer>
#include <QImageWriter>

#include <gtest/gtest.h>

#include <ostream>

namespace
{

using gf::test::HeifCoding;

const QColor kRed(220, 40, 40);
const QColor kBlue(40, 60, 220);

// 40 x 30: the left half red, the right half blue. With `clear` the left half is transparent.
QImage halves(bool clear = false)
{
    QImage image(40, 30, clear ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            image.setPixel(x, y, x < 20 ? (clear ? qRgba(0, 0, 0, 0) : kRed.rgb()) : kBlue.rgb());
    return image;
}

QByteArray written(const QImage& image, const char* format, int quality = 100,
                   QImageIOHandler::Transformations turn = QImageIOHandler::TransformationNone)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    writer.setTransformation(turn);
    EXPECT_TRUE(writer.write(image)) << format << ": " << writer.errorString().toStdString();
    return bytes;
}

enum class Content {
    Jpeg,
    Png,
    ClearPng,
    WebP,
    ClearWebP,
    Tiff,
    TiffTurned,
    Heic,
    ClearHeic,
    Avif,
    Text
};

QByteArray contentOf(Content content)
{
    switch (content) {
    case Content::Jpeg:
        return written(halves(), "jpg", 95);
    case Content::Png:
        return written(halves(), "png");
    case Content::ClearPng:
        return written(halves(true), "png");
    case Content::WebP:
        return written(halves(), "webp", 90);
    case Content::ClearWebP:
        return written(halves(true), "webp", 100); // lossless
    case Content::Tiff:
        return written(halves(), "tiff");
    case Content::TiffTurned: // stored as is, to be turned a quarter clockwise when shown
        return written(halves(), "tiff", 100, QImageIOHandler::TransformationRotate90);
    case Content::Heic:
        return gf::test::encodeHeif(halves(), HeifCoding::Heic);
    case Content::ClearHeic:
        return gf::test::encodeHeif(halves(true), HeifCoding::Heic);
    case Content::Avif:
        return gf::test::encodeHeif(halves(), HeifCoding::Avif);
    case Content::Text:
        return "This is not a picture.\n";
    }
    return {};
}

struct KindCase {
    const char* fileName;
    Content content;
    QSize size;        // decoded, upright
    QPoint probe;      // a pixel well inside one half
    QRgb colour;       // expected there, alpha included
    int tolerance;     // per channel, for lossy coding
    const char* error; // after "Cannot decode <path>: ", instead of a size
};

void PrintTo(const KindCase& c, std::ostream* os)
{
    *os << c.fileName;
}

class PictureKinds : public gf::test::FoldersTest, public ::testing::WithParamInterface<KindCase>
{
};
using PictureKindsFiles = gf::test::FoldersTest;

TEST_P(PictureKinds, DecodeToTheirSizeAndColoursOrSayWhatTheyAreNot)
{
    const KindCase c = GetParam();
    const QByteArray bytes = contentOf(c.content);
    if (bytes.isEmpty())
        GTEST_SKIP() << "libheif has no encoder for " << c.fileName;
    const QString path = dirs.writeFile(QString::fromUtf8(c.fileName), bytes);
    if (c.error) {
        const QString expected =
            QStringLiteral("Cannot decode %1: %2")
                .arg(QDir::toNativeSeparators(path), QString::fromUtf8(c.error));
        for (int check = 0; check < 2; ++check) {
            try {
                if (check == 0)
                    gf::loadPicture(path);
                else
                    gf::checkPictureFile(path); // the build's check says the same
                ADD_FAILURE() << "accepted " << c.fileName;
            } catch (const gf::Error& e) {
                EXPECT_EQ(e.text(), expected);
            }
        }
        return;
    }
    const QImage image = gf::loadPicture(path);
    ASSERT_EQ(image.size(), c.size);
    const QRgb got = image.pixel(c.probe);
    EXPECT_NEAR(qAlpha(got), qAlpha(c.colour), c.tolerance) << std::hex << got;
    if (qAlpha(c.colour) != 0) {
        EXPECT_NEAR(qRed(got), qRed(c.colour), c.tolerance) << std::hex << got;
        EXPECT_NEAR(qGreen(got), qGreen(c.colour), c.tolerance) << std::hex << got;
        EXPECT_NEAR(qBlue(got), qBlue(c.colour), c.tolerance) << std::hex << got;
    }
    EXPECT_EQ(image.hasAlphaChannel(),
              qAlpha(c.colour) != 255 || image.format() == QImage::Format_ARGB32);
    EXPECT_NO_THROW(gf::checkPictureFile(path));
    QSize full;
    gf::loadPictureForBox(path, 100, 75, &full);
    EXPECT_EQ(full, c.size);
}

const QRgb kRedPixel = qRgb(220, 40, 40);
const QRgb kBluePixel = qRgb(40, 60, 220);
const QSize kSize(40, 30);

INSTANTIATE_TEST_SUITE_P(
    Files, PictureKinds,
    ::testing::Values(
        // What a file of each kind decodes to.
        KindCase{"photo.png", Content::Png, kSize, {8, 15}, kRedPixel, 0, nullptr},
        KindCase{"PHOTO.PNG", Content::Png, kSize, {32, 15}, kBluePixel, 0, nullptr},
        KindCase{"clear.png", Content::ClearPng, kSize, {8, 15}, qRgba(0, 0, 0, 0), 0, nullptr},
        KindCase{"clear2.png", Content::ClearPng, kSize, {32, 15}, kBluePixel, 0, nullptr},
        KindCase{"photo.jfif", Content::Jpeg, kSize, {8, 15}, kRedPixel, 16, nullptr},
        KindCase{"photo.JPE", Content::Jpeg, kSize, {32, 15}, kBluePixel, 16, nullptr},
        KindCase{"photo.webp", Content::WebP, kSize, {8, 15}, kRedPixel, 16, nullptr},
        KindCase{"clear.webp", Content::ClearWebP, kSize, {8, 15}, qRgba(0, 0, 0, 0), 0, nullptr},
        KindCase{"scan.tif", Content::Tiff, kSize, {32, 15}, kBluePixel, 0, nullptr},
        KindCase{"scan.TIFF", Content::Tiff, kSize, {8, 15}, kRedPixel, 0, nullptr},
        // Turned upright by its own orientation: the red half comes on top.
        KindCase{"turned.tiff", Content::TiffTurned, {30, 40}, {15, 8}, kRedPixel, 0, nullptr},
        KindCase{"phone.heic", Content::Heic, kSize, {8, 15}, kRedPixel, 16, nullptr},
        KindCase{"phone.HEIF", Content::Heic, kSize, {32, 15}, kBluePixel, 16, nullptr},
        KindCase{"clear.heic", Content::ClearHeic, kSize, {8, 15}, qRgba(0, 0, 0, 0), 8, nullptr},
        KindCase{"photo.avif", Content::Avif, kSize, {8, 15}, kRedPixel, 16, nullptr},
        // Content of another kind than the extension names.
        KindCase{"jpeg.png", Content::Jpeg, {}, {}, 0, 0, "Not a PNG file: starts with 0xff 0xd8"},
        KindCase{"png.webp", Content::Png, {}, {}, 0, 0, "Not a WebP file: starts with 0x89 0x50"},
        KindCase{"webp.tif", Content::WebP, {}, {}, 0, 0, "Not a TIFF file: starts with 0x52 0x49"},
        KindCase{"tiff.png", Content::Tiff, {}, {}, 0, 0, "Not a PNG file: starts with 0x49 0x49"},
        KindCase{
            "jpeg.heic", Content::Jpeg, {}, {}, 0, 0, "Not a HEIF file: starts with 0xff 0xd8"},
        KindCase{
            "avif.heic", Content::Avif, {}, {}, 0, 0, "Not a HEIC file: it holds an AVIF picture"},
        KindCase{
            "heic.avif", Content::Heic, {}, {}, 0, 0, "Not an AVIF file: it holds a HEIC picture"},
        KindCase{"png.jpg", Content::Png, {}, {}, 0, 0, "Not a JPEG file: starts with 0x89 0x50"},
        KindCase{
            "webp.bmp", Content::WebP, {}, {}, 0, 0, "Not a Windows bitmap: starts with 0x52 0x49"},
        KindCase{
            "text.avif", Content::Text, {}, {}, 0, 0, "Not a HEIF file: starts with 0x54 0x68"},
        KindCase{
            "text.webp", Content::Text, {}, {}, 0, 0, "Not a WebP file: starts with 0x54 0x68"}));

// A HEIC file's own thumbnail serves a card when it covers the card's box, as a JPEG's EXIF
// thumbnail does; the whole picture is decoded otherwise, and always for loadPicture().
TEST_F(PictureKindsFiles, HeicThumbnailServesTheCardWhenLargeEnough)
{
    const QImage photo = gf::test::photoLike(400, 300, 7);
    for (const int side : {160, 64}) {
        const QByteArray bytes = gf::test::encodeHeif(photo, HeifCoding::Heic, 80, side);
        if (bytes.isEmpty())
            GTEST_SKIP() << "libheif has no HEVC encoder";
        const QString path = dirs.writeFile(QStringLiteral("phone%1.heic").arg(side), bytes);
        QSize full;
        const QImage card = gf::loadPictureForBox(path, 100, 75, &full);
        EXPECT_EQ(full, QSize(400, 300));
        EXPECT_EQ(card.size(), side == 160 ? QSize(160, 120) : QSize(400, 300)) << side;
        EXPECT_EQ(gf::loadPicture(path).size(), QSize(400, 300));
    }
}

} // namespace
