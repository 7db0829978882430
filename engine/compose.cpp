#include "engine/compose.h"

#include "engine/rowbands.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace gf
{

namespace
{

// Weights in 1/16384ths.
constexpr int kWeightBits = 14;
constexpr int kWeightOne = 1 << kWeightBits;

// Which source pixels make one target pixel along one axis, and how much each counts.
struct Taps {
    std::vector<int> first;  // per target pixel, the first source pixel
    std::vector<int> count;  // per target pixel, how many
    std::vector<int> weight; // per target pixel, `width` weights, the unused ones 0
    // The same weights in 1/256ths. With them a pixel's four channels are weighed in 16-bit
    // lanes; they are fine enough while a target pixel takes no more than a few source pixels
    // (shrinking to no less than a quarter).
    std::vector<std::uint32_t> weight256;
    // For the weights in 1/256ths: every target pixel takes `span` source pixels from
    // spanFirst on (its own taps without those of weight 0, moved within the source and padded
    // with weights of 0), so the loop over them has a length known in advance.
    std::vector<int> spanFirst;
    std::vector<std::uint32_t> spanWeight;
    int span = 0;
    int width = 0;
    bool inLanes() const { return width <= kMostTapsInLanes; }
    static constexpr int kMostTapsInLanes = 9;
};

// A triangle filter as wide as one target pixel covers of the source (at least one source
// pixel each side): averaging when shrinking, linear interpolation when growing.
Taps tapsFor(int from, int to)
{
    Taps taps;
    const double scale = double(to) / double(from);
    const double support = scale < 1 ? 1.0 / scale : 1.0;
    taps.width = int(std::ceil(support)) * 2 + 1;
    taps.first.resize(std::size_t(to));
    taps.count.resize(std::size_t(to));
    taps.weight.assign(std::size_t(to) * std::size_t(taps.width), 0);
    if (taps.inLanes())
        taps.weight256.assign(std::size_t(to) * std::size_t(taps.width), 0);
    std::vector<double> w(std::size_t(taps.width));
    for (int i = 0; i < to; ++i) {
        const double centre = (i + 0.5) / scale;
        int lo = int(std::floor(centre - support));
        int hi = int(std::ceil(centre + support));
        lo = std::max(lo, 0);
        hi = std::min(hi, from);
        double sum = 0;
        int n = 0;
        for (int j = lo; j < hi && n < taps.width; ++j, ++n) {
            const double d = std::abs((j + 0.5 - centre) / support);
            w[std::size_t(n)] = d < 1 ? 1 - d : 0;
            sum += w[std::size_t(n)];
        }
        if (sum <= 0) { // a pixel between two source pixels at the edge: take the nearest
            lo = std::clamp(int(centre), 0, from - 1);
            n = 1;
            w[0] = 1;
            sum = 1;
        }
        taps.first[std::size_t(i)] = lo;
        taps.count[std::size_t(i)] = n;
        int* out = &taps.weight[std::size_t(i) * std::size_t(taps.width)];
        int total = 0;
        for (int k = 0; k < n; ++k) {
            out[k] = int(std::lround(w[std::size_t(k)] / sum * kWeightOne));
            total += out[k];
        }
        // The rounding error goes to the heaviest tap, so a flat picture stays flat.
        int heaviest = 0;
        for (int k = 1; k < n; ++k) {
            if (out[k] > out[heaviest])
                heaviest = k;
        }
        out[heaviest] += kWeightOne - total;
        if (taps.inLanes()) {
            std::uint32_t* out256 = &taps.weight256[std::size_t(i) * std::size_t(taps.width)];
            int total256 = 0;
            for (int k = 0; k < n; ++k) {
                out256[k] = std::uint32_t(std::lround(w[std::size_t(k)] / sum * 256));
                total256 += int(out256[k]);
            }
            out256[heaviest] = std::uint32_t(int(out256[heaviest]) + 256 - total256);
        }
    }
    if (taps.inLanes()) {
        // The taps of weight 0 at either end are left out; the rest fit in `span`.
        std::vector<int> lead(static_cast<std::size_t>(to)), used(static_cast<std::size_t>(to));
        for (int i = 0; i < to; ++i) {
            const std::uint32_t* w256 = &taps.weight256[std::size_t(i) * std::size_t(taps.width)];
            int a = 0, b = taps.count[std::size_t(i)];
            while (b - a > 1 && w256[a] == 0)
                ++a;
            while (b - a > 1 && w256[b - 1] == 0)
                --b;
            lead[std::size_t(i)] = a;
            used[std::size_t(i)] = b - a;
            taps.span = std::max(taps.span, b - a);
        }
        taps.spanFirst.resize(std::size_t(to));
        taps.spanWeight.assign(std::size_t(to) * std::size_t(taps.span), 0);
        for (int i = 0; i < to; ++i) {
            const int first = taps.first[std::size_t(i)] + lead[std::size_t(i)];
            const int start = std::max(0, std::min(first, from - taps.span));
            taps.spanFirst[std::size_t(i)] = start;
            const std::uint32_t* w256 = &taps.weight256[std::size_t(i) * std::size_t(taps.width)];
            for (int k = 0; k < used[std::size_t(i)]; ++k)
                taps.spanWeight[std::size_t(i) * std::size_t(taps.span) +
                                std::size_t(first - start + k)] = w256[lead[std::size_t(i)] + k];
        }
    }
    return taps;
}

// With weights in 1/256ths that add up to 256, a channel's weighed sum plus the rounding is below
// 65536: the four channels of a pixel are weighed at once in the 16-bit quarters of a 64-bit
// word (blue in the lowest), and a row's channels in 16-bit lanes, which the vectoriser takes
// eight at a time.
constexpr std::uint64_t kQuarterRounding = 0x0080008000800080u;
constexpr std::uint16_t kLaneRounding = 0x80;

inline std::uint64_t quarters(Pixel p)
{
    const std::uint64_t x = p;
    return (x & 0xffu) | ((x & 0xff00u) << 8) | ((x & 0xff0000u) << 16) | ((x & 0xff000000u) << 24);
}

// The pixel of weighed sums: the high byte of each quarter.
inline Pixel fromQuarters(std::uint64_t q)
{
    return Pixel((q >> 8) & 0xffu) | Pixel((q >> 16) & 0xff00u) | Pixel((q >> 24) & 0xff0000u) |
           Pixel((q >> 32) & 0xff000000u);
}

// One row of pixels through taps of `Span` source pixels each, in 1/256ths; `wide` is the source
// row in quarters.
template <int Span>
void acrossInQuarters(const std::uint64_t* wide, Pixel* out, const Taps& taps, int to)
{
    const int* first = taps.spanFirst.data();
    const std::uint32_t* w = taps.spanWeight.data();
    for (int i = 0; i < to; ++i, w += Span) {
        const std::uint64_t* p = wide + first[i];
        std::uint64_t sum = kQuarterRounding;
        for (int k = 0; k < Span; ++k)
            sum += p[k] * w[k];
        out[i] = fromQuarters(sum);
    }
}

// One row of pixels through taps of few source pixels each, in 1/256ths. `wide` holds the
// source row in quarters.
void resampleRowByQuarters(const Pixel* in, int from, Pixel* out, const Taps& taps, int to,
                           std::vector<std::uint64_t>& wide)
{
    wide.resize(std::size_t(from));
    for (int x = 0; x < from; ++x)
        wide[std::size_t(x)] = quarters(in[x]);
    switch (taps.span) {
    case 1:
        return acrossInQuarters<1>(wide.data(), out, taps, to);
    case 2:
        return acrossInQuarters<2>(wide.data(), out, taps, to);
    case 3:
        return acrossInQuarters<3>(wide.data(), out, taps, to);
    case 4:
        return acrossInQuarters<4>(wide.data(), out, taps, to);
    case 5:
        return acrossInQuarters<5>(wide.data(), out, taps, to);
    case 6:
        return acrossInQuarters<6>(wide.data(), out, taps, to);
    case 7:
        return acrossInQuarters<7>(wide.data(), out, taps, to);
    case 8:
        return acrossInQuarters<8>(wide.data(), out, taps, to);
    default:
        return acrossInQuarters<Taps::kMostTapsInLanes>(wide.data(), out, taps, to);
    }
}

inline std::uint32_t channel(std::int64_t sum, int shift)
{
    const std::int64_t v = (sum + (kWeightOne / 2)) >> kWeightBits;
    return std::uint32_t(std::clamp<std::int64_t>(v, 0, 255)) << shift;
}

// One row of pixels through the taps.
void resampleRow(const Pixel* in, std::ptrdiff_t step, Pixel* out, const Taps& taps, int to)
{
    for (int i = 0; i < to; ++i) {
        const int* w = &taps.weight[std::size_t(i) * std::size_t(taps.width)];
        const Pixel* p = in + std::ptrdiff_t(taps.first[std::size_t(i)]) * step;
        std::int64_t a = 0, r = 0, g = 0, b = 0;
        for (int k = 0; k < taps.count[std::size_t(i)]; ++k, p += step) {
            const Pixel px = *p;
            a += std::int64_t(px >> 24) * w[k];
            r += std::int64_t((px >> 16) & 255) * w[k];
            g += std::int64_t((px >> 8) & 255) * w[k];
            b += std::int64_t(px & 255) * w[k];
        }
        out[i] = channel(a, 24) | channel(r, 16) | channel(g, 8) | channel(b, 0);
    }
}

inline Pixel mix(Pixel under, Pixel over, int alpha) // alpha 0..256
{
    const int keep = 256 - alpha;
    const std::uint32_t rb =
        (((under & 0xff00ffu) * std::uint32_t(keep) + (over & 0xff00ffu) * std::uint32_t(alpha)) >>
         8) &
        0xff00ffu;
    const std::uint32_t g =
        (((under & 0x00ff00u) * std::uint32_t(keep) + (over & 0x00ff00u) * std::uint32_t(alpha)) >>
         8) &
        0x00ff00u;
    return 0xff000000u | rb | g;
}

} // namespace

Picture scaledPicture(const Picture& source, Size size)
{
    if (source.isNull() || size.isEmpty())
        return Picture();
    if (size.width == source.width() && size.height == source.height())
        return source.copy();
    const int sw = source.width();
    const int sh = source.height();
    const Taps across = tapsFor(sw, size.width);
    const Taps down = tapsFor(sh, size.height);
    Picture result(size.width, size.height);
    if (result.isNull())
        return Picture();
    // Across first, then down. The rows scaled across are kept only while target rows still
    // take them: the rows a target row takes only move down as it does, so a ring of as many
    // rows as a target row may take holds them.
    const int w = size.width;
    auto scaledAcross = [&](std::vector<Pixel>& ring, std::vector<int>& held,
                            std::vector<std::uint64_t>& wide, int sourceRow) {
        const std::size_t slot = std::size_t(sourceRow) % held.size();
        Pixel* row = ring.data() + slot * std::size_t(w);
        if (held[slot] != sourceRow) {
            if (across.inLanes())
                resampleRowByQuarters(source.row(sourceRow), sw, row, across, w, wide);
            else
                resampleRow(source.row(sourceRow), 1, row, across, w);
            held[slot] = sourceRow;
        }
        return static_cast<const Pixel*>(row);
    };
    // A picture of a megapixel or more is scaled in two bands of rows at once.
    constexpr long long kTwoBandsFrom = 1 << 20;
    // Down, a whole row at a time, so the rows are read in memory order.
    inTwoBands(w, size.height, kTwoBandsFrom, [&](int firstRow, int endRow) {
        std::vector<Pixel> ring(std::size_t(down.width) * std::size_t(w));
        std::vector<int> held(std::size_t(down.width), -1);
        std::vector<std::uint64_t> wide;
        if (down.inLanes()) {
            // Each channel of the row in a lane of its own, in memory order.
            const std::size_t lanes = std::size_t(w) * 4;
            std::vector<std::uint16_t> sums(lanes);
            for (int y = firstRow; y < endRow; ++y) {
                std::fill(sums.begin(), sums.end(), kLaneRounding);
                const std::uint32_t* weights =
                    &down.weight256[std::size_t(y) * std::size_t(down.width)];
                const int first = down.first[std::size_t(y)];
                for (int k = 0; k < down.count[std::size_t(y)]; ++k) {
                    const auto* in = reinterpret_cast<const std::uint8_t*>(
                        scaledAcross(ring, held, wide, first + k));
                    const auto wk = std::uint16_t(weights[k]);
                    std::uint16_t* sum = sums.data();
                    for (std::size_t i = 0; i < lanes; ++i)
                        sum[i] = std::uint16_t(sum[i] + std::uint16_t(in[i]) * wk);
                }
                auto* out = reinterpret_cast<std::uint8_t*>(result.row(y));
                const std::uint16_t* sum = sums.data();
                for (std::size_t i = 0; i < lanes; ++i)
                    out[i] = std::uint8_t(sum[i] >> 8);
            }
            return;
        }
        std::vector<std::int32_t> sum(std::size_t(w) * 4);
        for (int y = firstRow; y < endRow; ++y) {
            std::fill(sum.begin(), sum.end(), 0);
            const int* weights = &down.weight[std::size_t(y) * std::size_t(down.width)];
            const int first = down.first[std::size_t(y)];
            for (int k = 0; k < down.count[std::size_t(y)]; ++k) {
                const Pixel* in = scaledAcross(ring, held, wide, first + k);
                const std::int32_t wk = weights[k];
                std::int32_t* acc = sum.data();
                for (int x = 0; x < w; ++x, acc += 4) {
                    const Pixel px = in[x];
                    acc[0] += std::int32_t(px >> 24) * wk;
                    acc[1] += std::int32_t((px >> 16) & 255) * wk;
                    acc[2] += std::int32_t((px >> 8) & 255) * wk;
                    acc[3] += std::int32_t(px & 255) * wk;
                }
            }
            Pixel* out = result.row(y);
            const std::int32_t* acc = sum.data();
            for (int x = 0; x < w; ++x, acc += 4)
                out[x] = channel(acc[0], 24) | channel(acc[1], 16) | channel(acc[2], 8) |
                         channel(acc[3], 0);
        }
    });
    return result;
}

void drawPicture(Picture& target, const Picture& source, Point at)
{
    if (target.isNull() || source.isNull())
        return;
    const Box box = Box::fromSize(at.x, at.y, source.width(), source.height())
                        .clipped(target.width(), target.height());
    if (box.isEmpty())
        return;
    for (int y = box.t; y < box.b; ++y) {
        const Pixel* in = source.row(y - at.y) + (box.l - at.x);
        Pixel* out = target.row(y) + box.l;
        for (int x = 0; x < box.width(); ++x) {
            const Pixel p = in[x];
            const int alpha = int(p >> 24);
            if (alpha == 255)
                out[x] = p;
            else if (alpha != 0)
                out[x] = mix(out[x], p, alpha + (alpha >> 7));
        }
    }
}

void tilePicture(Picture& target, const Picture& tile)
{
    if (target.isNull() || tile.isNull())
        return;
    for (int y = 0; y < target.height(); y += tile.height()) {
        for (int x = 0; x < target.width(); x += tile.width())
            drawPicture(target, tile, Point{x, y});
    }
}

void fadePicture(Picture& target, const Picture& under, const Picture& over, Point at,
                 double opacity)
{
    if (target.isNull() || over.isNull() || !under.sameSize(target))
        return;
    const Box box = Box::fromSize(at.x, at.y, over.width(), over.height())
                        .clipped(target.width(), target.height());
    const int strength = int(std::lround(std::clamp(opacity, 0.0, 1.0) * 256));
    for (int y = box.t; y < box.b; ++y) {
        const Pixel* below = under.row(y) + box.l;
        const Pixel* above = over.row(y - at.y) + (box.l - at.x);
        Pixel* out = target.row(y) + box.l;
        for (int x = 0; x < box.width(); ++x) {
            const int alpha = int(above[x] >> 24);
            out[x] = mix(below[x], above[x], strength * (alpha + (alpha >> 7)) >> 8);
        }
    }
}

void copyBox(Picture& target, const Picture& source, const Box& box)
{
    if (!target.sameSize(source) || target.isNull())
        return;
    const Box b = box.clipped(target.width(), target.height());
    if (b.isEmpty())
        return;
    for (int y = b.t; y < b.b; ++y)
        std::memcpy(target.row(y) + b.l, source.row(y) + b.l,
                    std::size_t(b.width()) * sizeof(Pixel));
}

} // namespace gf
