#pragma once

#include "engine/geometry.h"
#include "engine/picture.h"

#include <cstddef>
#include <cstdint>
#include <functional>

namespace gf
{

// Decodes a JPEG file held in memory with libjpeg-turbo. With a box of positive size the
// picture is decoded reduced by DCT scaling (see jpegScaleNumerator); with an empty box at
// full size. *fullSize (when not null) receives the size in the file's header.
//
// libjpeg's errors (not a JPEG file, corrupt data it cannot go past, unsupported colour
// spaces) throw gf::EngineError carrying libjpeg's own message; they never end the process.
// Warnings, such as a file cut short, do not stop the decoding: the part the file holds is
// returned, the rest as libjpeg fills it.
//
// The result is opaque 32-bit pixels, decoded straight into them. Pictures whose decoding would
// cost more than maxBytes (jpegDecodingCost) are refused; `reserve` (when set) is told that
// cost before the picture is allocated.
Picture decodeJpeg(const unsigned char* data, std::size_t size, Size box, Size* fullSize,
                   std::int64_t maxBytes,
                   const std::function<void(std::int64_t bytes)>& reserve = {});

// Reads a JPEG's header only, up to its image data, as decodeJpeg() does before it decodes, and
// returns the size it gives. Throws gf::EngineError with libjpeg's message for a file that is
// no JPEG or whose header is damaged.
Size readJpegSize(const unsigned char* data, std::size_t size);

// Whether a JPEG's markers and image data run on to its end marker. A file cut short (a copy
// or a download broken off) ends inside its image data: libjpeg decodes it with no more than a
// warning and fills the rest grey, so this is how the damage is found before it is shown.
// Data after the end marker (some cameras append more) is not looked at.
bool jpegEndsWhole(const unsigned char* data, std::size_t size);

// The length of a JPEG's header: its markers up to and with the first scan's header, where its
// image data begins; 0 when the `size` bytes at hand end before that or are no JPEG header.
//
// A file whose header lies whole within it and whose last two bytes are the end marker is
// whole: the end marker cannot stand within image data (0xff is followed there only by 0 or a
// restart marker), so a file cut short inside its image data never ends with it. This lets a
// large photo be checked from its header and its last bytes alone; a file that ends otherwise
// (data after its end, or cut short) needs jpegEndsWhole() over all of it.
std::size_t jpegHeaderLength(const unsigned char* data, std::size_t size);

// What decoding costs beyond the file: the 32-bit result of the output size and, for a
// progressive file (several scans), libjpeg's buffer of every coefficient of the full picture.
// Pictures costing more than maxBytes are refused, and libjpeg's own memory is held to what the
// result leaves of maxBytes.
std::int64_t jpegDecodingCost(Size output, Size full, int components, bool progressive);

} // namespace gf
