/*
 * Allocates pictures and works on whole pictures. An owned picture takes packed rows from a
 * non-throwing new and stays null if that fails. view wraps outside memory with its given stride.
 * fill, copy and samePixels go row by row through row(), so views with padded strides work too.
 */
#include "engine/picture.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace gf
{

Picture::Picture(int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    const std::size_t count = std::size_t(width) * std::size_t(height);
    // If this allocation fails, every field stays at its default, so the picture is a null 0 x 0
    // one.
    Pixel* bits = new (std::nothrow) Pixel[count];
    if (!bits)
        return;
    m_owner.reset(bits);
    m_bits = bits;
    m_width = width;
    m_height = height;
    m_stride = std::ptrdiff_t(width) * std::ptrdiff_t(sizeof(Pixel));
}

Picture::Picture(int width, int height, Pixel fill) : Picture(width, height)
{
    this->fill(fill);
}

Picture Picture::view(Pixel* bits, int width, int height, std::ptrdiff_t strideBytes)
{
    Picture p;
    // For example, a width of 100 needs a stride of at least 400 bytes.
    if (!bits || width <= 0 || height <= 0 || strideBytes < std::ptrdiff_t(width) * 4)
        return p;
    p.m_bits = bits;
    p.m_width = width;
    p.m_height = height;
    p.m_stride = strideBytes;
    return p;
}

void Picture::fill(Pixel p)
{
    for (int y = 0; y < m_height; ++y)
        std::fill_n(row(y), m_width, p);
}

Picture Picture::copy() const
{
    // A null source gives a null copy, and the row loop then runs zero times.
    Picture c(m_width, m_height);
    for (int y = 0; y < c.m_height; ++y)
        std::memcpy(c.row(y), row(y), std::size_t(m_width) * sizeof(Pixel));
    return c;
}

bool Picture::samePixels(const Picture& o) const
{
    if (!sameSize(o))
        return false;
    for (int y = 0; y < m_height; ++y) {
        // Only `width` pixels are compared in each row, so the padding after them never matters.
        if (std::memcmp(row(y), o.row(y), std::size_t(m_width) * sizeof(Pixel)) != 0)
            return false;
    }
    return true;
}

} // namespace gf
