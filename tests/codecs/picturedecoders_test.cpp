// The engine's GIF and bitmap decoders against Qt's readers: the same file gives the same
// pixels, for every kind of bitmap Qt's reader takes.
#include "codecs/pictureloader.h"
#include "platform/error.h"
#include "tests/codecs/picturefixtures.h"
#include "tests/support/testfolders.h"

#include <QImageReader>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

namespace
{

// Writes the low 16 bits of v little-endian, low byte first; put32 writes the low half and then
// the high half, so 0x12345678 comes out as the bytes 78 56 34 12.
void put16(QByteArray& out, std::uint32_t v)
{
    out.append(char(v & 0xff));
    out.append(char((v >> 8) & 0xff));
}
void put32(QByteArray& out, std::uint32_t v)
{
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

// A bitmap made byte by byte: the header of infoSize bytes, the colour masks after a 40-byte
// header when there are any, the colour table, then the rows as `pixels` gives them.
struct BitmapSpec {
    // 12 writes the core header with 16-bit width and height. Any other value writes the 40 bytes
    // of fields; above 40 it adds four mask fields, and the header is then padded with zeros to
    // infoSize.
    std::uint32_t infoSize = 40;
    int width = 0;
    int height = 0; // negative: top-down
    int bits = 24;
    std::uint32_t compression = 0;
    std::vector<std::uint32_t> masks; // red, green, blue (and alpha)
    std::vector<QRgb> palette;
};

// Builds a whole bitmap from the spec: the header (plus masks), then the palette, then the file
// header in front. Nothing is checked, so the damaged-bitmap cases can build headers no decoder
// accepts.
QByteArray makeBitmap(const BitmapSpec& s, const QByteArray& pixels)
{
    QByteArray info;
    if (s.infoSize == 12) {
        put32(info, 12);
        put16(info, std::uint32_t(s.width));
        put16(info, std::uint32_t(s.height));
        put16(info, 1);
        put16(info, std::uint32_t(s.bits));
    } else {
        put32(info, s.infoSize);
        put32(info, std::uint32_t(s.width));
        put32(info, std::uint32_t(s.height));
        put16(info, 1);
        put16(info, std::uint32_t(s.bits));
        put32(info, s.compression);
        // The image-size field is whatever bytes the caller passes, even when they are too few for
        // the picture.
        put32(info, std::uint32_t(pixels.size()));
        put32(info, 2835);
        put32(info, 2835);
        // The colours-used count; an empty palette writes 0.
        put32(info, std::uint32_t(s.palette.size()));
        put32(info, 0);
        // Headers larger than 40 bytes hold the red, green, blue and alpha masks at bytes 40 to
        // 55; masks not given are written as 0.
        for (std::size_t i = 0; s.infoSize > 40 && i < 4; ++i)
            put32(info, i < s.masks.size() ? s.masks[i] : 0);
        // Zero padding up to the declared size. With infoSize 41 this adds the single byte that
        // makes the header of no known kind.
        info.append(QByteArray(int(s.infoSize) - info.size(), '\0'));
        // A 40-byte header keeps its masks after the declared header and ahead of the palette, so
        // they are not counted in infoSize.
        if (s.infoSize == 40)
            for (std::uint32_t m : s.masks)
                put32(info, m);
    }
    // Palette entries are blue, green, red; the core header's entries have three bytes, the others
    // a fourth zero byte.
    for (QRgb c : s.palette) {
        info.append(char(qBlue(c)));
        info.append(char(qGreen(c)));
        info.append(char(qRed(c)));
        if (s.infoSize != 12)
            info.append('\0');
    }
    // The 14-byte file header: total file size, a reserved zero, and the offset of the pixels,
    // which lie right after the header, masks and palette.
    QByteArray out("BM");
    put32(out, std::uint32_t(14 + info.size() + pixels.size()));
    put32(out, 0);
    put32(out, std::uint32_t(14 + info.size()));
    return out + info + pixels;
}

// Rows of `bytesPerRow` bytes, padded to 4, each byte a function of its place.
QByteArray rows(int height, int bytesPerRow, const std::function<int(int x, int y)>& byte)
{
    QByteArray out;
    // Rows are padded to whole 4-byte words with zeros, e.g. 13 pixels at 3 bytes is 39 bytes,
    // stored as 40.
    const int stride = (bytesPerRow + 3) / 4 * 4;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < stride; ++x)
            out.append(char(x < bytesPerRow ? byte(x, y) : 0));
    return out;
}

// n colours that differ from one another. Red rises from 0 to 255, green falls, and blue cycles
// through seven steps of 30; max(n - 1, 1) keeps n = 1 from dividing by zero. With n = 16, entry 1
// is (17, 238, 30).
std::vector<QRgb> greyRamp(int n)
{
    std::vector<QRgb> p;
    for (int i = 0; i < n; ++i)
        p.push_back(
            qRgb(i * 255 / std::max(n - 1, 1), 255 - i * 255 / std::max(n - 1, 1), i % 7 * 30));
    return p;
}

// The name is both the file's name and the choice of Qt reader through its extension. The bytes
// are made only when the test runs.
struct DecoderCase {
    const char* name;
    std::function<QByteArray()> file;
};

// Lets gtest name a failing case by its file name.
void PrintTo(const DecoderCase& c, std::ostream* os)
{
    *os << c.name;
}

class EngineAgainstQt : public gf::test::FoldersTest,
                        public ::testing::WithParamInterface<DecoderCase>
{
};

// Writes the case's file, decodes it with the engine and with Qt's reader, and compares every
// pixel.
TEST_P(EngineAgainstQt, GivesTheSamePixels)
{
    const DecoderCase& c = GetParam();
    const QString name = QString::fromUtf8(c.name);
    const QString path = dirs.writeFile(name, c.file());
    const QImage engine = gf::loadPicture(path);

    // The format is forced from the extension and auto-detection is off, so Qt reads the file as
    // the kind the case means it to be.
    QImageReader reader(path, name.endsWith(".gif") ? "gif" : "bmp");
    reader.setAutoDetectImageFormat(false);
    QImage qt;
    ASSERT_TRUE(reader.read(&qt)) << reader.errorString().toStdString();
    // Qt may return indexed or one-bit images; converting makes its pixels comparable with the
    // engine's.
    qt = qt.convertToFormat(QImage::Format_RGB32);

    ASSERT_EQ(engine.size(), qt.size());
    EXPECT_EQ(engine.format(), QImage::Format_RGB32);
    int differ = 0;
    // Every differing pixel is counted, but only the first three are reported, so a wholly wrong
    // picture does not flood the output.
    for (int y = 0; y < qt.height(); ++y)
        for (int x = 0; x < qt.width(); ++x)
            if (engine.pixel(x, y) != qt.pixel(x, y) && differ++ < 3)
                ADD_FAILURE() << "at " << x << "," << y << ": " << std::hex << engine.pixel(x, y)
                              << " against Qt's " << qt.pixel(x, y);
    EXPECT_EQ(differ, 0);
}

// Row lengths at this width: 39 bytes at 24 bits, 26 at 16 bits, 7 at 4 bits and 13 at 8 bits.
const int W = 13, H = 7; // odd sizes: every row is padded

INSTANTIATE_TEST_SUITE_P(
    Files, EngineAgainstQt,
    ::testing::Values(
        DecoderCase{"qt24.bmp",
                    [] { return gf::test::encodeWithQt(gf::test::photoLike(W, H, 1), "bmp"); }},
        DecoderCase{"qt8.bmp",
                    [] {
                        QImage i =
                            gf::test::photoLike(W, H, 2).convertToFormat(QImage::Format_Indexed8);
                        return gf::test::encodeWithQt(i, "bmp");
                    }},
        DecoderCase{"qt1.bmp",
                    [] {
                        QImage i =
                            gf::test::photoLike(W, H, 3).convertToFormat(QImage::Format_Mono);
                        return gf::test::encodeWithQt(i, "bmp");
                    }},
        DecoderCase{"four.bmp",
                    [] {
                        // Four bits per pixel: 7 bytes per row, two pixels per byte; the low half
                        // of each row's last byte lies beyond the 13th pixel.
                        BitmapSpec s{40, W, H, 4, 0, {}, greyRamp(16)};
                        return makeBitmap(s, rows(H, (W + 1) / 2,
                                                  [](int x, int y) { return (x * 37 + y) & 255; }));
                    }},
        DecoderCase{"sixteen555.bmp",
                    [] {
                        // Compression 0 at 16 bits is the 5-5-5 layout. The 0x7f mask on each
                        // pixel's high byte keeps its unused top bit clear.
                        BitmapSpec s{40, W, H, 16, 0, {}, {}};
                        return makeBitmap(s, rows(H, W * 2, [](int x, int y) {
                                              return (x * 53 + y * 11) & (x % 2 ? 0x7f : 0xff);
                                          }));
                    }},
        DecoderCase{"sixteen565.bmp",
                    [] {
                        // Compression 3 takes the 5-6-5 masks that makeBitmap writes after the
                        // 40-byte header.
                        BitmapSpec s{40, W, H, 16, 3, {0xf800, 0x07e0, 0x001f}, {}};
                        return makeBitmap(
                            s, rows(H, W * 2, [](int x, int y) { return (x * 71 + y * 5) & 255; }));
                    }},
        DecoderCase{"thirtytwo.bmp",
                    [] {
                        BitmapSpec s{40, W, H, 32, 0, {}, {}};
                        return makeBitmap(
                            s, rows(H, W * 4, [](int x, int y) { return (x * 29 + y * 3) & 255; }));
                    }},
        DecoderCase{"topdown.bmp",
                    [] {
                        // A negative height: the file's first row is the picture's top row.
                        BitmapSpec s{40, W, -H, 24, 0, {}, {}};
                        return makeBitmap(s, rows(H, W * 3, [](int x, int y) {
                                              return (x * 13 + y * 40) & 255;
                                          }));
                    }},
        DecoderCase{"core.bmp",
                    [] {
                        // The core header: 16-bit sizes and three-byte palette entries. The bytes
                        // wrap as chars, and a 256-entry palette makes every index valid.
                        BitmapSpec s{12, W, H, 8, 0, {}, greyRamp(256)};
                        return makeBitmap(s, rows(H, W, [](int x, int y) { return x * 19 + y; }));
                    }},
        DecoderCase{"v5.bmp",
                    [] {
                        // A 124-byte header with all masks zero and plain 24-bit pixels.
                        BitmapSpec s{124, W, H, 24, 0, {}, {}};
                        return makeBitmap(
                            s, rows(H, W * 3, [](int x, int y) { return (x * 7 + y * 90) & 255; }));
                    }},
        DecoderCase{"rle8.bmp", [] { return gf::test::rle8Bitmap(300, 5, QColor(10, 200, 30)); }},
        DecoderCase{"rle4.bmp",
                    [] {
                        // Each row: a run, a piece written as it is (padded to whole
                        // words), another run, the end of the row.
                        QByteArray runs;
                        // Each row decodes to 13 pixels. "05 12" is a run of 5 pixels alternating
                        // between indexes 1 and 2; "00 05" gives 5 literal nibbles in 3 bytes plus
                        // one byte of padding; "03 34" is a run of 3 more. "00 00" ends a row and
                        // "00 01" ends the bitmap.
                        for (int y = 0; y < H; ++y)
                            runs += QByteArray::fromHex("0512"
                                                        "0005abcde000"
                                                        "0334") +
                                    QByteArray::fromHex(y + 1 < H ? "0000" : "0001");
                        // Compression 2 is RLE4.
                        BitmapSpec s{40, W, H, 4, 2, {}, greyRamp(16)};
                        return makeBitmap(s, runs);
                    }},
        DecoderCase{"photo.gif",
                    [] {
                        QImage i =
                            gf::test::photoLike(W, H, 4).convertToFormat(QImage::Format_Indexed8);
                        return gf::test::encodeGif({i});
                    }},
        DecoderCase{"frames.gif", [] {
                        // Qt's reader returns the first frame, so the engine must give the first
                        // frame too and not the last.
                        return gf::test::encodeGif({gf::test::solid(W, H, QColor(1, 2, 3)),
                                                    gf::test::solid(W, H, Qt::red)});
                    }}));

// Bitmaps with an alpha channel keep it (not premultiplied) and load as images with alpha;
// one whose alpha is zero everywhere means no transparency and is opaque.
TEST(BitmapAlpha, IsKeptWhereTheBitmapHasOne)
{
    // Two pixels a row: the first as given, the second opaque blue.
    auto pixels32 = [](std::uint32_t first) {
        // One row of two 32-bit pixels stored little-endian. The second pixel, 0xff0000ff, is
        // opaque blue under the masks used below.
        return rows(1, 8, [first](int x, int) {
            const std::uint32_t p = x < 4 ? first : 0xff0000ffu;
            return int((p >> (8 * (x % 4))) & 0xff);
        });
    };
    // Each case is the file's bytes, the first pixel expected after loading, and the image format
    // expected.
    struct Case {
        const char* name;
        QByteArray bytes;
        QRgb first; // the first pixel as loaded, alpha included
        QImage::Format format;
    } cases[] = {
        {"v5 bit fields",
         makeBitmap(BitmapSpec{124, 2, 1, 32, 3, {0xff0000, 0xff00, 0xff, 0xff000000u}, {}},
                    pixels32(0x80102030u)),
         qRgba(0x10, 0x20, 0x30, 0x80), QImage::Format_ARGB32},
        {"v4 uncompressed with an alpha mask",
         makeBitmap(BitmapSpec{108, 2, 1, 32, 0, {0xff0000, 0xff00, 0xff, 0xff000000u}, {}},
                    pixels32(0x00102030u)),
         qRgba(0x10, 0x20, 0x30, 0), QImage::Format_ARGB32},
        {"one-bit alpha",
         makeBitmap(BitmapSpec{56, 2, 1, 16, 3, {0x7c00, 0x03e0, 0x1f, 0x8000}, {}},
                    rows(1, 4,
                         [](int x, int) {
                             // 0x801f: opaque blue; 0x7c00: clear red
                             return x == 0 ? 0x1f : x == 1 ? 0x80 : x == 2 ? 0x00 : 0x7c;
                         })),
         qRgb(0, 0, 0xf8), QImage::Format_ARGB32},
        {"alpha all zero",
         makeBitmap(BitmapSpec{124, 2, 1, 32, 3, {0xff0000, 0xff00, 0xff, 0xff000000u}, {}},
                    rows(1, 8, [](int x, int) { return x % 4 == 3 ? 0 : 0x40; })),
         qRgb(0x40, 0x40, 0x40), QImage::Format_RGB32},
        {"uncompressed without a mask",
         makeBitmap(BitmapSpec{40, 2, 1, 32, 0, {}, {}}, pixels32(0x00102030u)),
         qRgb(0x10, 0x20, 0x30), QImage::Format_RGB32},
    };
    // All cases reuse one file name, each overwriting the last.
    gf::test::TestFolders dirs;
    for (const Case& c : cases) {
        const QString path = dirs.writeFile("alpha.bmp", c.bytes);
        const QImage image = gf::loadPicture(path);
        ASSERT_EQ(image.size(), QSize(2, 1)) << c.name;
        EXPECT_EQ(image.format(), c.format) << c.name;
        // For the first case, 0x80102030 splits into alpha 0x80 and red, green, blue 0x10, 0x20,
        // 0x30, kept unpremultiplied. In the one-bit case, 0x801f has its alpha bit set and blue
        // 0x1f, which expands to 0xf8.
        EXPECT_EQ(image.pixel(0, 0), c.first) << c.name << ": " << std::hex << image.pixel(0, 0);
    }
}

// The error text must be "Cannot decode <path>: " followed by the case's message. The 0 x 7 and
// 70000 x 70000 cases carry only 400 bytes of pixels, so their size checks must come before the
// check on the file's length.
TEST(DamagedBitmap, SaysWhatIsWrong)
{
    struct Case {
        QByteArray bytes;
        const char* message;
    } cases[] = {
        {QByteArray("PK\3\4 zip"), "Not a Windows bitmap: starts with 0x50 0x4b"},
        {makeBitmap(BitmapSpec{40, W, H, 2, 0, {}, {}}, rows(H, 4, [](int, int) { return 0; })),
         "Bitmaps of 2 bits per pixel are not supported"},
        {makeBitmap(BitmapSpec{40, W, H, 24, 1, {}, {}}, QByteArray(8, '\0')),
         "Bitmap compression 1 at 24 bits per pixel is not supported"},
        {makeBitmap(BitmapSpec{40, W, H, 24, 0, {}, {}}, QByteArray(W * 3, '\0')),
         "The bitmap file ends before its pixels do"},
        {makeBitmap(BitmapSpec{41, W, H, 24, 0, {}, {}}, QByteArray(400, '\0')),
         "The bitmap's header of 41 bytes is of no known kind"},
        {makeBitmap(BitmapSpec{40, 0, H, 24, 0, {}, {}}, QByteArray(400, '\0')),
         "The bitmap has a size of 0 x 7 pixels"},
        {makeBitmap(BitmapSpec{40, 70000, 70000, 24, 0, {}, {}}, QByteArray(400, '\0')),
         "Picture of 70000 x 70000 pixels is too large to decode"},
    };
    gf::test::TestFolders dirs;
    for (const Case& c : cases) {
        const QString path = dirs.writeFile("damaged.bmp", c.bytes);
        try {
            gf::loadPicture(path);
            // Reached only when no error was thrown; the message names the case that loaded
            // anyway.
            ADD_FAILURE() << c.message;
        } catch (const gf::Error& e) {
            EXPECT_EQ(e.text(), "Cannot decode " + path + ": " + c.message);
        }
    }
}

} // namespace
