/*
 * Makes the inputs the codec tests decode: generated pictures, files encoded through Qt, libjpeg
 * and libheif, and GIF, RLE8-bitmap and TIFF/EXIF bytes written by hand. The pictures are QImages
 * and the encoded files QByteArrays, written to disk by the tests. encodeWithQt and encodeHeif
 * return an empty array when encoding fails. The EXIF helpers insert an APP1 segment right after a
 * JPEG's two-byte start marker, ahead of everything else.
 */
#include "tests/codecs/picturefixtures.h"

#include <QBuffer>
#include <QImageWriter>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>
#include <libheif/heif.h>

namespace gf::test
{

QImage photoLike(int width, int height, std::uint32_t seed, int noise)
{
    QImage image(width, height, QImage::Format_RGB32);
    // A small linear congruential generator: the same noise for the same seed, and fast
    // enough for pictures of many megapixels.
    std::uint32_t state = seed * 2654435761u + 1;
    // Jitter lies in [-noise, noise]; noise 3 gives span 7 and values -3 to 3, and noise 0 gives
    // no jitter at all.
    const int span = 2 * noise + 1;
    auto jitter = [&] {
        state = state * 1664525u + 1013904223u;
        // Takes the upper bits of the state, since the low bits of a power-of-two generator repeat
        // with short periods.
        return static_cast<int>((state >> 16) % static_cast<std::uint32_t>(span)) - noise;
    };
    // Shifts the bands differently for each seed.
    const int phase = static_cast<int>(seed % 97);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // A sky-like gradient, a diagonal wash and soft bands, plus sensor noise.
            const int band = ((x / 7 + y / 5 + phase) % 64) - 32;
            const int r = x * 200 / width + 30 + band / 2 + jitter();
            const int g = y * 180 / height + 40 + (x + y) % 50 / 5 + jitter();
            const int b = 220 - (x + y) * 150 / (width + height) + band / 4 + jitter();
            // Bands and jitter can push a channel below 0 or above 255, so each channel is
            // clamped.
            line[x] = qRgb(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
        }
    }
    return image;
}

QImage solid(int width, int height, const QColor& colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Returns an empty array when the writer fails, for example on a format Qt cannot write.
QByteArray encodeWithQt(const QImage& image, const char* format, int quality, bool progressive)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    writer.setProgressiveScanWrite(progressive);
    if (!writer.write(image))
        return {};
    return bytes;
}

namespace
{

void put16(QByteArray& out, int value)
{
    out.append(static_cast<char>(value & 0xFF));
    out.append(static_cast<char>((value >> 8) & 0xFF));
}

void put32(QByteArray& out, std::uint32_t value)
{
    put16(out, static_cast<int>(value & 0xFFFF));
    put16(out, static_cast<int>(value >> 16));
}

// LZW data of 9-bit codes only: a clear code before the table could grow to 10 bits.
QByteArray lzwLiterals(const QImage& frame)
{
    QByteArray packed;
    std::uint32_t bits = 0;
    int bitCount = 0;
    // Packs 9-bit codes least significant bit first, as GIF requires; bits that do not yet fill a
    // byte wait in `bits`. The first clear, 0x100, emits 0x00 and keeps one bit.
    auto putCode = [&](int code) {
        bits |= static_cast<std::uint32_t>(code) << bitCount;
        bitCount += 9;
        while (bitCount >= 8) {
            packed.append(static_cast<char>(bits & 0xFF));
            bits >>= 8;
            bitCount -= 8;
        }
    };
    // With a minimum code size of 8, codes 0 to 255 are pixel indexes, 256 clears and 257 ends.
    const int clear = 256, end = 257;
    int sinceClear = 0;
    putCode(clear);
    for (int y = 0; y < frame.height(); ++y) {
        const uchar* line = frame.constScanLine(y);
        for (int x = 0; x < frame.width(); ++x) {
            // The decoder's table starts at 258 and grows by one with each code after a clear's
            // first. 250 literals reach entry 507, below 512, so the codes never widen to 10 bits.
            if (sinceClear == 250) {
                putCode(clear);
                sinceClear = 0;
            }
            putCode(line[x]);
            ++sinceClear;
        }
    }
    putCode(end);
    // Flushes the last partial byte.
    if (bitCount > 0)
        packed.append(static_cast<char>(bits & 0xFF));

    QByteArray blocks;
    // The data follows in sub-blocks of at most 255 bytes, each led by its length, and ends with a
    // zero-length block.
    blocks.append(static_cast<char>(8)); // minimum code size
    for (int i = 0; i < packed.size(); i += 255) {
        const int length = std::min<int>(255, static_cast<int>(packed.size()) - i);
        blocks.append(static_cast<char>(length));
        blocks.append(packed.mid(i, length));
    }
    blocks.append('\0');
    return blocks;
}

} // namespace

