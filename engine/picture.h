#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace gf
{

// One pixel: 0xAARRGGBB in a 32-bit word, so in memory blue, green, red, alpha on a
// little-endian machine. That is the order of an X11 TrueColor image of depth 24 or 32, of a
// 32-bit Windows DIB section and of Qt's 32-bit RGB image formats, so a frame goes to
// the screen without being converted. Pictures shown full screen are opaque (alpha 255).
using Pixel = std::uint32_t;

constexpr Pixel rgb(int r, int g, int b)
{
    return 0xff000000u | (Pixel(r & 255) << 16) | (Pixel(g & 255) << 8) | Pixel(b & 255);
}
constexpr int redOf(Pixel p)
{
    return int((p >> 16) & 255);
}
constexpr int greenOf(Pixel p)
{
    return int((p >> 8) & 255);
}
constexpr int blueOf(Pixel p)
{
    return int(p & 255);
}
constexpr int alphaOf(Pixel p)
{
    return int(p >> 24);
}

// A picture of W x H pixels, rows `stride` bytes apart (a multiple of 4, at least 4 W).
//
// A picture either owns its pixels (made with a size) or views pixels that somebody else owns
// (made with view()): a Qt image, a shared-memory segment, a DIB section. Copying a picture
// copies the handle, not the pixels: both then show the same pixels, as with a view. Use
// copy() for pixels of one's own. A null picture has no pixels and a size of 0 x 0.
class Picture
{
public:
    Picture() = default;
    // Owns W x H pixels, uninitialised; a null picture when either side is not positive or the
    // pixels cannot be had (check isNull()).
    Picture(int width, int height);
    // Owns W x H pixels, all `fill`.
    Picture(int width, int height, Pixel fill);
    // Views pixels owned elsewhere; they must outlive every use of the view.
    static Picture view(Pixel* bits, int width, int height, std::ptrdiff_t strideBytes);

    bool isNull() const { return m_bits == nullptr; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    std::ptrdiff_t stride() const { return m_stride; }
    bool sameSize(const Picture& o) const { return m_width == o.m_width && m_height == o.m_height; }
    // Whether the picture owns its pixels (false for a view and for a null picture).
    bool ownsPixels() const { return m_owner != nullptr; }

    Pixel* bits() { return m_bits; }
    const Pixel* bits() const { return m_bits; }
    Pixel* row(int y)
    {
        return reinterpret_cast<Pixel*>(reinterpret_cast<unsigned char*>(m_bits) + y * m_stride);
    }
    const Pixel* row(int y) const
    {
        return reinterpret_cast<const Pixel*>(reinterpret_cast<const unsigned char*>(m_bits) +
                                              y * m_stride);
    }
    Pixel pixel(int x, int y) const { return row(y)[x]; }
    void setPixel(int x, int y, Pixel p) { row(y)[x] = p; }

    void fill(Pixel p);
    // A picture of its own with the same pixels (rows packed).
    Picture copy() const;
    // Whether both have the same size and the same pixels (strides may differ).
    bool samePixels(const Picture& o) const;

private:
    std::shared_ptr<Pixel[]> m_owner;
    Pixel* m_bits = nullptr;
    int m_width = 0;
    int m_height = 0;
    std::ptrdiff_t m_stride = 0;
};

} // namespace gf
