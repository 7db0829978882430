// The show engine's own cost, without a screen: one whole transition of a style at a screen
// size (every frame of it, as the player draws them at 60 a second), and making a scene ready
// (a 12-megapixel picture fitted to the screen, with its background), which the worker does
// while a scene holds still; and a scene whose picture zooms, per frame while it holds (every
// frame redraws it) and through a transition between two such scenes. The captioned cases draw
// the same with a caption on each scene, in a font file as a screen saver carries it, beside
// the same without (the last argument 0).
//   bench_show --benchmark_filter='Transition/.*/1920'
//   bench_show --benchmark_filter='Zooming'
//   bench_show --benchmark_filter='Caption'
#include "engine/captionlayers.h"
#include "engine/compose.h"
#include "engine/motion.h"
#include "engine/randomsource.h"
#include "engine/scenecaption.h"
#include "engine/scenelayout.h"
#include "engine/schedule.h"
#include "engine/show.h"
#include "engine/showsystem.h"
#include "engine/softbackdrop.h"
#include "engine/truetypeglyphs.h"

#include <fstream>
#include <iterator>

#include <benchmark/benchmark.h>

using namespace gf;

namespace
{

// Photo-like pixels: a gradient with some texture, so nothing compresses into a fill.
Picture photo(int w, int h)
{
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.setPixel(x, y, rgb(x * 255 / w, y * 255 / h, (x * 7 + y * 13) & 255));
    return p;
}

class BenchPictures : public ShowPictures
{
public:
    explicit BenchPictures(Size size) : m_picture(photo(size.width, size.height)) {}
    Picture scenePicture(int, Size) override { return m_picture; }
    Picture splashPicture(Size) override { return Picture(); }
    Picture backgroundPicture(Size) override { return Picture(); }

private:
    Picture m_picture;
};

class NoGlyphs : public GlyphSource
{
public:
    TextExtent measure(const std::string&, const CaptionFont&) override { return {}; }
    void draw(Picture&, Point, const std::string&, const CaptionFont&, Pixel) override {}
};

// Captions in DejaVu Sans (fonts-dejavu-core), as a screen saver that carries it draws them.
TrueTypeGlyphs& captionGlyphs()
{
    static TrueTypeGlyphs glyphs([] {
        EmbeddedFont f;
        f.family = "Arial";
        std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
        f.bytes = std::make_shared<const std::string>(std::istreambuf_iterator<char>(in),
                                                      std::istreambuf_iterator<char>());
        return std::vector<EmbeddedFont>{f};
    }());
    return glyphs;
}

ShowSetup setupFor(int style, Motion motion = Motion::None, bool captioned = false)
{
    ShowSetup s;
    s.options.imageCount = 2;
    s.options.random = false;
    s.options.speed = 2;
    for (int n = 0; n < 2; ++n) {
        EngineScene scene;
        scene.size = 3;
        scene.duration = 1;
        scene.transitionMode = style;
        scene.motion = int(motion);
        scene.motionAmount = 15;
        scene.showCaption = captioned;
        scene.caption = "Harbour at dusk \xe2\x80\x94 14 July 2019";
        scene.captionFontName = "Arial";
        scene.captionFontSize = 15;
        scene.captionShadow = true;
        scene.fontColor = 0xffffff;
        scene.captionPosition = 4;
        s.scenes.push_back(scene);
    }
    s.decodeOnWorker = false;
    return s;
}

// Every frame of the second scene's transition, per frame.
void Transition(benchmark::State& state)
{
    const int style = int(state.range(0));
    const int width = int(state.range(1));
    const int height = width * 9 / 16;
    BenchPictures pictures(Size{width, height});
    NoGlyphs glyphs;
    RandomSource random(3);
    const double frameMs = 1000.0 / 60;
    const double length = double(transitionLengthMs(2));
    std::int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Show show(setupFor(style), Picture(width, height), pictures, glyphs, random, nullptr);
        show.start(0);
        double now = 0;
        while (now < length + 1100) // the first scene in and held
            show.advance(now += frameMs);
        state.ResumeTiming();
        const std::size_t before = show.stats().scenes.size();
        while (show.stats().scenes.size() == before || show.animating()) {
            benchmark::DoNotOptimize(show.advance(now += frameMs));
            ++frames;
        }
    }
    state.counters["frames"] = double(frames) / double(state.iterations());
    state.SetItemsProcessed(frames);
}

