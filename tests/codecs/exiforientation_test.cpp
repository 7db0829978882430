#include "codecs/pictureloader.h"
#include "engine/exiforientation.h"
#include "tests/codecs/picturefixtures.h"
#include "tests/support/testfolders.h"

#include <QPainter>
#include <cstdint>
#include <gtest/gtest.h>

using namespace gf;

namespace
{

// 64 x 32 with four coloured quarters (red, green / blue, yellow from the top left).
QImage quarters()
{
    QImage image(64, 32, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(0, 0, 32, 16, Qt::red);
    p.fillRect(32, 0, 32, 16, Qt::green);
    p.fillRect(0, 16, 32, 16, Qt::blue);
    p.fillRect(32, 16, 32, 16, Qt::yellow);
    p.end();
    return image;
}

// EXIF's TIFF structure: a little-endian header and one directory with the orientation tag
// (0x0112, SHORT, 1 value).
QByteArray tiffWithOrientation(int orientation)
{
    QByteArray tiff("II*\0\x08\0\0\0", 8);
    tiff += QByteArray("\x01\0", 2);
    tiff += QByteArray("\x12\x01\x03\0\x01\0\0\0", 8);
    tiff += char(orientation);
    tiff += QByteArray(3, '\0');
    tiff += QByteArray(4, '\0');
    return tiff;
}

QByteArray littleEndian32(std::uint32_t v)
{
    QByteArray b;
    for (int i = 0; i < 4; ++i)
        b += char((v >> (8 * i)) & 0xff);
    return b;
}

// The quarters as a JPEG whose EXIF data gives this orientation: an APP1 segment right after
// the start marker.
QByteArray orientedJpeg(int orientation)
{
    const QByteArray jpeg = gf::test::encodeWithQt(quarters(), "jpg", 95);
    const QByteArray body = QByteArray("Exif\0\0", 6) + tiffWithOrientation(orientation);
    const int length = body.size() + 2;
    QByteArray app1("\xff\xe1", 2);
    app1 += char(length >> 8);
    app1 += char(length & 0xff);
    app1 += body;
    return jpeg.left(2) + app1 + jpeg.mid(2);
}

// The quarters as a lossless WebP in the extended layout: a VP8X chunk announcing EXIF, the
// picture's chunk as Qt writes it, and an EXIF chunk with this orientation (with the "Exif"
// header some writers put in it, or the bare TIFF data).
QByteArray orientedWebP(int orientation, bool exifHeader)
{
    const QByteArray simple = gf::test::encodeWithQt(quarters(), "webp", 100);
    QByteArray vp8x("VP8X", 4);
    vp8x += littleEndian32(10);
    vp8x += QByteArray("\x08\0\0\0", 4);       // flags: EXIF
    vp8x += QByteArray("\x3f\0\0\x1f\0\0", 6); // width - 1, height - 1
    QByteArray exif =
        (exifHeader ? QByteArray("Exif\0\0", 6) : QByteArray()) + tiffWithOrientation(orientation);
    QByteArray exifChunk("EXIF", 4);
    exifChunk += littleEndian32(std::uint32_t(exif.size())) + exif;
    if (exif.size() % 2)
        exifChunk += '\0';
    const QByteArray chunks = vp8x + simple.mid(12) + exifChunk;
    return QByteArray("RIFF", 4) + littleEndian32(std::uint32_t(chunks.size() + 4)) +
           QByteArray("WEBP", 4) + chunks;
}

bool near(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 &&
           std::abs(a.blue() - b.blue()) < 40;
}

using ExifOrientationTest = gf::test::FoldersTest;

TEST_F(ExifOrientationTest, EveryOrientationComesOutUpright)
{
    struct Case {
        int orientation;
        QSize size;
        QColor topLeft;
        QColor topRight;
    };
    const Case cases[] = {
        {1, {64, 32}, Qt::red, Qt::green},    {2, {64, 32}, Qt::green, Qt::red},
        {3, {64, 32}, Qt::yellow, Qt::blue},  {4, {64, 32}, Qt::blue, Qt::yellow},
        {5, {32, 64}, Qt::red, Qt::blue},     {6, {32, 64}, Qt::blue, Qt::red},
        {7, {32, 64}, Qt::yellow, Qt::green}, {8, {32, 64}, Qt::green, Qt::yellow},
    };
    for (const Case& c : cases) {
        for (const int header : {0, 1}) {
            // A WebP's EXIF chunk turns it as a JPEG's EXIF segment does.
            const QByteArray webp = orientedWebP(c.orientation, header);
            const QString webpPath =
                dirs.writeFile(QStringLiteral("o%1-%2.webp").arg(c.orientation).arg(header), webp);
            const QImage picture = loadPicture(webpPath);
            ASSERT_EQ(picture.size(), c.size) << "webp " << c.orientation;
            EXPECT_TRUE(near(picture.pixelColor(4, 4), c.topLeft)) << "webp " << c.orientation;
            EXPECT_TRUE(near(picture.pixelColor(c.size.width() - 5, 4), c.topRight))
                << "webp " << c.orientation;
            EXPECT_EQ(checkPictureFile(webpPath), c.size) << "webp " << c.orientation;
        }
        const QByteArray bytes = orientedJpeg(c.orientation);
        EXPECT_EQ(jpegExifOrientation(reinterpret_cast<const uchar*>(bytes.constData()),
                                      std::size_t(bytes.size())),
                  c.orientation);
        const QString path = dirs.writeFile(QStringLiteral("o%1.jpg").arg(c.orientation), bytes);
        const QImage picture = loadPicture(path);
        ASSERT_EQ(picture.size(), c.size) << c.orientation;
        EXPECT_TRUE(near(picture.pixelColor(4, 4), c.topLeft)) << c.orientation;
        EXPECT_TRUE(near(picture.pixelColor(c.size.width() - 5, 4), c.topRight)) << c.orientation;

        // The thumbnail's decoding turns it too, and reports the upright size.
        QSize full;
        loadPictureForBox(path, 100, 75, &full);
        EXPECT_EQ(full, c.size) << c.orientation;
    }
}

TEST_F(ExifOrientationTest, NoOrDamagedExifLeavesThePictureAsStored)
{
    const QByteArray plain = gf::test::encodeWithQt(gf::test::solid(8, 4, Qt::gray), "jpg");
    EXPECT_EQ(jpegExifOrientation(reinterpret_cast<const uchar*>(plain.constData()),
                                  std::size_t(plain.size())),
              1);
    QByteArray odd = orientedJpeg(9); // not an orientation
    EXPECT_EQ(jpegExifOrientation(reinterpret_cast<const uchar*>(odd.constData()),
                                  std::size_t(odd.size())),
              1);
    EXPECT_EQ(jpegExifOrientation(nullptr, 0), 1);
    EXPECT_EQ(webpExifOrientation(nullptr, 0), 1);
    const QByteArray webp = gf::test::encodeWithQt(gf::test::solid(8, 4, Qt::gray), "webp");
    EXPECT_EQ(webpExifOrientation(reinterpret_cast<const uchar*>(webp.constData()),
                                  std::size_t(webp.size())),
              1);
    const QByteArray cutWebP = orientedWebP(6, true).left(40);
    EXPECT_EQ(webpExifOrientation(reinterpret_cast<const uchar*>(cutWebP.constData()),
                                  std::size_t(cutWebP.size())),
              1);
    const QByteArray cut = orientedJpeg(6).left(20);
    EXPECT_EQ(jpegExifOrientation(reinterpret_cast<const uchar*>(cut.constData()),
                                  std::size_t(cut.size())),
              1);
}

} // namespace
