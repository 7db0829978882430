#pragma once

#include <cstddef>
#include <vector>

namespace gf
{

// Base64 text (the standard alphabet, padded with '=', no line breaks), as a web page carries
// binary data. Written by hand: Debian offers no vector-accelerated base64 library, and the
// text of a show's hundreds of megabytes is the larger part of a web page's build.

// The length of the text of `length` bytes.
constexpr std::size_t base64Length(std::size_t length)
{
    return (length + 2) / 3 * 4;
}

// The ways of encoding: a plain one that runs everywhere and those using the processor's
// vector instructions.
enum class Base64Form { Plain, Ssse3, Avx2 };

// The forms this processor runs, the plain one first.
std::vector<Base64Form> availableBase64Forms();

// Writes the text of the `length` bytes at `in` to `out` (base64Length(length) characters, no
// terminating zero) with the fastest form this processor runs. Returns the end of the text.
char* encodeBase64(const unsigned char* in, std::size_t length, char* out);

// The same in a given form, which must be one of availableBase64Forms().
char* encodeBase64(Base64Form form, const unsigned char* in, std::size_t length, char* out);

} // namespace gf
