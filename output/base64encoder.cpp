#include "output/base64encoder.h"

#include <array>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#define GF_BASE64_X86 1
#include <immintrin.h>
#endif

namespace gf
{

namespace
{

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Each 12-bit value as its two characters, so three bytes take two look-ups.
struct PairTable {
    std::array<char, 2 * 4096> pairs{};
    constexpr PairTable()
    {
        for (int v = 0; v < 4096; ++v) {
            pairs[std::size_t(2 * v)] = kAlphabet[v >> 6];
            pairs[std::size_t(2 * v + 1)] = kAlphabet[v & 63];
        }
    }
};
constexpr PairTable kPairs;

// The plain form, from `in` to its end: whole groups of three bytes, then the last one or two
// bytes with their padding.
char* encodePlain(const unsigned char* in, std::size_t length, char* out)
{
    const char* pairs = kPairs.pairs.data();
    for (; length >= 3; length -= 3, in += 3, out += 4) {
        const std::uint32_t v = std::uint32_t(in[0]) << 16 | std::uint32_t(in[1]) << 8 | in[2];
        std::memcpy(out, pairs + 2 * (v >> 12), 2);
        std::memcpy(out + 2, pairs + 2 * (v & 0xfff), 2);
    }
    if (length == 1) {
        out[0] = kAlphabet[in[0] >> 2];
        out[1] = kAlphabet[(in[0] & 3) << 4];
        out[2] = '=';
        out[3] = '=';
        out += 4;
    } else if (length == 2) {
        out[0] = kAlphabet[in[0] >> 2];
        out[1] = kAlphabet[(in[0] & 3) << 4 | in[1] >> 4];
        out[2] = kAlphabet[(in[1] & 15) << 2];
        out[3] = '=';
        out += 4;
    }
    return out;
}

#ifdef GF_BASE64_X86

// The vector forms work on groups of twelve bytes in each 128-bit lane: the bytes are spread so
// that each 32-bit word holds one group of three (b, a, c, b), the four 6-bit values are moved
// into the word's four bytes by two multiplications, and each value becomes its character by
// adding the offset of its range of the alphabet.

__attribute__((target("ssse3"))) __m128i charactersOf(__m128i bytes)
{
    const __m128i spread =
        _mm_shuffle_epi8(bytes, _mm_setr_epi8(1, 0, 2, 1, 4, 3, 5, 4, 7, 6, 8, 7, 10, 9, 11, 10));
    const __m128i high = _mm_mulhi_epu16(_mm_and_si128(spread, _mm_set1_epi32(0x0fc0fc00)),
                                         _mm_set1_epi32(0x04000040));
    const __m128i low = _mm_mullo_epi16(_mm_and_si128(spread, _mm_set1_epi32(0x003f03f0)),
                                        _mm_set1_epi32(0x01000010));
    const __m128i values = _mm_or_si128(high, low);
    // 0..25 -> 13, 26..51 -> 0, 52..61 -> 1..10, 62 -> 11, 63 -> 12: the offsets' places.
    __m128i range = _mm_subs_epu8(values, _mm_set1_epi8(51));
    range = _mm_or_si128(
        range, _mm_and_si128(_mm_cmpgt_epi8(_mm_set1_epi8(26), values), _mm_set1_epi8(13)));
    const __m128i offsets =
        _mm_setr_epi8('a' - 26, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52,
                      '0' - 52, '0' - 52, '0' - 52, '0' - 52, '+' - 62, '/' - 63, 'A', 0, 0);
    return _mm_add_epi8(_mm_shuffle_epi8(offsets, range), values);
}

__attribute__((target("ssse3"))) char* encodeSsse3(const unsigned char* in, std::size_t length,
                                                   char* out)
{
    // Each step reads sixteen bytes and uses twelve.
    for (; length >= 16; length -= 12, in += 12, out += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), charactersOf(bytes));
    }
    return encodePlain(in, length, out);
}

__attribute__((target("avx2"))) __m256i charactersOf(__m256i bytes)
{
    const __m256i spread = _mm256_shuffle_epi8(
        bytes, _mm256_setr_epi8(1, 0, 2, 1, 4, 3, 5, 4, 7, 6, 8, 7, 10, 9, 11, 10, 1, 0, 2, 1, 4, 3,
                                5, 4, 7, 6, 8, 7, 10, 9, 11, 10));
    const __m256i high = _mm256_mulhi_epu16(_mm256_and_si256(spread, _mm256_set1_epi32(0x0fc0fc00)),
                                            _mm256_set1_epi32(0x04000040));
    const __m256i low = _mm256_mullo_epi16(_mm256_and_si256(spread, _mm256_set1_epi32(0x003f03f0)),
                                           _mm256_set1_epi32(0x01000010));
    const __m256i values = _mm256_or_si256(high, low);
    __m256i range = _mm256_subs_epu8(values, _mm256_set1_epi8(51));
    range = _mm256_or_si256(range, _mm256_and_si256(_mm256_cmpgt_epi8(_mm256_set1_epi8(26), values),
                                                    _mm256_set1_epi8(13)));
    const __m256i offsets =
        _mm256_setr_epi8('a' - 26, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52,
                         '0' - 52, '0' - 52, '0' - 52, '0' - 52, '+' - 62, '/' - 63, 'A', 0, 0,
                         'a' - 26, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52,
                         '0' - 52, '0' - 52, '0' - 52, '0' - 52, '+' - 62, '/' - 63, 'A', 0, 0);
    return _mm256_add_epi8(_mm256_shuffle_epi8(offsets, range), values);
}

__attribute__((target("avx2"))) char* encodeAvx2(const unsigned char* in, std::size_t length,
                                                 char* out)
{
    // Each step reads sixteen bytes for each lane, the second lane's from the thirteenth byte
    // on, and uses twenty-four.
    for (; length >= 28; length -= 24, in += 24, out += 32) {
        const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
        const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 12));
        const __m256i bytes = _mm256_inserti128_si256(_mm256_castsi128_si256(first), second, 1);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), charactersOf(bytes));
    }
    return encodeSsse3(in, length, out);
}

#endif

Base64Form fastestForm()
{
#ifdef GF_BASE64_X86
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2"))
        return Base64Form::Avx2;
    if (__builtin_cpu_supports("ssse3"))
        return Base64Form::Ssse3;
#endif
    return Base64Form::Plain;
}

} // namespace

std::vector<Base64Form> availableBase64Forms()
{
    std::vector<Base64Form> forms{Base64Form::Plain};
    const Base64Form fastest = fastestForm();
    if (fastest == Base64Form::Ssse3 || fastest == Base64Form::Avx2)
        forms.push_back(Base64Form::Ssse3);
    if (fastest == Base64Form::Avx2)
        forms.push_back(Base64Form::Avx2);
    return forms;
}

char* encodeBase64(Base64Form form, const unsigned char* in, std::size_t length, char* out)
{
    switch (form) {
#ifdef GF_BASE64_X86
    case Base64Form::Avx2:
        return encodeAvx2(in, length, out);
    case Base64Form::Ssse3:
        return encodeSsse3(in, length, out);
#endif
    default:
        return encodePlain(in, length, out);
    }
}

char* encodeBase64(const unsigned char* in, std::size_t length, char* out)
{
    static const Base64Form fastest = fastestForm();
    return encodeBase64(fastest, in, length, out);
}

} // namespace gf