// Every frame of a zooming scene's second second on screen, per frame.
void ZoomingHold(benchmark::State& state)
{
    const int width = int(state.range(0));
    const int height = width * 9 / 16;
    BenchPictures pictures(Size{width, height});
    NoGlyphs glyphs;
    RandomSource random(3);
    const double frameMs = 1000.0 / 60;
    const double length = double(transitionLengthMs(2));
    ShowSetup setup = setupFor(1, Motion::ZoomIn);
    for (EngineScene& scene : setup.scenes)
        scene.duration = 3;
    Show show(std::move(setup), Picture(width, height), pictures, glyphs, random, nullptr);
    show.start(0);
    double now = 0;
    while (now < length + 1000) // the first scene in and held a second
        show.advance(now += frameMs);
    const double holdStart = now;
    std::int64_t frames = 0;
    for (auto _ : state) {
        if (now > holdStart + 1000) { // the same second again
            state.PauseTiming();
            now = holdStart;
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(show.advance(now += frameMs));
        ++frames;
    }
    if (!show.animating())
        state.SkipWithError("the scene does not move");
    state.SetItemsProcessed(frames);
}

// Every frame of the second scene's transition, both scenes zooming, per frame: styles that copy
// (1, 40), reveal a shape (58) and mix (118).
void ZoomingTransition(benchmark::State& state)
{
    const int style = int(state.range(0));
    const int width = int(state.range(1));
    const int height = width * 9 / 16;
    BenchPictures pictures(Size{width, height});
    NoGlyphs glyphs;
    RandomSource random(3);
    const double frameMs = 1000.0 / 60;
    std::int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Show show(setupFor(style, Motion::ZoomIn), Picture(width, height), pictures, glyphs, random,
                  nullptr);
        show.start(0);
        double now = 0;
        while (show.stats().scenes.size() < 2) // the first scene in and held
            show.advance(now += frameMs);
        state.ResumeTiming();
        while (show.stats().scenes.back().transitionMs == 0) { // set when it has ended
            benchmark::DoNotOptimize(show.advance(now += frameMs));
            ++frames;
        }
    }
    state.counters["frames"] = double(frames) / double(state.iterations());
    state.SetItemsProcessed(frames);
}

// Ten seconds of a show of moving pictures as player_show.sh plays one with MOTION=1: 4:3
// pictures on a 16:9 screen, each a second on screen after a one-second transition, the six moves
// in turn, and transitions of twenty styles picked once at random (every kind), per frame drawn.
// At 60 frames a second, the share of one core is 60 / items_per_second.
void MovingShow(benchmark::State& state)
{
    const int width = int(state.range(0));
    const int height = width * 9 / 16;
    const int styles[] = {2,  61, 15, 98, 51, 19, 88, 6,   18, 122,
                          15, 69, 30, 92, 97, 18, 19, 126, 95, 5};
    BenchPictures pictures(Size{height * 4 / 3, height});
    NoGlyphs glyphs;
    RandomSource random(3);
    const double frameMs = 1000.0 / 60;
    std::int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ShowSetup setup;
        setup.options.imageCount = 20;
        setup.options.speed = 2;
        for (int n = 0; n < 20; ++n) {
            EngineScene scene;
            scene.size = 2;
            scene.duration = 1;
            scene.transitionMode = styles[n];
            scene.motion = 1 + n % 6;
            scene.motionAmount = 15;
            setup.scenes.push_back(scene);
        }
        setup.decodeOnWorker = false;
        Show show(std::move(setup), Picture(width, height), pictures, glyphs, random, nullptr);
        show.start(0);
        double now = 0;
        while (show.stats().scenes.size() < 2) // the first scene in and held
            show.advance(now += frameMs);
        state.ResumeTiming();
        const double end = now + 10000;
        while (now < end) {
            benchmark::DoNotOptimize(show.advance(now += frameMs));
            ++frames;
        }
    }
    state.SetItemsProcessed(frames);
}

