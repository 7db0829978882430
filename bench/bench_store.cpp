// How the time to write N scenes' key sets into the working project grows with N.
// Linear growth gives a ratio of about 10 between N = 2000 and N = 200.
#include "project/inistore.h"
#include "project/projectkeys.h"
#include "project/scenekeys.h"
#include "project/workingproject.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

static void BM_WriteSceneKeySets(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("globalscreensaverini.ini");
    const int n = int(state.range(0));
    for (auto _ : state) {
        gf::createFreshWorkingProject(path);
        gf::IniStore store(path);
        {
            // One user operation: adding n pictures.
            gf::IniBatch batch;
            for (int i = 0; i < n; ++i) {
                gf::writeNewSceneKeys(store, i,
                                      QStringLiteral("/home/user/Pictures/holiday/IMG_%1.jpg")
                                          .arg(i, 5, 10, QLatin1Char('0')));
                store.writeInteger(gf::ini::section::Picture, gf::ini::key::ImageCount, i + 1);
            }
            batch.commit();
        }
    }
    state.counters["keys"] = n * 19;
}
BENCHMARK(BM_WriteSceneKeySets)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

// Deleting the first scene of N moves every later key set down by one.
static void BM_DeleteFirstScene(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("globalscreensaverini.ini");
    const int n = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        gf::createFreshWorkingProject(path);
        gf::IniStore store(path);
        {
            gf::IniBatch batch;
            for (int i = 0; i < n; ++i)
                gf::writeNewSceneKeys(store, i, QStringLiteral("/p/%1.jpg").arg(i));
            batch.commit();
        }
        state.ResumeTiming();
        {
            gf::IniBatch batch;
            for (int i = 1; i < n; ++i)
                gf::copySceneKeys(store, i, i - 1);
            gf::deleteSceneKeys(store, n - 1);
            batch.commit();
        }
    }
}
BENCHMARK(BM_DeleteFirstScene)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
