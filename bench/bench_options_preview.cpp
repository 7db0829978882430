// The options dialog's live transition preview while the user works in the dialog: how long the
// dialog's user-interface thread goes without serving a 10 ms timer while transitions play one
// after the other (the longest gap between two ticks), for a few styles of each kind.
#include "options/optionsdialog.h"
#include "options/transitionset.h"
#include "platform/folders.h"
#include "platform/musicplayer.h"
#include "project/project.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace
{

class SilentPlayer : public gf::MusicPlayer
{
public:
    void setFileName(const QString&) override {}
    void play() override {}
    void stop() override {}
};

void OptionsPreviewResponsiveness(benchmark::State& state)
{
    QTemporaryDir dir;
    gf::Folders f;
    f.temp = f.program = f.userData = f.userDesktop = f.runtime = dir.path() + "/";
    f.working = dir.path() + "/";
    gf::setFolders(f);
    gf::Project project;
    SilentPlayer player;
    gf::OptionsDialog dialog(project, player);
    dialog.setPage(gf::OptionsDialog::Transitions);
    dialog.show();
    auto* list = dialog.findChild<QListWidget*>("TransitionCheckListBox");
    list->setCurrentRow(int(state.range(0)));

    qint64 worst = 0;
    int ticks = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        qint64 last = 0;
        QTimer probe;
        QObject::connect(&probe, &QTimer::timeout, [&]() {
            const qint64 now = clock.nsecsElapsed();
            worst = std::max(worst, now - last);
            last = now;
            ++ticks;
        });
        probe.start(10);
        QEventLoop loop;
        QTimer::singleShot(3000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    state.counters["worst_gap_ms"] = double(worst) / 1e6;
    state.counters["ticks"] = ticks;
}

} // namespace

// List rows: reveal from left, curved reveal from left, criss cross, uneven shred, fade, dissolve.
BENCHMARK(OptionsPreviewResponsiveness)
    ->Arg(0)
    ->Arg(19)
    ->Arg(84)
    ->Arg(98)
    ->Arg(121)
    ->Arg(122)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
