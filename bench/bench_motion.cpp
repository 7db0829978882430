// The moving picture of a scene: one frame of a zoom or pan at 1920 x 1080, drawn with bilinear
// filtering. A show at 60 frames a second within a fifth of one core leaves 3.3 ms a frame.
//   bench_motion --benchmark_filter=Motion
#include "engine/motion.h"

#include <benchmark/benchmark.h>

using namespace gf;

namespace
{

Picture photo(int w, int h)
{
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.setPixel(x, y, rgb(x * 7 + y, x ^ y, y * 3 - x));
    return p;
}

// args: motion, picture width, picture height. The frame is 1920 x 1080 and the picture fills it.
void MotionFrame(benchmark::State& state)
{
    const Motion motion = Motion(state.range(0));
    const Picture picture = photo(int(state.range(1)), int(state.range(2)));
    Picture frame(1920, 1080, rgb(0, 0, 0));
    const Box target = Box::fromSize(0, 0, 1920, 1080);
    int i = 0;
    for (auto _ : state) {
        // A new moment each frame: the window moves by a fraction of a pixel.
        const double progress = (i++ % 600) / 600.0;
        drawPictureWindow(picture,
                          motionWindow(motion, 15, {picture.width(), picture.height()}, progress),
                          frame, target);
        benchmark::DoNotOptimize(frame.bits());
    }
    state.SetItemsProcessed(state.iterations() * 1920 * 1080);
}
BENCHMARK(MotionFrame)
    ->Args({int(Motion::ZoomIn), 1920, 1080})
    ->Args({int(Motion::PanLeft), 1920, 1080})
    ->Args({int(Motion::ZoomOut), 4000, 2250})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
