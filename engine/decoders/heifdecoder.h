#pragma once

#include "engine/files.h"
#include "engine/geometry.h"
#include "engine/picture.h"

#include <cstdint>
#include <functional>

namespace gf
{

// HEIF pictures through libheif: HEIC (HEVC inside, what phones take) and AVIF (AV1 inside).
// A library of its own beside the player's decoders: the tool links it, a player converts such
// pictures at build time instead.
enum class HeifFlavour { Heic, Avif };

// Decodes the primary picture of a HEIF file into 32-bit pixels that keep its transparency
// (alpha not premultiplied), turned as the file's own rotation and mirroring say. With a box of
// positive size a thumbnail the file carries is decoded instead when it covers the picture
// fitted into the box (for scene cards). *fullSize (when not null) receives the upright size of
// the primary picture, *transparent whether it has an alpha channel.
//
// The file must be of the flavour its extension names: a file that is no HEIF file is refused
// as "Not a HEIF file: starts with ...", an AVIF file read as HEIC as "Not a HEIC file: it
// holds an AVIF picture" and the other way round. libheif's errors throw gf::EngineError with
// its message. Pictures costing more than maxBytes are refused; `reserve` is told the cost
// before the picture is decoded.
Picture decodeHeif(ReadableFile& file, HeifFlavour flavour, Size box, Size* fullSize,
                   std::int64_t maxBytes,
                   const std::function<void(std::int64_t bytes)>& reserve = {},
                   bool* transparent = nullptr);

// Reads the file's structure (no picture data) and returns the primary picture's upright size,
// with the errors decodeHeif() gives for a file that is not one.
Size readHeifSize(ReadableFile& file, HeifFlavour flavour, std::int64_t maxBytes);

} // namespace gf
