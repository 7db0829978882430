#include "engine/decoders/gifdecoder.h"

#include "engine/error.h"

#include <gif_lib.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace gf
{

namespace
{

// The transparent colour: what lies behind shows through it.
constexpr Pixel kClear = 0;

// giflib reads through this; an exception from the file cannot cross giflib's C code, so it
// is kept and thrown again once giflib has returned.
struct Source {
    ReadableFile* file;
    std::int64_t position = 0;
    std::exception_ptr failure;
};

int readFromSource(GifFileType* gif, GifByteType* buffer, int n)
{
    auto* source = static_cast<Source*>(gif->UserData);
    if (source->failure || n <= 0)
        return 0;
    try {
        const std::size_t got =
            source->file->readAt(source->position, buffer, static_cast<std::size_t>(n));
        source->position += static_cast<std::int64_t>(got);
        return static_cast<int>(got);
    } catch (...) {
        source->failure = std::current_exception();
        return 0;
    }
}

struct GifCloser {
    void operator()(GifFileType* gif) const
    {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

[[noreturn]] void fail(const Source& source, int error)
{
    if (source.failure)
        std::rethrow_exception(source.failure);
    const char* text = GifErrorString(error);
    throw EngineError(text ? text : "Damaged GIF file");
}

std::string sizeText(Size s)
{
    return std::to_string(s.width) + " x " + std::to_string(s.height);
}

} // namespace

std::int64_t gifDecodingCost(Size screen, Size image)
{
    return std::int64_t(std::max(screen.width, 0)) * std::max(screen.height, 0) * 4 +
           std::int64_t(std::max(image.width, 0)) * std::max(image.height, 0);
}

Picture decodeGif(ReadableFile& file, Size* fullSize, std::int64_t maxBytes,
                  const std::function<void(std::int64_t)>& reserve, bool* clear)
{
    if (clear)
        *clear = false;
    Source source{&file, 0, nullptr};
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&source, readFromSource, &error));
    if (!gif)
        fail(source, error);

    int transparent = -1;
    for (;;) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &record) != GIF_OK)
            fail(source, gif->Error);
        if (record == TERMINATE_RECORD_TYPE)
            throw EngineError("The GIF file holds no image");
        if (record == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif.get(), &code, &block) != GIF_OK)
                fail(source, gif->Error);
            while (block) {
                // A graphic control block: flags, delay (2 bytes), transparent colour.
                if (code == GRAPHICS_EXT_FUNC_CODE && block[0] >= 4)
                    transparent = (block[1] & 1) ? block[4] : -1;
                if (DGifGetExtensionNext(gif.get(), &block) != GIF_OK)
                    fail(source, gif->Error);
            }
            continue;
        }
        if (record != IMAGE_DESC_RECORD_TYPE)
            continue;

        if (DGifGetImageDesc(gif.get()) != GIF_OK)
            fail(source, gif->Error);
        const GifImageDesc& desc = gif->Image;
        const Size image{desc.Width, desc.Height};
        // The picture is what the image fills of the screen: a screen far larger than its
        // image (a few bytes can claim 65535 x 65535) would otherwise cost its full size in
        // memory and time for nothing but background. An image outside the screen, or a
        // screen of no size, gives the image's own size.
        const Box imageBox = Box::fromSize(desc.Left, desc.Top, image.width, image.height);
        Box canvas = imageBox.clipped(gif->SWidth, gif->SHeight);
        if (canvas.isEmpty())
            canvas = imageBox;
        const Size size{canvas.width(), canvas.height()};
        if (fullSize)
            *fullSize = size;
        if (image.isEmpty())
            throw EngineError("The GIF file's first image has no pixels");
        const std::int64_t cost = gifDecodingCost(size, image);
        if (cost > maxBytes)
            throw EngineError("Picture of " + sizeText(image) + " pixels is too large to decode");
        if (reserve)
            reserve(cost);

        // Left uninitialised: a file that ends early fails after touching only the rows its
        // data reached.
        const std::size_t count = std::size_t(image.width) * std::size_t(image.height);
        std::unique_ptr<GifByteType[]> indices(new (std::nothrow) GifByteType[count]);
        if (!indices)
            throw EngineError("Not enough memory for " + sizeText(image) + " pixels");
        auto line = [&](int y) {
            if (DGifGetLine(gif.get(), indices.get() + std::size_t(y) * std::size_t(image.width),
                            image.width) != GIF_OK)
                fail(source, gif->Error);
        };
        if (desc.Interlace) {
            static const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
            for (int pass = 0; pass < 4; ++pass)
                for (int y = start[pass]; y < image.height; y += step[pass])
                    line(y);
        } else {
            for (int y = 0; y < image.height; ++y)
                line(y);
        }

        const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
        Pixel colours[256];
        for (int i = 0; i < 256; ++i) {
            if (map && i < map->ColorCount)
                colours[i] = rgb(map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue);
            else
                colours[i] = rgb(0, 0, 0);
        }
        if (transparent >= 0)
            colours[transparent] = kClear;
        if (clear)
            *clear = transparent >= 0;

        Picture picture(size.width, size.height);
        if (picture.isNull())
            throw EngineError("Not enough memory for " + sizeText(size) + " pixels");
        for (int y = 0; y < size.height; ++y) {
            const GifByteType* in =
                indices.get() + std::size_t(canvas.t + y - desc.Top) * std::size_t(image.width) +
                std::size_t(canvas.l - desc.Left);
            Pixel* out = picture.row(y);
            for (int x = 0; x < size.width; ++x)
                out[x] = colours[in[x]];
        }
        return picture;
    }
}

} // namespace gf
