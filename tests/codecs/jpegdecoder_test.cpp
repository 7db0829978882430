/*
 * Tests the JPEG decoder directly and through the picture loader. Damaged input must throw
 * EngineError carrying libjpeg's message, while a file cut short still decodes to its full size
 * with the missing part grey. Progressive, greyscale and Adobe CMYK files all come out as RGB32,
 * and a target box makes the decoder reduce by the DCT to the smallest size that still covers it.
 * Further tests check the memory cost that decides whether a picture may be decoded, and the
 * functions that find the end of the header and tell whether a file reaches its end marker.
 */
#include "codecs/pictureloader.h"
#include "engine/decoders/jpegdecoder.h"
#include "engine/error.h"
#include "platform/error.h"
#include "platform/pictureadapter.h"
#include "tests/codecs/picturefixtures.h"
#include "tests/support/testfolders.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{

using gf::test::encodeWithQt;
using gf::test::findJpegMarker;

class JpegFiles : public gf::test::FoldersTest
{
};

// One solid colour, so any pixel of a decoded picture can be compared with it within a small
// tolerance for JPEG's loss.
const QColor kTeal(20, 160, 150);

QByteArray tealJpeg()
{
    return encodeWithQt(gf::test::solid(64, 48, kTeal), "jpg", 90);
}

// An empty box asks for the full size; fullSize receives the stored dimensions even when the
// picture is decoded reduced.
QImage decode(const QByteArray& bytes, const QSize& box = {}, QSize* fullSize = nullptr)
{
    gf::Size full;
    const QImage image = gf::imageView(gf::decodeJpeg(
        reinterpret_cast<const unsigned char*>(bytes.constData()),
        static_cast<std::size_t>(bytes.size()), gf::toSize(box), &full, gf::kMaxPictureBytes));
    if (fullSize)
        *fullSize = gf::toQSize(full);
    return image;
}

// Each channel is checked on its own, so a failure names the channel that is off.
void expectNear(QRgb actual, const QColor& expected, int tolerance)
{
    EXPECT_NEAR(qRed(actual), expected.red(), tolerance);
    EXPECT_NEAR(qGreen(actual), expected.green(), tolerance);
    EXPECT_NEAR(qBlue(actual), expected.blue(), tolerance);
}

// ---- Damaged files are decoding failures with libjpeg's message ---------------------------

struct Damage {
    // Names the case in test output through PrintTo.
    const char* name;
    // Takes a valid teal JPEG and returns the damaged bytes.
    std::function<QByteArray(QByteArray)> apply;
    // The exact text the EngineError must carry.
    const char* message;
};

// Googletest prints parameters with this, so a failing case shows its name instead of raw bytes.
void PrintTo(const Damage& d, std::ostream* os)
{
    *os << d.name;
}

class DamagedJpeg : public ::testing::TestWithParam<Damage>
{
};

TEST_P(DamagedJpeg, FailsWithTheDecodersMessage)
{
    const QByteArray bytes = GetParam().apply(tealJpeg());
    try {
        decode(bytes);
        // Reached only if the damaged bytes decoded without an exception.
        FAIL() << "decoded";
    } catch (const gf::EngineError& e) {
        EXPECT_EQ(e.text(), GetParam().message);
    }
}

// Offsets inside a segment: FF xx, a two-byte length, then the segment's fields.
QByteArray zeroWidth(QByteArray b)
{
    const int sof = findJpegMarker(b, 0xC0);
    // In a frame header the marker and length take four bytes, then precision at +4, height at +5
    // and +6, and width at +7 and +8.
    b[sof + 7] = 0; // width, high and low byte
    b[sof + 8] = 0;
    return b;
}

QByteArray badPrecision(QByteArray b)
{
    b[findJpegMarker(b, 0xC0) + 4] = 7;
    return b;
}

QByteArray bogusHuffmanTable(QByteArray b)
{
    const int dht = findJpegMarker(b, 0xC4);
    // The sixteen counts follow the marker, the length and the class byte at +4; at 255 each they
    // add up to 4080 codes.
    for (int i = 0; i < 16; ++i) // code counts adding up to far more than 256
        b[dht + 5 + i] = static_cast<char>(0xFF);
    return b;
}

QByteArray notAJpeg(QByteArray)
{
    // A PNG's first two bytes, 0x89 and 0x50, appear in the expected message.
    return gf::test::encodeWithQt(gf::test::solid(8, 8, kTeal), "png");
}

QByteArray empty(QByteArray)
{
    return {};
}

QByteArray headerOnlyNoImage(QByteArray b)
{
    // Keeps only what comes before the frame marker, so no frame or scan is left.
    return b.left(findJpegMarker(b, 0xC0)); // no frame, no scan
}

INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedJpeg,
    ::testing::Values(Damage{"zero width", zeroWidth, "Empty JPEG image (DNL not supported)"},
                      Damage{"precision", badPrecision, "Unsupported JPEG data precision 7"},
                      Damage{"huffman", bogusHuffmanTable, "Bogus Huffman table definition"},
                      Damage{"png", notAJpeg, "Not a JPEG file: starts with 0x89 0x50"},
                      Damage{"empty", empty, "Empty input file"},
                      Damage{"no frame", headerOnlyNoImage, "JPEG datastream contains no image"}));

// ---- A file cut short shows what it holds -------------------------------------------------

TEST(TruncatedJpeg, DecodesTheTopAndFillsTheRestGrey)
{
    const QByteArray whole = encodeWithQt(gf::test::solid(256, 256, kTeal), "jpg", 90);
    const int scan = findJpegMarker(whole, 0xDA);
    // Cut halfway through the data after the scan marker, so the top rows are complete and the
    // bottom ones missing.
    const QByteArray cut = whole.left(scan + (whole.size() - scan) / 2);

    QSize fullSize;
    const QImage image = decode(cut, {}, &fullSize);
    ASSERT_EQ(image.size(), QSize(256, 256));
    EXPECT_EQ(fullSize, QSize(256, 256));
    expectNear(image.pixel(5, 5), kTeal, 6);
    // The bottom row lies in the missing half and must be a flat mid grey.
    expectNear(image.pixel(250, 255), QColor(128, 128, 128), 2);
}

TEST_F(JpegFiles, TruncatedJpegFileLoadsWithItsSize)
{
    const QByteArray whole = gf::test::compressJpeg(
        300, 200, gf::test::JpegColours::Rgb, 90, [](int y, std::uint8_t* row) {
            for (int x = 0; x < 300; ++x) {
                // Red follows x and green follows y, so the picture is not uniform.
                row[3 * x] = static_cast<std::uint8_t>(x);
                row[3 * x + 1] = static_cast<std::uint8_t>(y);
                row[3 * x + 2] = 90;
            }
        });
    // Keeps two thirds of the file, which cuts into the image data.
    const QString path = dirs.writeFile("cut.jpg", whole.left(whole.size() * 2 / 3));
    EXPECT_EQ(gf::loadPicture(path).size(), QSize(300, 200));
    QSize fullSize;
    EXPECT_EQ(gf::loadPictureForBox(path, 100, 75, &fullSize).size(),
              QSize(113, 75)); // 3/8 covers the 100 x 67 fit
    EXPECT_EQ(fullSize, QSize(300, 200));
}

// ---- Kinds of JPEG ------------------------------------------------------------------------

TEST(JpegKinds, ProgressiveAndGreyscaleDecodeToPlainRgb)
{
    const QImage progressive =
        decode(encodeWithQt(gf::test::solid(64, 48, kTeal), "jpg", 90, true));
    EXPECT_EQ(progressive.format(), QImage::Format_RGB32);
    expectNear(progressive.pixel(30, 20), kTeal, 6);

    QImage grey(64, 48, QImage::Format_Grayscale8);
    grey.fill(100);
    const QImage fromGrey = decode(encodeWithQt(grey, "jpg", 90));
    EXPECT_EQ(fromGrey.format(), QImage::Format_RGB32);
    expectNear(fromGrey.pixel(30, 20), QColor(100, 100, 100), 2);
}

TEST(JpegKinds, AdobeCmykDecodesToRgb)
{
    // Adobe stores inks inverted: 255 is no ink. Magenta and yellow at full, no cyan or black.
    const QByteArray cmyk =
        gf::test::compressJpeg(32, 16, gf::test::JpegColours::Cmyk, 95, [](int, std::uint8_t* row) {
            for (int x = 0; x < 32; ++x) {
                // 255 is no ink, so cyan and black add nothing and full magenta and yellow make
                // red.
                row[4 * x] = 255;
                row[4 * x + 1] = 0;
                row[4 * x + 2] = 0;
                row[4 * x + 3] = 255;
            }
        });
    const QImage image = decode(cmyk);
    ASSERT_EQ(image.size(), QSize(32, 16));
    expectNear(image.pixel(16, 8), QColor(255, 0, 0), 4);
}

TEST(JpegScaling, ReducesByTheDctToCoverTheBox)
{
    const QByteArray jpeg = encodeWithQt(gf::test::photoLike(1600, 1200, 3), "jpg", 90);
    QSize fullSize;
    // A reduction of 1/8 gives 200 x 150, which still covers the 100 x 75 box.
    EXPECT_EQ(decode(jpeg, QSize(100, 75), &fullSize).size(), QSize(200, 150));
    EXPECT_EQ(fullSize, QSize(1600, 1200));
    EXPECT_EQ(decode(jpeg).size(), QSize(1600, 1200));
}

TEST(JpegLimits, RefusesPicturesAboveTheMemoryLimit)
{
    const QByteArray jpeg = tealJpeg();
    try {
        gf::decodeJpeg(reinterpret_cast<const unsigned char*>(jpeg.constData()),
                       static_cast<std::size_t>(jpeg.size()), {}, nullptr, 64 * 48 * 4 - 1);
        FAIL();
    } catch (const gf::EngineError& e) {
        EXPECT_EQ(e.text(), "Picture of 64 x 48 pixels is too large to decode");
    }
}

