// Building is copying: a project of 200 pictures of 2 MB each built into a screen saver, side
// by side with `cat` of the same files into one file on the same disk. Both rewrite their
// output each time and read their sources from the page cache. The build should stay within
// 1.3 times the time of cat.
//
// The folder is made below GF_BENCH_DIR (default: the current folder), so it lies on the disk
// the benchmark is run from.
#include "output/buildroutine.h"
#include "output/stubfile.h"
#include "platform/error.h"
#include "platform/wholefile.h"
#include "project/inistore.h"
#include "project/projectkeys.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>
#include <random>

namespace
{

constexpr int kPictures = 200;
constexpr qint64 kPictureBytes = 2 * 1024 * 1024;

struct Project {
    std::unique_ptr<QTemporaryDir> dir;
    QStringList pictures;
    gf::BuildRequest request;
    QString catCommand;
};

class NoProgress : public gf::BuildProgress
{
public:
    void setMaximum(int) override {}
    void setPosition(int) override {}
};

Project& project()
{
    static Project p = [] {
        Project p;
        const QString base = qEnvironmentVariable("GF_BENCH_DIR", QDir::currentPath());
        p.dir = std::make_unique<QTemporaryDir>(base + "/gf-bench-build-XXXXXX");
        const QString root = p.dir->path() + '/';
        std::mt19937 random(42);
        QByteArray bytes(kPictureBytes, Qt::Uninitialized);
        for (int i = 0; i < kPictures; ++i) {
            for (qsizetype j = 0; j + 4 <= bytes.size(); j += 4) {
                const quint32 v = random();
                memcpy(bytes.data() + j, &v, 4);
            }
            const QString path = root + QStringLiteral("IMG_%1.jpg").arg(i, 4, 10, QChar('0'));
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            f.write(bytes);
            p.pictures << path;
        }
        gf::BuildRequest& r = p.request;
        r.outputPath = root + "out.scr";
        r.workingProjectFile = root + "globalscreensaverini.ini";
        r.projectCopyFile = root + "setupscreensaverIni.ini";
        r.tempFolder = root;
        r.playerStubFile = root + "SS.dat";
        // The player stub beside the benchmark when there is one, else a stand-in of its size.
        const QString real = QCoreApplication::applicationDirPath() + "/SS.dat";
        if (QFile::exists(real))
            QFile::copy(real, r.playerStubFile);
        else
            gf::writeWholeFile(r.playerStubFile, gf::packStub(QByteArray(320 * 1024, 'P')));
        {
            gf::IniStore store(r.workingProjectFile);
            gf::IniBatch batch;
            store.writeInteger(gf::ini::section::Picture, gf::ini::key::ImageCount, kPictures);
            for (int i = 0; i < kPictures; ++i)
                store.writeString(gf::ini::section::Pictures,
                                  gf::ini::sceneKey(i, gf::ini::SceneKey::Path), p.pictures[i]);
        }
        p.catCommand = "cat";
        for (const QString& pic : p.pictures)
            p.catCommand += " '" + pic + "'";
        p.catCommand += " > '" + root + "out.cat'";
        return p;
    }();
    return p;
}

void BM_BuildScreenSaver(benchmark::State& state)
{
    Project& p = project();
    NoProgress progress;
    for (auto _ : state) {
        try {
            gf::buildOutput(p.request, progress);
        } catch (const gf::Error& e) {
            state.SkipWithError(qPrintable(e.text()));
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * kPictures * kPictureBytes);
}

void BM_CatTheSameFiles(benchmark::State& state)
{
    Project& p = project();
    const QByteArray command = p.catCommand.toLocal8Bit();
    for (auto _ : state) {
        if (std::system(command.constData()) != 0) {
            state.SkipWithError("cat failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * kPictures * kPictureBytes);
}

} // namespace

// Alternating, so both meet the same state of the disk and the page cache.
BENCHMARK(BM_CatTheSameFiles)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_BuildScreenSaver)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_CatTheSameFiles)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_BuildScreenSaver)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
