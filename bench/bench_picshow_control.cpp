// The slide-show control at full-screen size (1920 x 1080): what one frame costs on the
// user-interface thread with painting (render + repaint of the changed part), what painting
// the whole control costs, and what preparing a transition costs (the new image with a large
// picture scaled to the screen).
#include "picshow/PicShow.h"

#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QWindow>
#include <benchmark/benchmark.h>

namespace
{

QImage photoLike(QSize size)
{
    QImage image(size, QImage::Format_RGB888);
    for (int y = 0; y < size.height(); ++y) {
        uchar* row = image.scanLine(y);
        for (int x = 0; x < size.width(); ++x) {
            row[3 * x] = uchar(x * 7 + y);
            row[3 * x + 1] = uchar(y * 5);
            row[3 * x + 2] = uchar(x ^ y);
        }
    }
    return image;
}

struct FullScreenControl {
    gf::TPicShow control;
    FullScreenControl(int style)
    {
        control.resize(1920, 1080);
        control.setColor(Qt::black);
        control.setManual(true);
        control.setStyle(style);
        control.setPicture(photoLike(QSize(1920, 1080)));
        control.show();
        // The window must be exposed for repaints to reach it.
        for (int i = 0; i < 10 && !control.windowHandle()->isExposed(); ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    }
};

// Counts the pixels the control is asked to paint: what a frame sends to the display.
struct PaintedPixels : QObject {
    double pixels = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            for (const QRect& r : static_cast<QPaintEvent*>(event)->region())
                pixels += double(r.width()) * r.height();
        return false;
    }
};

// One frame by hand: the renderer's frame plus the immediate repaint of what it changed.
void BM_FrameWithPaint(benchmark::State& state)
{
    FullScreenControl screen(int(state.range(0)));
    gf::TPicShow& control = screen.control;
    PaintedPixels painted;
    control.installEventFilter(&painted);
    int p = 0;
    for (auto _ : state) {
        if (p == 0) {
            state.PauseTiming();
            control.Stop();
            control.Execute();
            state.ResumeTiming();
        }
        p = p >= 99 ? 0 : p + 1;
        control.setProgress(p == 0 ? 100 : p);
    }
    control.Stop();
    state.counters["painted_px_per_frame"] =
        benchmark::Counter(painted.pixels / double(state.iterations()));
}
BENCHMARK(BM_FrameWithPaint)->Arg(5)->Arg(60)->Arg(118)->Arg(127)->Unit(benchmark::kMillisecond);

// Painting the whole control from its frame.
void BM_PaintWhole(benchmark::State& state)
{
    FullScreenControl screen(5);
    gf::TPicShow& control = screen.control;
    control.Execute();
    control.setProgress(100);
    for (auto _ : state)
        control.repaint();
    control.Stop();
}
BENCHMARK(BM_PaintWhole)->Unit(benchmark::kMillisecond);

// Execute: the old image, and the new image with a 4000 x 3000 picture stretched to fit.
void BM_PrepareStretched(benchmark::State& state)
{
    FullScreenControl screen(5);
    gf::TPicShow& control = screen.control;
    control.setPicture(photoLike(QSize(4000, 3000)));
    control.setStretch(true);
    control.setStretchFine(true);
    for (auto _ : state) {
        control.Execute();
        state.PauseTiming();
        control.Stop();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PrepareStretched)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Without a display the offscreen platform is used; under X (e.g. Xvfb at 1920 x 1080)
    // painting goes through the real window system.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
