#pragma once

#include <string>
#include <vector>

namespace gf
{

// The code points of UTF-8 text, as caption glyphs are looked up; a byte that starts no valid
// sequence (a stray continuation byte, an overlong form, a surrogate, a cut-off sequence) gives
// U+FFFD and decoding goes on with the next byte.
std::vector<char32_t> codePointsOf(const std::string& text);

} // namespace gf
