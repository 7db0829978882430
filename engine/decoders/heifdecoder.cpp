/*
 * Decodes HEIC and AVIF pictures through the libheif functions that heifLibrary() loads, which
 * throws if it cannot load them. openHeif reads the whole file into memory, refuses a brand of the
 * wrong flavour and opens a libheif context over the bytes in place. decodeHeif then picks a
 * covering thumbnail or the primary picture, checks and reserves the cost, decodes to interleaved
 * RGBA and packs it into Pixels. readHeifSize shares the opening but decodes nothing. libheif
 * errors become gf::EngineError through check().
 */
#include "engine/decoders/heifdecoder.h"

#include "engine/decoders/heiflibrary.h"
#include "engine/error.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace gf
{

namespace
{

// Writes a byte as two lower-case hex digits, so 0xab gives "0xab".
std::string hexByte(unsigned char b)
{
    const char* digits = "0123456789abcdef";
    return std::string("0x") + digits[b >> 4] + digits[b & 15];
}

bool brandIs(heif_brand2 brand, const char* fourcc)
{
    // Compares through libheif's own fourcc conversion, so the brand is matched as libheif encodes
    // it.
    return brand == heifLibrary().heif_fourcc_to_brand(fourcc);
}

// Refuses a file that is no HEIF file, or one of the other flavour than its extension names.
// Files of the general brands ("mif1", "msf1") may hold either and go to libheif.
void checkFlavour(const std::vector<unsigned char>& bytes, HeifFlavour flavour)
{
    const HeifLibrary& heif = heifLibrary();
    // At most the first 1 MiB is shown to libheif, as an int length.
    const int length = int(std::min<std::size_t>(bytes.size(), 1 << 20));
    // Under 12 bytes is refused before libheif looks; when there are at least two bytes, the
    // message names the first two.
    if (bytes.size() < 12 || heif.heif_check_filetype(bytes.data(), length) == heif_filetype_no) {
        if (bytes.size() < 2)
            throw EngineError("Not a HEIF file: the file is too short");
        throw EngineError("Not a HEIF file: starts with " + hexByte(bytes[0]) + " " +
                          hexByte(bytes[1]));
    }
    // Only the main brand decides: brands in neither list pass for both flavours.
    const heif_brand2 brand = heif.heif_read_main_brand(bytes.data(), length);
    const bool avif = brandIs(brand, "avif") || brandIs(brand, "avis");
    const bool heic = brandIs(brand, "heic") || brandIs(brand, "heix") || brandIs(brand, "heim") ||
                      brandIs(brand, "heis") || brandIs(brand, "hevc") || brandIs(brand, "hevx");
    if (flavour == HeifFlavour::Heic && avif)
        throw EngineError("Not a HEIC file: it holds an AVIF picture");
    if (flavour == HeifFlavour::Avif && heic)
        throw EngineError("Not an AVIF file: it holds a HEIC picture");
}

void check(const heif_error& error)
{
    // An empty or missing message gives "libheif error".
    if (error.code != heif_error_Ok)
        throw EngineError(error.message && *error.message ? std::string(error.message)
                                                          : std::string("libheif error"));
}

// The deleters release through the loaded library, so the Context, Handle and HeifImage wrappers
// free what libheif allocated.
struct ContextDeleter {
    void operator()(heif_context* c) const { heifLibrary().heif_context_free(c); }
};
struct HandleDeleter {
    void operator()(heif_image_handle* h) const { heifLibrary().heif_image_handle_release(h); }
};
struct ImageDeleter {
    void operator()(heif_image* i) const { heifLibrary().heif_image_release(i); }
};
using Context = std::unique_ptr<heif_context, ContextDeleter>;
using Handle = std::unique_ptr<heif_image_handle, HandleDeleter>;
using HeifImage = std::unique_ptr<heif_image, ImageDeleter>;

// The file read into memory and opened; `bytes` must outlive the context.
struct OpenFile {
    // Members are destroyed in reverse order: primary, then context, then bytes. This way the
    // context never outlives the bytes it reads without copying.
    std::vector<unsigned char> bytes;
    Context context;
    Handle primary;
};

OpenFile openHeif(ReadableFile& file, HeifFlavour flavour, std::int64_t maxBytes)
{
    const HeifLibrary& heif = heifLibrary();
    OpenFile open;
    // The whole file is read, bounded by maxBytes, before anything else.
    open.bytes = readWholeFile(file, maxBytes);
    checkFlavour(open.bytes, flavour);
    open.context.reset(heif.heif_context_alloc());
    if (!open.context)
        throw EngineError("Not enough memory to read the HEIF file");
    // libheif reads open.bytes in place. Returning open moves the vector, which keeps its buffer,
    // so the address libheif holds stays valid.
    check(heif.heif_context_read_from_memory_without_copy(open.context.get(), open.bytes.data(),
                                                          open.bytes.size(), nullptr));
    heif_image_handle* primary = nullptr;
    // A file without a primary picture fails here with libheif's message.
    check(heif.heif_context_get_primary_image_handle(open.context.get(), &primary));
    open.primary.reset(primary);
    return open;
}

// What decoding costs: libheif's planes (up to 4 bytes a pixel for 4:4:4 with alpha), its
// interleaved copy and our pixels.
std::int64_t heifDecodingCost(std::int64_t width, std::int64_t height)
{
    // Twelve bytes a pixel, so 4000 x 3000 costs 144,000,000 bytes.
    return width * height * 12;
}

// The file's thumbnail that covers the picture fitted into the box, the smallest such, if any.
Handle thumbnailFor(heif_image_handle* primary, Size box)
{
    const HeifLibrary& heif = heifLibrary();
    const int count = heif.heif_image_handle_get_number_of_thumbnails(primary);
    // With no thumbnails or an empty box, the caller decodes the primary picture.
    if (count <= 0 || box.isEmpty())
        return {};
    const std::int64_t w = heif.heif_image_handle_get_width(primary);
    const std::int64_t h = heif.heif_image_handle_get_height(primary);
    if (w <= 0 || h <= 0)
        return {};
    std::vector<heif_item_id> ids(static_cast<std::size_t>(count));
    heif.heif_image_handle_get_list_of_thumbnail_IDs(primary, ids.data(), count);
    Handle best;
    for (heif_item_id id : ids) {
        heif_image_handle* t = nullptr;
        // A thumbnail libheif cannot open is skipped.
        if (heif.heif_image_handle_get_thumbnail(primary, id, &t).code != heif_error_Ok)
            continue;
        // Owned at once, so a skipped or beaten thumbnail is released when thumb leaves scope.
        Handle thumb(t);
        const std::int64_t tw = heif.heif_image_handle_get_width(t);
        const std::int64_t th = heif.heif_image_handle_get_height(t);
        // It must have the picture's proportions (within a pixel) and cover the fitted size.
        const bool proportional = std::abs(tw * h - th * w) <= std::max(w, h);
        // A relatively wider picture fills the box's width, otherwise its height, and the other
        // side is rounded up. A 160 x 160 box gives fitW 160 and fitH (480000 + 3999) / 4000 =
        // 120, so 320 x 240 covers it.
        const bool wider = w * box.height > h * box.width;
        const std::int64_t fitW = wider ? box.width : (w * box.height + h - 1) / h;
        const std::int64_t fitH = wider ? (h * box.width + w - 1) / w : box.height;
        if (!proportional || tw < fitW || th < fitH)
            continue;
        // Keeps the narrowest covering thumbnail; the one it replaces is released by the move.
        if (!best || tw < heif.heif_image_handle_get_width(best.get()))
            best = std::move(thumb);
    }
    return best;
}

} // namespace

Picture decodeHeif(ReadableFile& file, HeifFlavour flavour, Size box, Size* fullSize,
                   std::int64_t maxBytes, const std::function<void(std::int64_t)>& reserve,
                   bool* transparent)
{
    const HeifLibrary& heif = heifLibrary();
    OpenFile open = openHeif(file, flavour, maxBytes);
    heif_image_handle* primary = open.primary.get();
    const int fullWidth = heif.heif_image_handle_get_width(primary);
    const int fullHeight = heif.heif_image_handle_get_height(primary);
    // fullSize and the alpha flag come from the primary picture even when a thumbnail is decoded.
    if (fullSize)
        *fullSize = Size{fullWidth, fullHeight};
    const bool alpha = heif.heif_image_handle_has_alpha_channel(primary) != 0;
    if (transparent)
        *transparent = alpha;

    Handle thumbnail = thumbnailFor(primary, box);
    heif_image_handle* chosen = thumbnail ? thumbnail.get() : primary;
    const std::int64_t width = heif.heif_image_handle_get_width(chosen);
    const std::int64_t height = heif.heif_image_handle_get_height(chosen);
    const std::int64_t cost = heifDecodingCost(width, height);
    // A non-positive size is refused before the cost comparison is trusted.
    if (width <= 0 || height <= 0)
        throw EngineError("The HEIF file gives an invalid size");
    if (cost > maxBytes)
        throw EngineError("Picture of " + std::to_string(width) + " x " + std::to_string(height) +
                          " pixels is too large to decode");
    if (reserve)
        reserve(cost);

    heif_image* decoded = nullptr;
    // libheif converts to interleaved 8-bit RGBA, four bytes a pixel, whatever the file stores.
    check(heif.heif_decode_image(chosen, &decoded, heif_colorspace_RGB,
                                 heif_chroma_interleaved_RGBA, nullptr));
    HeifImage image(decoded);
    int stride = 0;
    const std::uint8_t* rgba =
        heif.heif_image_get_plane_readonly(decoded, heif_channel_interleaved, &stride);
    // The decoded picture is already turned; its size is the one to copy.
    const int w = heif.heif_image_get_width(decoded, heif_channel_interleaved);
    const int h = heif.heif_image_get_height(decoded, heif_channel_interleaved);
    // A picture with more than twice the pixels the handle announced is refused, so the copy stays
    // near the cost that was checked and reserved.
    if (!rgba || w <= 0 || h <= 0 || std::int64_t(w) * h > width * height * 2)
        throw EngineError("libheif gave no pixels for the picture");
    Picture picture(w, h);
    if (picture.isNull())
        throw EngineError("Not enough memory for " + std::to_string(w) + " x " + std::to_string(h) +
                          " pixels");
    for (int y = 0; y < h; ++y) {
        // Rows advance by libheif's stride, which may be wider than w * 4.
        const std::uint8_t* in = rgba + std::ptrdiff_t(y) * stride;
        Pixel* out = picture.row(y);
        for (int x = 0; x < w; ++x, in += 4)
            out[x] = (Pixel(alpha ? in[3] : 255) << 24) | (Pixel(in[0]) << 16) |
                     (Pixel(in[1]) << 8) | Pixel(in[2]);
    }
    return picture;
}

Size readHeifSize(ReadableFile& file, HeifFlavour flavour, std::int64_t maxBytes)
{
    const HeifLibrary& heif = heifLibrary();
    // Opens only: the whole file is still read and its flavour checked, but nothing is decoded.
    OpenFile open = openHeif(file, flavour, maxBytes);
    return Size{heif.heif_image_handle_get_width(open.primary.get()),
                heif.heif_image_handle_get_height(open.primary.get())};
}

} // namespace gf
