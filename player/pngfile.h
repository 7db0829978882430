#pragma once

#include "engine/picture.h"

#include <string>

namespace gf
{

// Writes the picture as an 8-bit RGB PNG file (its alpha left out) at `path`, replacing one
// that is there. Throws gf::EngineError naming the file and the cause.
void writePngFile(const Picture& picture, const std::string& path);

} // namespace gf
