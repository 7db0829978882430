/*
 * Saves a Picture as an 8-bit RGB PNG through libpng, one row at a time. writePngFile() opens the
 * file and owns the row buffer and the error text. encode() drives libpng, whose error handler
 * stores its message in that text and jumps back to the setjmp point. On any failure the partly
 * written file is removed and an EngineError gives the reason.
 */
#include "player/pngfile.h"

#include "engine/error.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <png.h>
#include <vector>

namespace gf
{

namespace
{

// libpng reports a failure through this, and the write below takes it up with setjmp.
void pngFailed(png_structp png, png_const_charp message)
{
    // The error pointer is the `why` string passed to png_create_write_struct.
    auto* why = static_cast<std::string*>(png_get_error_ptr(png));
    *why = message ? message : "the picture could not be encoded";
    png_longjmp(png, 1);
}

// Warnings are dropped, so only errors stop the write.
void pngWarning(png_structp, png_const_charp) {}

// Writes inside a function of its own: nothing with a destructor may live across setjmp.
bool encode(std::FILE* out, const Picture& picture, std::vector<png_byte>& row, std::string* why)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, why, pngFailed, pngWarning);
    if (!png) {
        *why = "there is not enough memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    // Reached again through png_longjmp. The message pngFailed() stored is kept; an empty one
    // means the info struct could not be made.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        if (why->empty())
            *why = "there is not enough memory";
        return false;
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, png_uint_32(picture.width()), png_uint_32(picture.height()), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < picture.height(); ++y) {
        const Pixel* in = picture.row(y);
        for (int x = 0; x < picture.width(); ++x) {
            // Each pixel becomes three bytes, red, green and blue, so a 100-pixel row fills 300
            // bytes; alpha is left out.
            row[std::size_t(x) * 3] = png_byte(redOf(in[x]));
            row[std::size_t(x) * 3 + 1] = png_byte(greenOf(in[x]));
            row[std::size_t(x) * 3 + 2] = png_byte(blueOf(in[x]));
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

void writePngFile(const Picture& picture, const std::string& path)
{
    if (picture.isNull())
        throw EngineError("Cannot create file " + path + ": there is no picture to write");
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        throw EngineError("Cannot create file " + path + ": " + std::strerror(errno));
    // Made here, outside encode(), at width times 3 bytes, matching what encode() writes per row.
    std::vector<png_byte> row(std::size_t(picture.width()) * 3);
    std::string why;
    const bool encoded = encode(out, picture, row, &why);
    // The file is closed even when encoding failed, and a failing close counts as a failed write.
    const bool closed = std::fclose(out) == 0;
    if (!encoded || !closed) {
        std::remove(path.c_str());
        // When encoding succeeded only the close failed, so libpng's reason is not used.
        throw EngineError("Cannot create file " + path + ": " +
                          (encoded ? std::string("the file could not be written") : why));
    }
}

} // namespace gf