// Every frame of the second scene's transition at 1920 x 1080, both scenes with a caption or
// both without (the second argument), still or zooming (the third), per frame.
void CaptionedTransition(benchmark::State& state)
{
    const int style = int(state.range(0));
    const bool captioned = state.range(1) != 0;
    const Motion motion = state.range(2) != 0 ? Motion::ZoomIn : Motion::None;
    const int width = 1920;
    const int height = 1080;
    BenchPictures pictures(Size{width, height});
    NoGlyphs none;
    GlyphSource& glyphs = captioned ? static_cast<GlyphSource&>(captionGlyphs()) : none;
    RandomSource random(3);
    const double frameMs = 1000.0 / 60;
    std::int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Show show(setupFor(style, motion, captioned), Picture(width, height), pictures, glyphs,
                  random, nullptr);
        show.start(0);
        double now = 0;
        while (show.stats().scenes.size() < 2) // the first scene in and held
            show.advance(now += frameMs);
        state.ResumeTiming();
        while (show.stats().scenes.back().transitionMs == 0) { // set when it has ended
            benchmark::DoNotOptimize(show.advance(now += frameMs));
            ++frames;
        }
    }
    state.counters["frames"] = double(frames) / double(state.iterations());
    if (captioned)
        state.counters["glyphs"] = captionGlyphs().rasterisedGlyphs();
    state.SetItemsProcessed(frames);
}

// The caption of a scene at 1920 x 1080 as a moving picture's every frame draws it: its layers
// over the frame (range 0: 1), or drawn once as a still scene's new image takes it, with its
// glyphs rasterised afresh (range 0: 0).
void CaptionPerFrame(benchmark::State& state)
{
    const bool layers = state.range(0) != 0;
    EngineScene scene = setupFor(1, Motion::None, true).scenes[0];
    scene.captionOutline = state.range(1) != 0;
    scene.captionBand = state.range(1) != 0;
    const Size screen{1920, 1080};
    Picture frame = photo(screen.width, screen.height);
    const Caption caption = sceneCaption(scene, screen);
    const CaptionLayers drawn = CaptionLayers::of(caption, screen, captionGlyphs());
    for (auto _ : state) {
        if (layers) {
            drawn.drawOver(frame);
        } else {
            TrueTypeGlyphs fresh([] {
                EmbeddedFont f;
                f.family = "Arial";
                std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                 std::ios::binary);
                f.bytes = std::make_shared<const std::string>(std::istreambuf_iterator<char>(in),
                                                              std::istreambuf_iterator<char>());
                return std::vector<EmbeddedFont>{f};
            }());
            drawCaption(frame, caption, fresh);
        }
        benchmark::DoNotOptimize(frame.bits());
    }
    state.counters["box_pixels"] = double(drawn.box.width()) * drawn.box.height();
}

// A 12-megapixel picture fitted to the screen over its background.
void SceneReady(benchmark::State& state)
{
    const int width = int(state.range(0));
    const int height = width * 9 / 16;
    const Picture picture = photo(4000, 3000);
    Picture background(width, height, rgb(0, 0, 0));
    for (auto _ : state) {
        const Box target = fitRect(Size{4000, 3000}, Box::fromSize(0, 0, width, height));
        Picture image = background.copy();
        drawPicture(image, scaledPicture(picture, Size{target.width(), target.height()}),
                    Point{target.l, target.t});
        benchmark::DoNotOptimize(image.bits());
    }
}

// The soft copy a portrait picture (3000 x 4000) stands over when it keeps its ratio: made once
// per scene, on the worker, besides the picture fitted as above.
void SoftBackdrop(benchmark::State& state)
{
    const int width = int(state.range(0));
    const int height = width * 9 / 16;
    const Box target = fitRect(Size{3000, 4000}, Box::fromSize(0, 0, width, height));
    const Picture fitted = scaledPicture(photo(3000, 4000), Size{target.width(), target.height()});
    for (auto _ : state) {
        Picture backdrop = softBackdrop(fitted, Size{width, height});
        benchmark::DoNotOptimize(backdrop.bits());
    }
}

} // namespace

// A wipe, a clip-shape style, a pixel style and a stretching one; 1080p and 2160p.
BENCHMARK(Transition)
    ->ArgsProduct({{1, 40, 77, 110}, {1920, 3840}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(ZoomingHold)->Arg(1920)->Arg(3840)->Unit(benchmark::kMillisecond);
BENCHMARK(ZoomingTransition)
    ->ArgsProduct({{1, 40, 58, 118}, {1920, 3840}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(MovingShow)
    ->Arg(1920)
    ->Arg(3840)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();
BENCHMARK(CaptionedTransition)
    ->ArgsProduct({{1, 118}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(CaptionPerFrame)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK(SceneReady)->Arg(1920)->Arg(3840)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(SoftBackdrop)->Arg(1920)->Arg(3840)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
