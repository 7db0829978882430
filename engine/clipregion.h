#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace gf
{

// A set of pixels of a W x H frame, kept as one bit per pixel, row by row. Shapes are added
// by union; whole regions combine by union, intersection and exclusive-or with word-wide
// operations, and composition walks each row's runs of set bits. Everything outside the
// frame is dropped as it is added, which is all the frame can show anyway.
class ClipRegion
{
public:
    // Empties the region and sizes it for a W x H frame (keeps the memory).
    void reset(int width, int height);

    int width() const { return m_width; }
    int height() const { return m_height; }
    bool isEmpty() const;
    bool contains(int x, int y) const;
    // Whether every pixel of the row belongs to the region.
    bool coversRow(int row) const;

    // Union with the columns [l, r) x rows [t, b) (half-open, clipped to the frame).
    void addRect(int l, int t, int r, int b);
    // Union with the columns [l, r) of one row.
    void addSpan(int row, int l, int r);
    // Union, in each of the rows [t, b), with row `from` of `other` (of the same width).
    void addRowOf(const ClipRegion& other, int from, int t, int b);
    // Every pixel of the frame.
    void fill();
    // Adds the gaps of at most `most` pixels between two runs of a row.
    void closeGaps(int most);

    void unite(const ClipRegion& other);
    void intersect(const ClipRegion& other);
    void exclusiveOr(const ClipRegion& other);

    // Calls f(l, r) for every run [l, r) of pixels in `row`, left to right.
    template <typename F> void forEachRun(int row, F&& f) const;

    // Whether rows `row` and `other` hold the same pixels.
    bool sameRow(int row, int other) const;

    // The columns [left, right) that hold every pixel of `row` in which this region and `other`
    // (of the same size) differ; false when the row is the same in both.
    bool rowDifference(const ClipRegion& other, int row, int& left, int& right) const;

    // The number of pixels in the region (for tests and checks).
    long long pixelCount() const;

private:
    const std::uint64_t* rowWords(int row) const
    {
        return m_bits.data() + std::size_t(row) * m_words;
    }
    std::uint64_t* rowWords(int row) { return m_bits.data() + std::size_t(row) * m_words; }

    int m_width = 0;
    int m_height = 0;
    int m_words = 0; // 64-bit words per row
    std::vector<std::uint64_t> m_bits;
};

template <typename F> void ClipRegion::forEachRun(int row, F&& f) const
{
    const std::uint64_t* w = rowWords(row);
    int start = -1; // start of the run being followed, or -1 between runs
    for (int i = 0; i < m_words; ++i) {
        const std::uint64_t word = w[i];
        if (start < 0 ? word == 0 : word == ~std::uint64_t(0))
            continue; // nothing changes within this word
        int pos = 0;
        for (;;) {
            const std::uint64_t from = ~std::uint64_t(0) << pos;
            const std::uint64_t m = (start < 0 ? word : ~word) & from;
            if (!m)
                break;
            pos = __builtin_ctzll(m);
            if (start < 0) {
                start = i * 64 + pos;
            } else {
                f(start, i * 64 + pos);
                start = -1;
            }
        }
    }
    if (start >= 0)
        f(start, m_width);
}

} // namespace gf
