#pragma once

#include "engine/files.h"
#include "engine/geometry.h"
#include "engine/picture.h"

#include <cstdint>
#include <functional>

namespace gf
{

// Decodes the first image of a GIF file with giflib into 32-bit pixels: the part of the GIF's
// screen the image covers (the image's own size when it lies outside the screen); pixels of the
// image's transparent colour get alpha 0, the others are opaque. Later images (the frames of an
// animation) are not read. *fullSize (when not null) receives the picture's size, *clear (when
// not null) whether the image has a transparent colour.
//
// Throws gf::EngineError with giflib's message for a file that is not a GIF or is damaged
// before its first image is complete, and for pictures costing more than maxBytes
// (gifDecodingCost); `reserve` (when set) is told that cost before anything is allocated.
Picture decodeGif(ReadableFile& file, Size* fullSize, std::int64_t maxBytes,
                  const std::function<void(std::int64_t bytes)>& reserve = {},
                  bool* clear = nullptr);

// The result's 32-bit pixels and the image's colour indices, one byte each.
std::int64_t gifDecodingCost(Size picture, Size image);

} // namespace gf
