#include "engine/decoders/jpegdecoder.h"

#include "engine/decoders/jpegscale.h"
#include "engine/error.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

// jpeglib.h expects FILE and size_t to be declared first.
#include <jpeglib.h>

namespace gf
{

namespace
{

// Progressive files can hold any number of scans; a hostile file with thousands of tiny ones
// would keep the decoder busy for minutes. Real photos have about ten.
constexpr int kMaxScans = 1000;

// libjpeg's tables and row buffers, beside the result and the coefficients.
constexpr std::int64_t kWorkingMemory = 4 * 1024 * 1024;

// Everything the decoding touches after setjmp lives here, on the heap, so that nothing the
// jump skips over needs a destructor and every value is still valid after the jump.
struct Decoding {
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    jpeg_progress_mgr progress{};
    std::jmp_buf jump{};
    char message[JMSG_LENGTH_MAX] = {};
    Picture image;
    std::vector<JSAMPLE> cmykRow;
    bool created = false;
    bool headerOnly = false; // stop once the header is read
};

Decoding* decodingOf(j_common_ptr cinfo)
{
    return static_cast<Decoding*>(cinfo->client_data);
}

// libjpeg's default would print the message and call exit(): keep the text and jump back.
[[noreturn]] void errorExit(j_common_ptr cinfo)
{
    Decoding* d = decodingOf(cinfo);
    (*cinfo->err->format_message)(cinfo, d->message);
    std::longjmp(d->jump, 1);
}

// Warnings and trace messages are not printed; libjpeg counts the warnings itself.
void outputMessage(j_common_ptr) {}

void watchScans(j_common_ptr cinfo)
{
    if (!cinfo->is_decompressor)
        return;
    auto* info = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (info->input_scan_number > kMaxScans) {
        Decoding* d = decodingOf(cinfo);
        std::snprintf(d->message, sizeof d->message, "JPEG file has more than %d scans", kMaxScans);
        std::longjmp(d->jump, 1);
    }
}

// The output order of 32-bit pixels that matches gf::Pixel (0xAARRGGBB) in memory; libjpeg
// sets the X byte to 255, which makes the pixels opaque.
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
constexpr J_COLOR_SPACE kRgb32Space = JCS_EXT_XRGB;
#else
constexpr J_COLOR_SPACE kRgb32Space = JCS_EXT_BGRX;
#endif

// CMYK and YCCK come out as CMYK; Adobe's files store the inks inverted.
void cmykToRgb32(const JSAMPLE* in, Pixel* out, int width, bool inverted)
{
    for (int x = 0; x < width; ++x, in += 4) {
        int c = in[0], m = in[1], y = in[2], k = in[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        out[x] = rgb(c * k / 255, m * k / 255, y * k / 255);
    }
}

} // namespace

std::int64_t jpegDecodingCost(Size output, Size full, int components, bool progressive)
{
    const std::int64_t result =
        std::int64_t(std::max(output.width, 0)) * std::max(output.height, 0) * 4;
    if (!progressive)
        return result;
    // All coefficients of the whole picture, 2 bytes each, in blocks of up to 16 x 16.
    const std::int64_t w = (std::int64_t(std::max(full.width, 0)) + 15) / 16 * 16;
    const std::int64_t h = (std::int64_t(std::max(full.height, 0)) + 15) / 16 * 16;
    return result + w * h * std::max(components, 1) * 2;
}

namespace
{

// Runs libjpeg. Only plain values and the heap object are used between setjmp and the end.
bool runDecoding(Decoding* d, const unsigned char* data, std::size_t size, Size box, Size* fullSize,
                 std::int64_t maxBytes, const std::function<void(std::int64_t)>& reserve)
{
    if (setjmp(d->jump))
        return false;

    d->info.client_data = d; // kept by jpeg_create_decompress
    jpeg_create_decompress(&d->info);
    d->created = true;
    d->progress.progress_monitor = watchScans;
    d->info.progress = &d->progress;
    jpeg_mem_src(&d->info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&d->info, TRUE);

    if (fullSize)
        *fullSize =
            Size{static_cast<int>(d->info.image_width), static_cast<int>(d->info.image_height)};
    if (d->headerOnly)
        return true;

    const bool cmyk = d->info.jpeg_color_space == JCS_CMYK || d->info.jpeg_color_space == JCS_YCCK;
    d->info.out_color_space = cmyk ? JCS_CMYK : kRgb32Space;
    if (!box.isEmpty()) {
        d->info.scale_num = static_cast<unsigned>(
            jpegScaleNumerator(static_cast<int>(d->info.image_width),
                               static_cast<int>(d->info.image_height), box.width, box.height));
        d->info.scale_denom = 8;
        if (d->info.scale_num < 8)
            d->info.do_fancy_upsampling = FALSE; // no visible difference once reduced
    }
    jpeg_calc_output_dimensions(&d->info);
    const std::int64_t width = d->info.output_width, height = d->info.output_height;
    const std::int64_t cost = jpegDecodingCost(
        Size{static_cast<int>(width), static_cast<int>(height)},
        Size{static_cast<int>(d->info.image_width), static_cast<int>(d->info.image_height)},
        d->info.num_components, jpeg_has_multiple_scans(&d->info) != 0);
    if (cost > maxBytes) {
        std::snprintf(d->message, sizeof d->message,
                      "Picture of %lld x %lld pixels is too large to decode",
                      static_cast<long long>(d->info.image_width),
                      static_cast<long long>(d->info.image_height));
        return false;
    }
    // libjpeg's own memory (the coefficients of a progressive file above all) stays within
    // what the result leaves of the limit, and a few megabytes for its small working buffers;
    // beyond that libjpeg stops with an error.
    d->info.mem->max_memory_to_use =
        static_cast<long>(maxBytes - width * height * 4 + kWorkingMemory);
    if (reserve)
        reserve(cost);

    jpeg_start_decompress(&d->info);
    d->image = Picture(static_cast<int>(width), static_cast<int>(height));
    if (d->image.isNull()) {
        std::snprintf(d->message, sizeof d->message, "Not enough memory for %lld x %lld pixels",
                      static_cast<long long>(width), static_cast<long long>(height));
        return false;
    }
    if (cmyk)
        d->cmykRow.resize(static_cast<std::size_t>(width) * 4);
    const bool inverted = d->info.saw_Adobe_marker;

    while (d->info.output_scanline < d->info.output_height) {
        const int y = static_cast<int>(d->info.output_scanline);
        if (cmyk) {
            JSAMPROW row = d->cmykRow.data();
            jpeg_read_scanlines(&d->info, &row, 1);
            cmykToRgb32(row, d->image.row(y), static_cast<int>(width), inverted);
        } else {
            JSAMPROW rows[16];
            const int count = std::min<int>(16, d->info.output_height - y);
            for (int i = 0; i < count; ++i)
                rows[i] = reinterpret_cast<JSAMPROW>(d->image.row(y + i));
            jpeg_read_scanlines(&d->info, rows, static_cast<JDIMENSION>(count));
        }
    }
    // Whatever follows the last scan (trailing bytes, a missing end marker) does not matter.
    return true;
}

} // namespace

namespace
{

// Runs libjpeg on a fresh decoding with our error manager; throws its message.
std::unique_ptr<Decoding> decode(bool headerOnly, const unsigned char* data, std::size_t size,
                                 Size box, Size* fullSize, std::int64_t maxBytes,
                                 const std::function<void(std::int64_t)>& reserve)
{
    auto d = std::make_unique<Decoding>();
    d->info.err = jpeg_std_error(&d->errors);
    d->errors.error_exit = errorExit;
    d->errors.output_message = outputMessage;
    d->headerOnly = headerOnly;

    const bool ok = runDecoding(d.get(), data, size, box, fullSize, maxBytes, reserve);
    if (d->created)
        jpeg_destroy_decompress(&d->info);
    if (!ok)
        throw EngineError(d->message);
    return d;
}

} // namespace

Picture decodeJpeg(const unsigned char* data, std::size_t size, Size box, Size* fullSize,
                   std::int64_t maxBytes, const std::function<void(std::int64_t)>& reserve)
{
    return std::move(decode(false, data, size, box, fullSize, maxBytes, reserve)->image);
}

Size readJpegSize(const unsigned char* data, std::size_t size)
{
    Size full;
    decode(true, data, size, Size{}, &full, 0, {});
    return full;
}

namespace
{

// Steps from `at` over the next marker and the segment it heads, past any stray bytes and fill
// bytes before it, and returns the marker; -1 where the bytes end first or a segment's length
// runs past them. After the end marker (0xd9) and the markers without a length, `at` is just
// past the marker.
int stepOverMarker(const unsigned char* data, std::size_t size, std::size_t& at)
{
    while (at < size && data[at] != 0xff)
        ++at;
    while (at < size && data[at] == 0xff)
        ++at;
    if (at >= size)
        return -1;
    const unsigned char marker = data[at++];
    if (marker == 0xd9 || marker == 0x00 || marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7))
        return marker;
    if (size - at < 2)
        return -1;
    const std::size_t length = std::size_t(data[at]) << 8 | data[at + 1];
    if (length < 2 || length > size - at)
        return -1;
    at += length;
    return marker;
}

bool startsAsJpeg(const unsigned char* data, std::size_t size)
{
    return data && size >= 2 && data[0] == 0xff && data[1] == 0xd8;
}

} // namespace

bool jpegEndsWhole(const unsigned char* data, std::size_t size)
{
    if (!startsAsJpeg(data, size))
        return false;
    std::size_t at = 2;
    for (;;) {
        const int marker = stepOverMarker(data, size, at);
        if (marker < 0)
            return false;
        if (marker == 0xd9) // the end of the picture
            return true;
        if (marker != 0xda)
            continue;
        // A scan's image data: 0xff is followed by 0 (a stuffed byte) or a restart marker
        // within the data; anything else is the marker after it.
        for (;;) {
            const void* found = std::memchr(data + at, 0xff, size - at);
            if (!found)
                return false;
            at = std::size_t(static_cast<const unsigned char*>(found) - data);
            if (at + 1 >= size)
                return false;
            const unsigned char next = data[at + 1];
            if (next == 0x00 || (next >= 0xd0 && next <= 0xd7)) {
                at += 2;
                continue;
            }
            break;
        }
    }
}

std::size_t jpegHeaderLength(const unsigned char* data, std::size_t size)
{
    if (!startsAsJpeg(data, size))
        return 0;
    std::size_t at = 2;
    for (;;) {
        const int marker = stepOverMarker(data, size, at);
        if (marker < 0 || marker == 0xd9) // no image data before the bytes or the picture end
            return 0;
        if (marker == 0xda)
            return at;
    }
}

} // namespace gf
