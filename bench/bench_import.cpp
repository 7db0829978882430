// Importing pictures: the time to turn 20 photos of 4000 x 3000 (JPEG, quality 90) into scene
// thumbnails, beside libjpeg-turbo's own `djpeg -scale 1/8` over the same files, which is the
// least any importer built on libjpeg can spend. The run ends with both figures and the ratio.
#include "codecs/pictureloader.h"
#include "scenes/thumbnail.h"
#include "tests/codecs/picturefixtures.h"

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace
{

constexpr int kPhotos = 20;

struct Photos {
    QTemporaryDir dir;
    QStringList paths;
    qint64 bytes = 0;
};

const Photos& photos()
{
    static Photos* made = [] {
        auto* p = new Photos;
        for (int i = 0; i < kPhotos; ++i) {
            const QByteArray jpeg = gf::test::encodeWithQt(
                gf::test::photoLike(4000, 3000, static_cast<std::uint32_t>(i + 1)), "jpg", 90);
            const QString path =
                p->dir.filePath(QStringLiteral("IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0')));
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(jpeg) != jpeg.size())
                std::abort();
            p->paths << path;
            p->bytes += jpeg.size();
        }
        return p;
    }();
    return *made;
}

void setPhotoCounters(benchmark::State& state)
{
    state.counters["photos"] = kPhotos;
    state.counters["MB"] = double(photos().bytes) / (1024 * 1024);
    state.counters["photos/s"] =
        benchmark::Counter(kPhotos, benchmark::Counter::kIsIterationInvariantRate);
}

// What the tool does on import: every file to a 120 x 120 thumbnail, on all cores, in order.
void BM_ImportThumbnails(benchmark::State& state)
{
    const QStringList& paths = photos().paths;
    for (auto _ : state) {
        const auto results = gf::loadThumbnails(paths);
        if (results.size() != std::size_t(kPhotos) ||
            results.back().status != gf::ThumbnailResult::Ok)
            state.SkipWithError("a photo did not load");
    }
    setPhotoCounters(state);
    state.counters["threads"] = QThread::idealThreadCount();
}
BENCHMARK(BM_ImportThumbnails)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// The same on one core, one file after the other.
void BM_ImportThumbnailsOneCore(benchmark::State& state)
{
    const QStringList& paths = photos().paths;
    for (auto _ : state) {
        for (const QString& path : paths)
            benchmark::DoNotOptimize(gf::loadThumbnail(path));
    }
    setPhotoCounters(state);
}
BENCHMARK(BM_ImportThumbnailsOneCore)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// A full decode, as the properties dialog and the preview need it, for comparison.
void BM_FullDecodeOnePhoto(benchmark::State& state)
{
    const QString& path = photos().paths.front();
    for (auto _ : state)
        benchmark::DoNotOptimize(gf::loadPicture(path));
}
BENCHMARK(BM_FullDecodeOnePhoto)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

bool runDjpeg(QProcess& process, const QString& path)
{
    process.start(QStringLiteral("djpeg"),
                  {QStringLiteral("-scale"), QStringLiteral("1/8"), QStringLiteral("-outfile"),
                   QStringLiteral("/dev/null"), path});
    return process.waitForStarted();
}

// libjpeg-turbo's own tool at 1/8 scale, one file after the other (the usual floor).
void BM_DjpegScale8(benchmark::State& state)
{
    if (QStandardPaths::findExecutable(QStringLiteral("djpeg")).isEmpty()) {
        state.SkipWithError("djpeg is not installed (libjpeg-turbo-progs)");
        return;
    }
    const QStringList& paths = photos().paths;
    for (auto _ : state) {
        for (const QString& path : paths) {
            QProcess process;
            if (!runDjpeg(process, path) || !process.waitForFinished(-1) || process.exitCode() != 0)
                state.SkipWithError("djpeg failed");
        }
    }
    setPhotoCounters(state);
}
BENCHMARK(BM_DjpegScale8)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// The same tool with one process per core at a time, for a floor that also uses both cores.
void BM_DjpegScale8AllCores(benchmark::State& state)
{
    if (QStandardPaths::findExecutable(QStringLiteral("djpeg")).isEmpty()) {
        state.SkipWithError("djpeg is not installed (libjpeg-turbo-progs)");
        return;
    }
    const QStringList& paths = photos().paths;
    const int lanes = std::max(1, QThread::idealThreadCount());
    for (auto _ : state) {
        for (int first = 0; first < paths.size(); first += lanes) {
            std::vector<std::unique_ptr<QProcess>> running;
            for (int i = first; i < std::min<int>(first + lanes, paths.size()); ++i) {
                running.push_back(std::make_unique<QProcess>());
                runDjpeg(*running.back(), paths[i]);
            }
            for (auto& process : running)
                process->waitForFinished(-1);
        }
    }
    setPhotoCounters(state);
}
BENCHMARK(BM_DjpegScale8AllCores)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// Keeps the times of the runs so the end of the report can set them side by side.
class SideBySideReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> milliseconds;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                milliseconds[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv); // fonts for the file-not-found picture
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    std::printf("Making %d photos of 4000 x 3000 at quality 90...\n", kPhotos);
    std::fflush(stdout);
    std::printf("%.1f MB in all (%.2f MB each)\n", double(photos().bytes) / (1024 * 1024),
                double(photos().bytes) / (1024 * 1024) / kPhotos);

    SideBySideReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto ours = reporter.milliseconds.find("BM_ImportThumbnails/min_time:3.000/real_time");
    const auto djpeg = reporter.milliseconds.find("BM_DjpegScale8/min_time:3.000/real_time");
    if (ours != reporter.milliseconds.end() && djpeg != reporter.milliseconds.end()) {
        std::printf("\nImport of %d photos: %.0f ms (%.1f ms each); djpeg -scale 1/8: %.0f ms "
                    "(%.1f ms each); ratio %.2f (goal: at most 1.5)\n",
                    kPhotos, ours->second, ours->second / kPhotos, djpeg->second,
                    djpeg->second / kPhotos, ours->second / djpeg->second);
    }
    return 0;
}
