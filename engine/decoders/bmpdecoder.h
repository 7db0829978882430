#pragma once

#include "engine/files.h"
#include "engine/geometry.h"
#include "engine/picture.h"

#include <cstdint>
#include <functional>

namespace gf
{

// Decodes a Windows bitmap into 32-bit pixels: the OS/2 and Windows headers (12, 40, 52, 56,
// 64, 108 and 124 bytes), 1, 4, 8, 16, 24 and 32 bits per pixel, uncompressed, with colour
// masks (16 and 32 bits) or run-length encoded (RLE8, RLE4), stored bottom-up or top-down.
// A bitmap with an alpha mask (or of 32 bits with a header that names 0xff000000 as its alpha)
// keeps its alpha, not premultiplied; the others are opaque. *fullSize (when not null)
// receives the picture's size, *clear (when not null) whether it has an alpha channel.
//
// Throws gf::EngineError naming what is wrong for a file that is not a bitmap, one of a kind
// not listed, one that ends before its pixels, and pictures costing more than maxBytes
// (bitmapDecodingCost); `reserve` (when set) is told that cost before anything is allocated.
// The rows are read a block at a time, so an uncompressed file never lies in memory whole.
Picture decodeBitmap(ReadableFile& file, Size* fullSize, std::int64_t maxBytes,
                     const std::function<void(std::int64_t bytes)>& reserve = {},
                     bool* clear = nullptr);

// The 32-bit result and, for a run-length encoded bitmap, its encoded pixels read whole.
std::int64_t bitmapDecodingCost(Size size, std::int64_t encodedBytes);

} // namespace gf
