// Prints a hash of the pixels of frames of every transition style, one line per frame:
//
//   style S WxH step K p P HASH
//
// with HASH the FNV-1a 64-bit hash of the frame's pixels row by row (W * 4 bytes a row, in
// memory order: blue, green, red, alpha). Two builds of the renderer draw the same frames when
// they print the same lines, whatever the compiler or the system. Plain C++17 on the engine
// alone, so that it builds for every player's system.

#include "engine/picture.h"
#include "engine/randomsource.h"
#include "engine/transitionrenderer.h"
#include "engine/transitionstyles.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>

namespace
{

std::uint64_t fnv1a64(const gf::Picture& picture)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(picture.row(y));
        for (int i = 0; i < picture.width() * 4; ++i) {
            hash ^= bytes[i];
            hash *= 1099511628211ull;
        }
    }
    return hash;
}

// The old picture: smooth ramps. The new one: a pattern with a different value at every pixel
// of the sizes below, so a pixel taken from the wrong place changes the hash.
gf::Picture oldPicture(int w, int h)
{
    gf::Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.setPixel(x, y, gf::rgb(x * 255 / w, y * 255 / h, 96));
    return p;
}

gf::Picture newPicture(int w, int h)
{
    gf::Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.setPixel(x, y, gf::rgb(x * 7 + y, y * 5 + 3 * x, (x ^ y) * 11));
    return p;
}

} // namespace

int main()
{
    const gf::Size sizes[] = {{64, 48}, {131, 67}, {67, 131}};
    const int steps[] = {1, 4};
    const int progress[] = {1, 25, 50, 75, 99, 100};
    for (int style = 0; style < gf::kTransitionStyleCount; ++style) {
        for (const gf::Size& size : sizes) {
            const gf::Picture oldImage = oldPicture(size.width, size.height);
            const gf::Picture newImage = newPicture(size.width, size.height);
            for (int step : steps) {
                for (int p : progress) {
                    gf::RandomSource random(std::uint32_t(1000 + style));
                    gf::Picture frame(size.width, size.height);
                    gf::FrameInput in;
                    in.oldImage = &oldImage;
                    in.newImage = &newImage;
                    in.style = style;
                    in.progress = p;
                    in.step = step;
                    in.random = &random;
                    gf::renderTransitionFrame(frame, in);
                    std::printf("style %d %dx%d step %d p %d %016" PRIx64 "\n", style, size.width,
                                size.height, step, p, fnv1a64(frame));
                }
            }
        }
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
