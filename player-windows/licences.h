#pragma once

namespace gf
{

// The licence texts of what the Windows player holds (Glimmerfold's own, the MinGW-w64 runtime,
// GCC's runtime), each under its title; what `--licenses` prints.
const char* licenceTexts();

} // namespace gf
