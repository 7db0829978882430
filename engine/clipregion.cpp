/*
 * Keeps a pixel set as rows of 64-bit words, with column x in bit x % 64 of word x / 64 of its
 * row. reset must come before any other call, since it sizes the buffer that every row pointer
 * indexes. The adding functions clip to the frame and set no bit past the width, which coversRow
 * and sameRow rely on. Whole regions combine word by word, and row queries compare or scan words,
 * using bit counts to find the first and last differing columns.
 */
#include "engine/clipregion.h"

#include <algorithm>
#include <cstring>

namespace gf
{

namespace
{

constexpr std::uint64_t kAll = ~std::uint64_t(0);

// Bits [from, to) of one word, 0 <= from < to <= 64.
inline std::uint64_t bitRange(int from, int to)
{
    // `to` of 64 is handled apart, since shifting a 64-bit value by 64 is undefined. Example:
    // bitRange(3, 6) takes high = 0b111111, and the shift clears bits 0..2, giving 0b111000.
    const std::uint64_t high = to >= 64 ? kAll : ((std::uint64_t(1) << to) - 1);
    return high & (kAll << from);
}

} // namespace

void ClipRegion::reset(int width, int height)
{
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    // Rounds the width up to whole words: a width of 100 takes 2 words, the second using only bits
    // 0..35.
    m_words = (m_width + 63) / 64;
    m_bits.assign(size_t(m_words) * m_height, 0);
}

bool ClipRegion::isEmpty() const
{
    return std::all_of(m_bits.begin(), m_bits.end(), [](std::uint64_t w) { return w == 0; });
}

bool ClipRegion::contains(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return false;
    return (rowWords(y)[x / 64] >> (x % 64)) & 1;
}

bool ClipRegion::coversRow(int row) const
{
    // A zero-width row has no pixels, so it counts as covered; this also keeps the read below from
    // using index -1.
    if (m_words == 0)
        return true;
    const std::uint64_t* w = rowWords(row);
    for (int i = 0; i + 1 < m_words; ++i) {
        if (w[i] != kAll)
            return false;
    }
    // The last word must hold exactly the columns left in it: for width 100 that is bitRange(0,
    // 36), since (100 - 1) % 64 + 1 = 36, and for width 128 it is a full word.
    return w[m_words - 1] == bitRange(0, (m_width - 1) % 64 + 1);
}

bool ClipRegion::sameRow(int row, int other) const
{
    return std::equal(rowWords(row), rowWords(row) + m_words, rowWords(other));
}

bool ClipRegion::rowDifference(const ClipRegion& other, int row, int& left, int& right) const
{
    const std::uint64_t* a = rowWords(row);
    const std::uint64_t* b = other.rowWords(row);
    int first = 0;
    while (first < m_words && a[first] == b[first])
        ++first;
    if (first == m_words)
        return false;
    int last = m_words - 1;
    // Needs no bound: the scan stops at index `first` at the latest, where the words differ.
    while (a[last] == b[last])
        --last;
    // The lowest set bit of the XOR is the first differing column; 64 minus the leading zeros is
    // one past the highest. Example: XOR 0b1000 in word 1 gives right = 64 + 64 - 60 = 68, one
    // past column 67.
    left = first * 64 + __builtin_ctzll(a[first] ^ b[first]);
    right = last * 64 + 64 - __builtin_clzll(a[last] ^ b[last]);
    return true;
}

void ClipRegion::addRect(int l, int t, int r, int b)
{
    l = std::max(l, 0);
    t = std::max(t, 0);
    r = std::min(r, m_width);
    b = std::min(b, m_height);
    if (l >= r || t >= b)
        return;
    const int first = l / 64;
    const int last = (r - 1) / 64;
    // Within one word a single mask does each row. Otherwise each row gets a partial head word,
    // full middle words and a partial tail word.
    if (first == last) {
        const std::uint64_t mask = bitRange(l % 64, (r - 1) % 64 + 1);
        for (int y = t; y < b; ++y)
            rowWords(y)[first] |= mask;
        return;
    }
    const std::uint64_t headMask = bitRange(l % 64, 64);
    const std::uint64_t tailMask = bitRange(0, (r - 1) % 64 + 1);
    for (int y = t; y < b; ++y) {
        std::uint64_t* w = rowWords(y);
        w[first] |= headMask;
        for (int i = first + 1; i < last; ++i)
            w[i] = kAll;
        w[last] |= tailMask;
    }
}

void ClipRegion::addSpan(int row, int l, int r)
{
    if (row < 0 || row >= m_height)
        return;
    addRect(l, row, r, row + 1);
}

void ClipRegion::addRowOf(const ClipRegion& other, int from, int t, int b)
{
    // Nothing is added when `from` is outside `other` or the widths differ. Rows are clipped only
    // to this region's height.
    if (other.m_width != m_width || from < 0 || from >= other.m_height)
        return;
    t = std::max(t, 0);
    b = std::min(b, m_height);
    const std::uint64_t* in = other.rowWords(from);
    for (int y = t; y < b; ++y) {
        std::uint64_t* w = rowWords(y);
        for (int i = 0; i < m_words; ++i)
            w[i] |= in[i];
    }
}

void ClipRegion::fill()
{
    if (m_words == 0)
        return;
    // The tail mask keeps the bits past the width clear, as coversRow expects.
    const std::uint64_t tail = bitRange(0, (m_width - 1) % 64 + 1);
    for (int y = 0; y < m_height; ++y) {
        std::uint64_t* w = rowWords(y);
        std::fill(w, w + m_words - 1, kAll);
        w[m_words - 1] = tail;
    }
}

void ClipRegion::closeGaps(int most)
{
    // Most rows are the row before again: their gaps are closed as its were.
    std::vector<std::uint64_t> before; // the row before, and after its gaps were closed
    std::vector<std::uint64_t> closed;
    for (int row = 0; row < m_height; ++row) {
        std::uint64_t* w = rowWords(row);
        if (!before.empty() && std::equal(w, w + m_words, before.begin())) {
            std::copy(closed.begin(), closed.end(), w);
            continue;
        }
        before.assign(w, w + m_words);
        // -1 until the first run of the row, so a gap is only closed between two runs and never
        // before the first one.
        int end = -1; // where the run before ended
        forEachRun(row, [&](int l, int r) {
            // The gap [end, l) is l - end pixels wide. Example: runs [0, 10) and [13, 20) with
            // most 3 give a gap of 3, so bits 10..12 are set.
            if (end >= 0 && l - end <= most) {
                // Visits each word the gap touches, masking it to the part of [end, l) that falls
                // in that word.
                for (int i = end / 64; i <= (l - 1) / 64; ++i)
                    w[i] |= bitRange(std::max(end - i * 64, 0), std::min(l - i * 64, 64));
            }
            end = r;
        });
        closed.assign(w, w + m_words);
    }
}

void ClipRegion::unite(const ClipRegion& other)
{
    // Only the words both regions hold are combined, so regions of different sizes meet only over
    // their leading words.
    const size_t n = std::min(m_bits.size(), other.m_bits.size());
    for (size_t i = 0; i < n; ++i)
        m_bits[i] |= other.m_bits[i];
}

void ClipRegion::intersect(const ClipRegion& other)
{
    const size_t n = std::min(m_bits.size(), other.m_bits.size());
    for (size_t i = 0; i < n; ++i)
        m_bits[i] &= other.m_bits[i];
    // Words that `other` lacks are cleared, as they cannot lie in both regions.
    std::fill(m_bits.begin() + n, m_bits.end(), 0);
}

void ClipRegion::exclusiveOr(const ClipRegion& other)
{
    const size_t n = std::min(m_bits.size(), other.m_bits.size());
    for (size_t i = 0; i < n; ++i)
        m_bits[i] ^= other.m_bits[i];
}

long long ClipRegion::pixelCount() const
{
    long long n = 0;
    for (std::uint64_t w : m_bits)
        n += __builtin_popcountll(w);
    return n;
}

} // namespace gf