// frames must not be empty. The first frame's colour table, padded to 256 entries, is the one
// global table, and every frame is mapped onto it so their indexes agree.
QByteArray encodeGif(const std::vector<QImage>& frames)
{
    QByteArray out("GIF89a");
    const QImage first = frames.front().convertToFormat(QImage::Format_Indexed8);
    QList<QRgb> table = first.colorTable();
    table.resize(256, qRgb(0, 0, 0));
    put16(out, first.width());
    put16(out, first.height());
    // The low three bits, 7, declare 2^(7+1) = 256 table entries, matching the padded table.
    out.append(static_cast<char>(0xF7)); // global table of 256 colours
    // Background index and pixel aspect ratio, both zero.
    out.append('\0');
    out.append('\0');
    for (QRgb c : table) {
        out.append(static_cast<char>(qRed(c)));
        out.append(static_cast<char>(qGreen(c)));
        out.append(static_cast<char>(qBlue(c)));
    }
    for (const QImage& frame : frames) {
        const QImage indexed = frame.convertToFormat(QImage::Format_Indexed8, table);
        // Each frame's descriptor places it at 0,0 at its own size, with a packed byte of 0: no
        // local table and no interlacing.
        out.append(',');
        put16(out, 0);
        put16(out, 0);
        put16(out, indexed.width());
        put16(out, indexed.height());
        out.append('\0');
        out.append(lzwLiterals(indexed));
    }
    out.append(';');
    return out;
}

// Calls fillRow once for each row, top to bottom, with a buffer of width × 3 bytes (RGB) or width
// × 4 bytes (CMYK).
QByteArray compressJpeg(int width, int height, JpegColours colours, int quality,
                        const std::function<void(int y, std::uint8_t* row)>& fillRow)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = colours == JpegColours::Cmyk ? 4 : 3;
    info.in_color_space = colours == JpegColours::Cmyk ? JCS_CMYK : JCS_RGB;
    // jpeg_set_defaults reads in_color_space, so it must come after the colour space is set; the
    // quality is set after the defaults.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * info.input_components);
    while (info.next_scanline < info.image_height) {
        fillRow(static_cast<int>(info.next_scanline), row.data());
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // size is valid only after jpeg_finish_compress. jpeg_mem_dest's buffer is copied out and then
    // freed with free().
    QByteArray bytes(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(size));
    std::free(buffer);
    return bytes;
}

// Each row is runs of up to 255 pixels of index 1, e.g. width 300 gives runs of 255 and 45. The
// palette is black, then colour, and the pixels start at offset 14 + 40 + 8 = 62.
QByteArray rle8Bitmap(int width, int height, const QColor& colour)
{
    QByteArray pixels;
    for (int y = 0; y < height; ++y) {
        for (int left = width; left > 0; left -= 255) {
            pixels.append(static_cast<char>(std::min(left, 255)));
            pixels.append('\1'); // colour index 1
        }
        pixels.append('\0');
        pixels.append('\0'); // end of line
    }
    pixels.append('\0');
    pixels.append('\1'); // end of bitmap

    const std::uint32_t tableSize = 2 * 4;
    const std::uint32_t offset = 14 + 40 + tableSize;
    QByteArray out("BM");
    put32(out, offset + static_cast<std::uint32_t>(pixels.size()));
    put32(out, 0);
    put32(out, offset);
    put32(out, 40);
    put32(out, static_cast<std::uint32_t>(width));
    put32(out, static_cast<std::uint32_t>(height));
    put16(out, 1);
    put16(out, 8);
    put32(out, 1); // BI_RLE8
    put32(out, static_cast<std::uint32_t>(pixels.size()));
    put32(out, 2835);
    put32(out, 2835);
    put32(out, 2);
    put32(out, 0);
    put32(out, 0); // index 0: black
    out.append(static_cast<char>(colour.blue()));
    out.append(static_cast<char>(colour.green()));
    out.append(static_cast<char>(colour.red()));
    out.append('\0');
    out.append(pixels);
    return out;
}

