// The moving picture of a scene: one frame of a zoom or pan at 1920 x 1080 and at 3840 x 2160,
// drawn with bilinear filtering. A show at 60 frames a second within 15 % of one core leaves
// 2.5 ms a frame, its transitions included (which draw two moving pictures a frame).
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

// args: motion, picture width, picture height, frame width, frame height, and 1 to keep the rows
// filtered across from frame to frame, as a scene that travels up or down does. The picture fills
// the frame (a scene's picture is made ready at the size it is shown at, apart from one shown at
// its actual size, which may be larger than the screen).
void MotionFrame(benchmark::State& state)
{
    const Motion motion = Motion(state.range(0));
    const Picture picture = photo(int(state.range(1)), int(state.range(2)));
    const int width = int(state.range(3));
    const int height = int(state.range(4));
    Picture frame(width, height, rgb(0, 0, 0));
    const Box target = Box::fromSize(0, 0, width, height);
    KeptRows kept;
    KeptRows* keeping = state.range(5) != 0 ? &kept : nullptr;
    int i = 0;
    for (auto _ : state) {
        // A new moment each frame: the window moves by a fraction of a pixel.
        const double progress = (i++ % 600) / 600.0;
        drawPictureWindow(picture,
                          motionWindow(motion, 15, {picture.width(), picture.height()}, progress),
                          frame, target, nullptr, keeping);
        benchmark::DoNotOptimize(frame.bits());
    }
    state.SetItemsProcessed(state.iterations() * width * height);
}
BENCHMARK(MotionFrame)
    ->Args({int(Motion::ZoomIn), 1920, 1080, 1920, 1080, 0})
    ->Args({int(Motion::PanLeft), 1920, 1080, 1920, 1080, 0})
    ->Args({int(Motion::PanUp), 1920, 1080, 1920, 1080, 0})
    ->Args({int(Motion::PanUp), 1920, 1080, 1920, 1080, 1})
    ->Args({int(Motion::ZoomOut), 4000, 2250, 1920, 1080, 0})
    ->Args({int(Motion::ZoomIn), 3840, 2160, 3840, 2160, 0})
    ->Args({int(Motion::PanLeft), 3840, 2160, 3840, 2160, 0})
    ->Args({int(Motion::PanUp), 3840, 2160, 3840, 2160, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
