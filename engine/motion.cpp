#include "engine/motion.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace gf
{

Motion motionFromNumber(int number)
{
    return number > 0 && number < kMotionCount ? Motion(number) : Motion::None;
}

int boundedMotionAmount(int percent)
{
    return std::clamp(percent, kMotionAmountLeast, kMotionAmountMost);
}

Motion resolvedMotion(Motion motion, unsigned seed, Size picture)
{
    if (motion != Motion::Random)
        return motion;
    // A multiplicative hash, so that neighbouring scenes do not simply take turns.
    const std::uint32_t h = std::uint32_t(seed + 1) * 2654435761u;
    const bool first = ((h >> 16) & 1u) == 0;
    if (picture.height > picture.width)
        return first ? Motion::PanDown : Motion::PanUp;
    return first ? Motion::ZoomIn : Motion::ZoomOut;
}

SourceWindow motionWindow(Motion motion, int amountPercent, Size size, double progress)
{
    const double w = size.width;
    const double h = size.height;
    const double t = std::clamp(progress, 0.0, 1.0);
    // The share of the picture seen at the close end of a move.
    const double close = 1.0 / (1.0 + boundedMotionAmount(amountPercent) / 100.0);
    auto centred = [&](double share) {
        return SourceWindow{(w - w * share) / 2, (h - h * share) / 2, w * share, h * share};
    };
    SourceWindow s = centred(close);
    const double spareX = w - s.width;
    const double spareY = h - s.height;
    switch (motion) {
    case Motion::None:
    case Motion::Random:
        return SourceWindow{0, 0, w, h};
    case Motion::ZoomIn:
        return centred(1.0 + (close - 1.0) * t);
    case Motion::ZoomOut:
        return centred(close + (1.0 - close) * t);
    case Motion::PanLeft:
        s.x = spareX * (1.0 - t);
        break;
    case Motion::PanRight:
        s.x = spareX * t;
        break;
    case Motion::PanUp:
        s.y = spareY * (1.0 - t);
        break;
    case Motion::PanDown:
        s.y = spareY * t;
        break;
    }
    return s;
}

namespace
{

// The sample positions along an axis for `count` target pixels that cover [start, start +
// length) of a source axis of `limit` pixels, sampled at the pixel centres: for each, the first
// of two neighbouring source pixels and the weight of the second, in 256ths (0 to 255).
void makeTaps(std::vector<int>& first, std::vector<std::uint32_t>& weight, int count, double start,
              double length, int limit)
{
    first.resize(std::size_t(count));
    weight.resize(std::size_t(count));
    const double step = length / count;
    for (int i = 0; i < count; ++i) {
        double s = start + (i + 0.5) * step - 0.5;
        s = std::clamp(s, 0.0, double(limit - 1));
        int f = int(s);
        std::uint32_t w = std::uint32_t(std::lround((s - f) * 256.0));
        if (w >= 256u) { // rounds up to the next pixel
            ++f;
            w = 0;
        }
        if (f >= limit - 1) {
            // The last pixel alone; the row below or the column beside it is read with no
            // weight (the drawing keeps a copy of the last column for it).
            f = limit - 1;
            w = 0;
        }
        first[std::size_t(i)] = f;
        weight[std::size_t(i)] = w;
    }
}

} // namespace

void drawPictureWindow(const Picture& picture, const SourceWindow& window, Picture& frame,
                       const Box& target)
{
    if (picture.isNull() || frame.isNull() || target.isEmpty() || window.width <= 0 ||
        window.height <= 0)
        return;
    const Box clip = target.clipped(frame.width(), frame.height());
    if (clip.isEmpty())
        return;

    // Taps for the whole target box, used for the part inside the frame.
    thread_local std::vector<int> acrossFirst, downFirst;
    thread_local std::vector<std::uint32_t> acrossWeight, downWeight;
    // One row blended between two source rows; the two neighbours of each target pixel in it;
    // each target byte's weight of the right neighbour.
    thread_local std::vector<Pixel> blended, lefts, rights;
    thread_local std::vector<std::uint8_t> byteWeights;
    thread_local std::vector<int> columns;
    makeTaps(acrossFirst, acrossWeight, target.width(), window.x, window.width, picture.width());
    makeTaps(downFirst, downWeight, target.height(), window.y, window.height, picture.height());

    const int firstColumn = clip.l - target.l;
    const int lastColumn = clip.r - target.l - 1;
    // The source columns the visible part reads.
    const int from = acrossFirst[std::size_t(firstColumn)];
    const int to = std::min(picture.width() - 1, acrossFirst[std::size_t(lastColumn)] + 1);
    const int span = to - from + 1;
    blended.resize(std::size_t(span) + 1);
    const int width = clip.r - clip.l;
    lefts.resize(std::size_t(width));
    rights.resize(std::size_t(width));
    byteWeights.resize(std::size_t(width) * 4);
    columns.resize(std::size_t(width));
    for (int x = 0; x < width; ++x) {
        const std::size_t t = std::size_t(firstColumn + x);
        columns[std::size_t(x)] = acrossFirst[t] - from;
        for (int c = 0; c < 4; ++c)
            byteWeights[std::size_t(x) * 4 + std::size_t(c)] = std::uint8_t(acrossWeight[t]);
    }
    const int* __restrict hFirst = columns.data();

    for (int y = clip.t; y < clip.b; ++y) {
        const int row = y - target.t;
        const Pixel* __restrict upper = picture.row(downFirst[std::size_t(row)]) + from;
        const Pixel* __restrict lower =
            picture.row(std::min(downFirst[std::size_t(row)] + 1, picture.height() - 1)) + from;
        // Byte by byte in 16-bit arithmetic, which the vectoriser packs eight or sixteen wide.
        const std::uint8_t* __restrict a = reinterpret_cast<const std::uint8_t*>(upper);
        const std::uint8_t* __restrict b = reinterpret_cast<const std::uint8_t*>(lower);
        std::uint8_t* __restrict mixed = reinterpret_cast<std::uint8_t*>(blended.data());
        const std::uint16_t w = std::uint16_t(downWeight[std::size_t(row)]);
        const std::uint16_t keep = std::uint16_t(256u - w);
        const int bytes = span * 4;
        for (int i = 0; i < bytes; ++i)
            mixed[i] = std::uint8_t((std::uint16_t(a[i] * keep) + std::uint16_t(b[i] * w)) >> 8);
        // A picture one pixel wide: its second column is its first.
        blended[std::size_t(span)] = blended[std::size_t(span - 1)];
        const Pixel* __restrict line = blended.data();

        // Across: the two neighbours of each target pixel side by side, then blended byte by
        // byte with the pixel's weights, again in a loop the vectoriser packs.
        Pixel* __restrict left = lefts.data();
        Pixel* __restrict right = rights.data();
        for (int x = 0; x < width; ++x) {
            const int i = hFirst[x];
            left[x] = line[i] | 0xff000000u;
            right[x] = line[i + 1] | 0xff000000u;
        }
        const std::uint8_t* __restrict l = reinterpret_cast<const std::uint8_t*>(left);
        const std::uint8_t* __restrict r = reinterpret_cast<const std::uint8_t*>(right);
        const std::uint8_t* __restrict hw = byteWeights.data();
        std::uint8_t* __restrict out = reinterpret_cast<std::uint8_t*>(frame.row(y) + clip.l);
        const int outBytes = width * 4;
        for (int j = 0; j < outBytes; ++j)
            out[j] = std::uint8_t(
                (std::uint16_t(l[j] * std::uint16_t(256 - hw[j])) + std::uint16_t(r[j] * hw[j])) >>
                8);
    }
}

} // namespace gf