// The offset of the first 0xFF byte followed by code, scanning from the start, or -1 when there is
// none.
int findJpegMarker(const QByteArray& jpeg, unsigned char code)
{
    for (int i = 0; i + 1 < jpeg.size(); ++i) {
        if (static_cast<unsigned char>(jpeg[i]) == 0xFF &&
            static_cast<unsigned char>(jpeg[i + 1]) == code)
            return i;
    }
    return -1;
}

} // namespace gf::test

namespace gf::test
{

namespace
{

// libheif's writer callback appends each chunk to the QByteArray passed as userdata and always
// reports success.
heif_error appendTo(heif_context*, const void* data, size_t size, void* userdata)
{
    static_cast<QByteArray*>(userdata)->append(static_cast<const char*>(data), qsizetype(size));
    return heif_error{heif_error_Ok, heif_suberror_Unspecified, "ok"};
}

} // namespace

QByteArray encodeHeif(const QImage& image, HeifCoding coding, int quality, int thumbnailSize)
{
    const heif_compression_format format =
        coding == HeifCoding::Avif ? heif_compression_AV1 : heif_compression_HEVC;
    if (!heif_have_encoder_for_format(format))
        return {};
    const bool alpha = image.hasAlphaChannel();
    const QImage rgba =
        image.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    heif_image* picture = nullptr;
    QByteArray out;
    // The && chain runs each step only if the ones before it succeeded; the releases at the end
    // free whatever was created.
    if (heif_context_get_encoder_for_format(context, format, &encoder).code == heif_error_Ok &&
        heif_image_create(rgba.width(), rgba.height(), heif_colorspace_RGB,
                          alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB,
                          &picture)
                .code == heif_error_Ok &&
        heif_image_add_plane(picture, heif_channel_interleaved, rgba.width(), rgba.height(), 8)
                .code == heif_error_Ok) {
        int stride = 0;
        std::uint8_t* plane = heif_image_get_plane(picture, heif_channel_interleaved, &stride);
        const int rowBytes = rgba.width() * (alpha ? 4 : 3);
        // Copied row by row because heif's plane stride can differ from Qt's scanline stride.
        for (int y = 0; y < rgba.height(); ++y)
            std::memcpy(plane + std::ptrdiff_t(y) * stride, rgba.constScanLine(y),
                        std::size_t(rowBytes));
        heif_encoder_set_lossy_quality(encoder, quality);
        heif_image_handle* handle = nullptr;
        if (heif_context_encode_image(context, picture, encoder, nullptr, &handle).code ==
            heif_error_Ok) {
            // The thumbnail's result is not checked, so a failed thumbnail still leaves the main
            // picture to be written.
            if (thumbnailSize > 0) {
                heif_image_handle* thumb = nullptr;
                heif_context_encode_thumbnail(context, picture, handle, encoder, nullptr,
                                              thumbnailSize, &thumb);
                if (thumb)
                    heif_image_handle_release(thumb);
            }
            heif_image_handle_release(handle);
            heif_writer writer{};
            writer.writer_api_version = 1;
            writer.write = appendTo;
            // A failed write clears any partial output, so the caller gets an empty array.
            if (heif_context_write(context, &writer, &out).code != heif_error_Ok)
                out.clear();
        }
    }
    if (picture)
        heif_image_release(picture);
    if (encoder)
        heif_encoder_release(encoder);
    heif_context_free(context);
    return out;
}

} // namespace gf::test

namespace gf::test
{

namespace
{

void putLittle(QByteArray& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xff));
}

// One 12-byte directory entry of a little-endian TIFF structure with one value in place.
void putEntry(QByteArray& out, std::uint16_t tag, std::uint16_t type, std::uint32_t value)
{
    putLittle(out, tag, 2);
    putLittle(out, type, 2);
    putLittle(out, 1, 4);
    // A SHORT (type 3) value fills the first two bytes of the 4-byte value field, followed by two
    // zero bytes.
    putLittle(out, value, type == 3 ? 2 : 4);
    if (type == 3)
        putLittle(out, 0, 2);
}

} // namespace

