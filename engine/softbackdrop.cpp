#include "engine/softbackdrop.h"

#include "engine/compose.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace gf
{

namespace
{

// The blur works on a picture this many times smaller than the screen, where a radius of a few
// pixels is a wide one on the screen, and the scaler's smooth enlargement hides the steps.
constexpr int kReduction = 8;
// The share of light kept, in 256ths.
constexpr std::uint32_t kKeptLight = 192;

// One pass of a box blur of `radius` along `count` pixels `step` apart, the edges repeated.
void blurLine(Pixel* first, int count, std::ptrdiff_t step, int radius, std::vector<Pixel>& line)
{
    line.resize(std::size_t(count));
    for (int i = 0; i < count; ++i)
        line[std::size_t(i)] = first[i * step];
    auto at = [&](int i) { return line[std::size_t(std::clamp(i, 0, count - 1))]; };
    const std::uint32_t window = std::uint32_t(2 * radius + 1);
    std::uint32_t r = 0, g = 0, b = 0;
    for (int i = -radius; i <= radius; ++i) {
        const Pixel p = at(i);
        r += std::uint32_t(redOf(p));
        g += std::uint32_t(greenOf(p));
        b += std::uint32_t(blueOf(p));
    }
    for (int i = 0; i < count; ++i) {
        first[i * step] = rgb(int(r / window), int(g / window), int(b / window));
        const Pixel in = at(i + radius + 1);
        const Pixel out = at(i - radius);
        r = r + std::uint32_t(redOf(in)) - std::uint32_t(redOf(out));
        g = g + std::uint32_t(greenOf(in)) - std::uint32_t(greenOf(out));
        b = b + std::uint32_t(blueOf(in)) - std::uint32_t(blueOf(out));
    }
}

} // namespace

Picture softBackdrop(const Picture& picture, Size screen)
{
    if (picture.isNull() || screen.width <= 0 || screen.height <= 0)
        return Picture();
    const int w = std::max(1, (screen.width + kReduction - 1) / kReduction);
    const int h = std::max(1, (screen.height + kReduction - 1) / kReduction);

    // Cover the small screen: the side that fits sets the scale, the other overhangs.
    const std::int64_t pw = picture.width(), ph = picture.height();
    int cw, ch;
    if (pw * h >= ph * w) {
        ch = h;
        cw = int(std::max<std::int64_t>(w, (pw * h + ph - 1) / ph));
    } else {
        cw = w;
        ch = int(std::max<std::int64_t>(h, (ph * w + pw - 1) / pw));
    }
    const Picture covering = scaledPicture(picture, Size{cw, ch});
    if (covering.isNull())
        return Picture();
    Picture small(w, h);
    if (small.isNull())
        return Picture();
    const int left = (cw - w) / 2, top = (ch - h) / 2;
    for (int y = 0; y < h; ++y)
        std::copy_n(covering.row(top + y) + left, w, small.row(y));

    // Three box passes each way come close to a Gaussian blur.
    const int radius = std::max(2, h / 24);
    std::vector<Pixel> line;
    const std::ptrdiff_t down = small.stride() / std::ptrdiff_t(sizeof(Pixel));
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y)
            blurLine(small.row(y), w, 1, radius, line);
        for (int x = 0; x < w; ++x)
            blurLine(small.bits() + x, h, down, radius, line);
    }
    for (int y = 0; y < h; ++y) {
        Pixel* row = small.row(y);
        for (int x = 0; x < w; ++x) {
            const Pixel p = row[x];
            row[x] = rgb(int(std::uint32_t(redOf(p)) * kKeptLight >> 8),
                         int(std::uint32_t(greenOf(p)) * kKeptLight >> 8),
                         int(std::uint32_t(blueOf(p)) * kKeptLight >> 8));
        }
    }
    return scaledPicture(small, screen);
}

} // namespace gf
