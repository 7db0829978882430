// Undoing and redoing Apply to All in a project of N scenes: every scene's copied settings
// rewritten, put back line by line and the working project written once.
//   bench_undo --benchmark_filter=ApplyToAll
#include "platform/folders.h"
#include "project/inistore.h"
#include "project/project.h"
#include "project/projecthistory.h"
#include "project/projectkeys.h"
#include "project/scene.h"
#include "project/scenelist.h"
#include "properties/scenedefaults.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace
{

// Points every folder at a temporary directory before the Project is made. It then adds `scenes`
// scenes that all share one thumbnail and changes scene 0. Last it runs Apply Scene 1 to All under
// its own edit, so the benchmarks start with that apply as the latest step.
struct LargeProject {
    QTemporaryDir dir;
    std::unique_ptr<gf::Project> project;

    explicit LargeProject(int scenes)
    {
        gf::Folders f;
        f.temp = f.program = f.userData = f.userDesktop = f.runtime = f.working = dir.path() + "/";
        gf::setFolders(f);
        project = std::make_unique<gf::Project>();
        gf::SceneList& list = project->scenes();
        QImage thumbnail(120, 120, QImage::Format_RGB32);
        thumbnail.fill(Qt::darkGray);
        {
            // The block closes the Add edit and commits the batch before scene 0 is changed.
            const gf::ProjectEdit edit(*project, QStringLiteral("Add"));
            gf::IniBatch batch;
            for (int i = 0; i < scenes; ++i)
                list.append(QStringLiteral("/home/user/Pictures/holiday/IMG_%1.jpg")
                                .arg(i, 5, 10, QLatin1Char('0')),
                            thumbnail);
            list.writeCount();
            batch.commit();
        }
        gf::Scene first = list.scene(0);
        first.caption = QStringLiteral("Summer by the sea");
        first.duration = 7;
        first.transitionMode = 12;
        list.setScene(0, first);
        const gf::ProjectEdit edit(*project, QStringLiteral("Apply Scene 1 to All"));
        gf::applySceneToAll(project->store(), 0, scenes);
    }
};

// Times undo alone. Redo runs with timing paused, so every iteration starts with the apply done.
// stepMB reports history.bytes() in MiB.
void BM_UndoApplyToAll(benchmark::State& state)
{
    LargeProject large(int(state.range(0)));
    gf::ProjectHistory& history = large.project->history();
    for (auto _ : state) {
        history.undo();
        state.PauseTiming();
        history.redo();
        state.ResumeTiming();
    }
    state.counters["stepMB"] = double(history.bytes()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_UndoApplyToAll)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_RedoApplyToAll(benchmark::State& state)
{
    // The mirror of the benchmark above: undo untimed, redo timed.
    LargeProject large(int(state.range(0)));
    gf::ProjectHistory& history = large.project->history();
    for (auto _ : state) {
        state.PauseTiming();
        history.undo();
        state.ResumeTiming();
        history.redo();
    }
}
BENCHMARK(BM_RedoApplyToAll)->Arg(10000)->Unit(benchmark::kMillisecond);

// Apply to All itself with the history recording, for comparison.
void BM_ApplyToAllRecorded(benchmark::State& state)
{
    // Each iteration undoes the apply untimed, then times the apply again, recorded under a new
    // edit.
    LargeProject large(int(state.range(0)));
    gf::Project& project = *large.project;
    for (auto _ : state) {
        state.PauseTiming();
        project.history().undo();
        state.ResumeTiming();
        const gf::ProjectEdit edit(project, QStringLiteral("Apply Scene 1 to All"));
        gf::applySceneToAll(project.store(), 0, int(state.range(0)));
    }
}
BENCHMARK(BM_ApplyToAllRecorded)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
