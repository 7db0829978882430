#pragma once

#include "engine/files.h"
#include "engine/geometry.h"
#include "engine/picture.h"

#include <cstdint>
#include <functional>

namespace gf
{

// Decodes a PNG file with libpng into 32-bit pixels that keep its transparency (alpha not
// premultiplied; an opaque PNG comes with alpha 255 everywhere), turned upright by the
// orientation of an eXIf chunk when it has one. *fullSize (when not null) receives the upright
// size and *transparent whether the file can hold transparent pixels (an alpha channel or a
// transparent colour). A file that does not start with the PNG signature is refused as "Not a
// PNG file: starts with ..."; libpng's errors throw gf::EngineError with its message. Pictures
// costing more than maxBytes are refused; `reserve` is told the cost before the pixels are
// allocated.
Picture decodePng(ReadableFile& file, Size* fullSize, std::int64_t maxBytes,
                  const std::function<void(std::int64_t bytes)>& reserve = {},
                  bool* transparent = nullptr);

// Reads a PNG's header only and returns its size (before any eXIf turn), with the errors
// decodePng() gives for a file that is no PNG.
Size readPngSize(ReadableFile& file);

} // namespace gf
