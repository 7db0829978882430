#pragma once

#include "engine/files.h"

#include <cstdint>
#include <string>

namespace gf
{

// The length of the 64-bit little-endian ELF program at the start of the file, as its headers
// give it (the furthest of its segments and its section table, which the linker puts last);
// -1 when the file starts with no such program.
std::int64_t elfImageLength(ReadableFile& file);

// The preview player is its program and the four bytes of the number 0, nothing more: a screen
// saver whose end was damaged (bytes appended, its end cut off) must not pass for it. Throws
// gf::EngineError naming the file and what is wrong when a file ending in 0 is no such player.
void checkPreviewPlayerLength(ReadableFile& file, const std::string& name);

} // namespace gf