// Offsets count from the TIFF header. IFD0 at 8 takes 2 + 12 + 4 = 18 bytes and ends at 26; IFD1
// takes 2 + 24 + 4 = 30 bytes and ends at 56. Without a thumbnail, the next-directory offset is 0
// and the chain ends.
QByteArray withExifThumbnail(const QByteArray& jpeg, const QByteArray& thumbnail, int orientation)
{
    // TIFF header; the first directory (the photo's: its orientation) at 8, the second (the
    // thumbnail's: where its JPEG lies) at 26, the thumbnail's bytes at 56.
    QByteArray tiff("II*\0", 4);
    putLittle(tiff, 8, 4);
    putLittle(tiff, 1, 2);
    putEntry(tiff, 0x0112, 3, std::uint32_t(orientation));
    putLittle(tiff, thumbnail.isEmpty() ? 0 : 26, 4);
    if (!thumbnail.isEmpty()) {
        putLittle(tiff, 2, 2);
        putEntry(tiff, 0x0201, 4, 56);
        putEntry(tiff, 0x0202, 4, std::uint32_t(thumbnail.size()));
        putLittle(tiff, 0, 4);
        tiff += thumbnail;
    }
    const QByteArray body = QByteArray("Exif\0\0", 6) + tiff;
    // The APP1 length is big-endian and counts its own two bytes but not the marker.
    QByteArray app1("\xff\xe1", 2);
    app1.append(char(((body.size() + 2) >> 8) & 0xff));
    app1.append(char((body.size() + 2) & 0xff));
    return jpeg.left(2) + app1 + body + jpeg.mid(2);
}

namespace
{

QByteArray le16Bytes(int v)
{
    return QByteArray(1, char(v & 255)) + char((v >> 8) & 255);
}

QByteArray le32Bytes(std::uint32_t v)
{
    return le16Bytes(int(v & 0xffff)) + le16Bytes(int(v >> 16));
}

// One IFD entry of ASCII text whose bytes lie at `offset`.
QByteArray asciiEntry(int tag, const QByteArray& text, std::uint32_t offset)
{
    // Type 2 is ASCII text; its count includes the terminating NUL.
    return le16Bytes(tag) + le16Bytes(2) + le32Bytes(std::uint32_t(text.size() + 1)) +
           le32Bytes(offset);
}

} // namespace

// A little-endian TIFF structure: IFD0 with an ImageDescription (when not empty) and the EXIF
// IFD with DateTimeOriginal.
QByteArray tiffWithFacts(const QByteArray& description, const QByteArray& taken)
{
    const bool described = !description.isEmpty();
    const int ifd0Entries = described ? 2 : 1;
    const std::uint32_t ifd0 = 8;
    // With a description, IFD0 has two entries and the EXIF IFD starts at 8 + 2 + 24 + 4 = 38. The
    // data then starts at 56, and a 19-character date puts the description at 76.
    const std::uint32_t exifIfd = ifd0 + 2 + 12 * std::uint32_t(ifd0Entries) + 4;
    const std::uint32_t data = exifIfd + 2 + 12 + 4;
    const std::uint32_t takenAt = data;
    const std::uint32_t descriptionAt = takenAt + std::uint32_t(taken.size() + 1);
    QByteArray t("II*\0", 4);
    t += le32Bytes(ifd0);
    t += le16Bytes(ifd0Entries);
    // ImageDescription (0x010e) is written before the EXIF pointer (0x8769), since entries go in
    // rising tag order.
    if (described)
        t += asciiEntry(0x010e, description, descriptionAt);
    t += le16Bytes(0x8769) + le16Bytes(4) + le32Bytes(1) + le32Bytes(exifIfd);
    t += le32Bytes(0);
    // The EXIF IFD has one entry, DateTimeOriginal, and a next-directory offset of 0.
    t += le16Bytes(1) + asciiEntry(0x9003, taken, takenAt) + le32Bytes(0);
    t += taken + '\0';
    if (described)
        t += description + '\0';
    return t;
}

// A JPEG with an APP1 EXIF segment right after its start.
QByteArray jpegWithFacts(const QByteArray& tiff)
{
    // The EXIF segment goes into a small plain JPEG encoded by Qt.
    const QByteArray plain = encodeWithQt(solid(16, 16, Qt::darkCyan), "jpg");
    const QByteArray body = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray app1("\xff\xe1", 2);
    app1 += char(((body.size() + 2) >> 8) & 255);
    app1 += char((body.size() + 2) & 255);
    return plain.left(2) + app1 + body + plain.mid(2);
}

} // namespace gf::test