TEST(JpegLimits, AProgressiveFileCountsItsCoefficientsToo)
{
    struct Case {
        gf::Size output, full;
        int components;
        bool progressive;
        qint64 cost;
    } cases[] = {
        {{64, 48}, {64, 48}, 3, false, 64 * 48 * 4},
        {{64, 48}, {64, 48}, 3, true, 64 * 48 * 4 + 64 * 48 * 3 * 2},
        {{8, 6}, {64, 48}, 3, true, 8 * 6 * 4 + 64 * 48 * 3 * 2}, // reduced: all coefficients
        {{65, 49}, {65, 49}, 1, true, 65 * 49 * 4 + 80 * 64 * 2}, // whole blocks of 16
        {{16000, 16000}, {16000, 16000}, 3, true, 1024000000ll + 1536000000ll},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gf::jpegDecodingCost(c.output, c.full, c.components, c.progressive), c.cost)
            << c.full.width << " " << c.progressive;

    // A progressive file just within its cost decodes; one byte less and it is refused.
    const QByteArray jpeg =
        encodeWithQt(gf::test::photoLike(64, 48, 5), "jpg", 90, /*progressive=*/true);
    const qint64 cost = gf::jpegDecodingCost({64, 48}, {64, 48}, 3, true);
    auto decodeWithin = [&](qint64 maxBytes) {
        return gf::imageView(
            gf::decodeJpeg(reinterpret_cast<const unsigned char*>(jpeg.constData()),
                           static_cast<std::size_t>(jpeg.size()), {}, nullptr, maxBytes));
    };
    EXPECT_EQ(decodeWithin(cost).size(), QSize(64, 48));
    // The same file with one byte less allowed must throw rather than decode.
    EXPECT_THROW(decodeWithin(cost - 1), gf::EngineError);
}

// A file that stops before its end marker is found, wherever it stops: in a header, in image
// data, between the scans of a progressive file. Data after the end marker does not count.
TEST(JpegEnd, FoundOnlyInWholeFiles)
{
    const QImage photo = gf::test::photoLike(64, 48, 5);
    const QByteArray baseline = encodeWithQt(photo, "jpg", 90);
    const QByteArray progressive = encodeWithQt(photo, "jpg", 90, true);
    // 0xC2 marks a progressive frame, which the between-scans case needs.
    ASSERT_GT(findJpegMarker(progressive, 0xc2), 0);
    const int secondScan =
        findJpegMarker(progressive.mid(findJpegMarker(progressive, 0xda) + 2), 0xda);
    ASSERT_GT(secondScan, 0);
    const struct Case {
        const char* name;
        QByteArray bytes;
        bool whole;
    } cases[] = {
        {"baseline", baseline, true},
        {"progressive", progressive, true},
        {"with data after its end", baseline + QByteArray(300, '\xff'), true},
        {"cut in half", baseline.left(baseline.size() / 2), false},
        {"without its end marker", baseline.left(baseline.size() - 2), false},
        {"cut in its header", baseline.left(findJpegMarker(baseline, 0xda) + 4), false},
        {"cut between scans", progressive.left(findJpegMarker(progressive, 0xda) + 2 + secondScan),
         false},
        {"not a JPEG", QByteArray("GIF89a"), false},
    };
    for (const Case& c : cases) {
        const auto* data = reinterpret_cast<const unsigned char*>(c.bytes.constData());
        const std::size_t size = std::size_t(c.bytes.size());
        EXPECT_EQ(gf::jpegEndsWhole(data, size), c.whole) << c.name;
        // The header and the last two bytes alone never call a file whole that is not.
        const bool endsWithItsEnd = c.bytes.endsWith(QByteArray::fromHex("ffd9"));
        // Only a positive header length together with the end marker as the last bytes is checked,
        // and then the file must be whole.
        if (gf::jpegHeaderLength(data, size) > 0 && endsWithItsEnd) {
            EXPECT_TRUE(c.whole) << c.name;
        }
    }
    // The header runs to the first scan's header, and nowhere short of it.
    const int scan = findJpegMarker(baseline, 0xda);
    const std::size_t header =
        std::size_t(scan + 2 + (uchar(baseline[scan + 2]) << 8 | uchar(baseline[scan + 3])));
    const auto* data = reinterpret_cast<const unsigned char*>(baseline.constData());
    EXPECT_EQ(gf::jpegHeaderLength(data, std::size_t(baseline.size())), header);
    EXPECT_EQ(gf::jpegHeaderLength(data, header), header);
    // One byte short of the scan header's end gives 0, not a partial length.
    EXPECT_EQ(gf::jpegHeaderLength(data, header - 1), 0u);
}

} // namespace
