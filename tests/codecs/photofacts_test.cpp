// What a caption's fields read from a photo: the date it was taken and its description from its
// EXIF block, XMP or IPTC, in the file kinds the tool imports.
#include "codecs/photofacts.h"
#include "tests/codecs/picturefixtures.h"
#include "tests/support/testfolders.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace gf::test
{
namespace
{

using PhotoFactsTest = FoldersTest;

TEST_F(PhotoFactsTest, TheDateAndDescriptionComeFromTheExifBlock)
{
    const QString path = dirs.writeFile(
        "harbour.jpg", jpegWithFacts(tiffWithFacts("Harbour at dusk", "2019:07:14 18:30:00")));
    const CaptionFacts facts = photoFacts(path, 2, 5);
    EXPECT_EQ(facts.taken, QDateTime(QDate(2019, 7, 14), QTime(18, 30)));
    EXPECT_EQ(facts.description, QStringLiteral("Harbour at dusk"));
    EXPECT_EQ(facts.fileName, QStringLiteral("harbour"));
    EXPECT_EQ(facts.scene, 2);
    EXPECT_EQ(facts.count, 5);
    const QLocale british(QLocale::English, QLocale::UnitedKingdom);
    EXPECT_EQ(fillCaptionFields(QStringLiteral("{date} — {description}"), facts, british),
              QStringLiteral("14 July 2019 — Harbour at dusk"));

    // Without a description: the date alone.
    const QString plain = dirs.writeFile(
        "plain.jpg", jpegWithFacts(tiffWithFacts(QByteArray(), "2019:07:14 18:30:00")));
    EXPECT_EQ(fillCaptionFields(QStringLiteral("{date} — {description}"), photoFacts(plain, 1, 1),
                                british),
              QStringLiteral("14 July 2019"));
    // filledCaption() leaves a caption without fields alone and fills one with them.
    EXPECT_EQ(filledCaption(QStringLiteral("Just text"), path, 0, 1), QStringLiteral("Just text"));
    EXPECT_EQ(filledCaption(QStringLiteral("{scene}/{count} {filename}"), path, 2, 7),
              QStringLiteral("3/7 harbour"));
}

TEST_F(PhotoFactsTest, OtherKindsAndOtherPlacesOfTheFacts)
{
    const QByteArray tiff = tiffWithFacts("Quay", "2021:01:02 03:04:05");
    // A TIFF file is an EXIF block of its own; a WebP carries one in its EXIF chunk.
    const QString tiffPath = dirs.writeFile("quay.tif", tiff);
    EXPECT_EQ(photoFacts(tiffPath, 1, 1).description, QStringLiteral("Quay"));
    QByteArray webp("RIFF\0\0\0\0WEBPEXIF", 16);
    webp += char(tiff.size() & 255);
    webp += char((tiff.size() >> 8) & 255);
    webp += QByteArray(2, '\0') + tiff;
    const CaptionFacts fromWebp = photoFacts(dirs.writeFile("quay.webp", webp), 1, 1);
    EXPECT_EQ(fromWebp.taken, QDateTime(QDate(2021, 1, 2), QTime(3, 4, 5)));
    // XMP in a PNG's text, with its entities; title too.
    QImage image = solid(8, 8, Qt::red);
    image.setText(QStringLiteral("XML:com.adobe.xmp"),
                  QStringLiteral("<x:xmpmeta><rdf:RDF><rdf:Description>"
                                 "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">Dunes"
                                 "</rdf:li></rdf:Alt></dc:title>"
                                 "<dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\">"
                                 "Sand &amp; sea</rdf:li></rdf:Alt></dc:description>"
                                 "</rdf:Description></rdf:RDF></x:xmpmeta>"));
    const CaptionFacts fromXmp =
        photoFacts(dirs.writeFile("dunes.png", encodeWithQt(image, "png")), 1, 1);
    EXPECT_EQ(fromXmp.description, QStringLiteral("Sand & sea"));
    EXPECT_EQ(fromXmp.title, QStringLiteral("Dunes"));
    // IPTC's Caption-Abstract, in a Photoshop block of a JPEG.
    QByteArray iptc = QByteArray("\x1c\x02\x78", 3) + QByteArray("\x00\x05", 2) + "Cliff";
    QByteArray jpeg = encodeWithQt(solid(8, 8, Qt::blue), "jpg");
    QByteArray app13("\xff\xed", 2);
    const QByteArray body = QByteArray("Photoshop 3.0\0", 14) + "8BIM" + iptc;
    app13 += char(((body.size() + 2) >> 8) & 255);
    app13 += char((body.size() + 2) & 255);
    jpeg = jpeg.left(2) + app13 + body + jpeg.mid(2);
    EXPECT_EQ(photoFacts(dirs.writeFile("cliff.jpg", jpeg), 1, 1).description,
              QStringLiteral("Cliff"));
    // A file without facts is dated by the file; a missing one has no date.
    const QString bare = dirs.writeFile("bare.bmp", encodeWithQt(solid(4, 4, Qt::green), "bmp"));
    EXPECT_EQ(photoFacts(bare, 1, 1).taken.date(), QFileInfo(bare).lastModified().date());
    EXPECT_TRUE(photoFacts(dirs.path("missing.jpg"), 1, 1).description.isEmpty());
    EXPECT_FALSE(photoFacts(dirs.path("missing.jpg"), 1, 1).taken.isValid());
}

} // namespace
} // namespace gf::test
