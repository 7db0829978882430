// Importing camera photos: 200 photos of 4000 x 3000 (JPEG, quality 90) that carry a 160 x 120
// EXIF thumbnail, as cameras and phones write them, turned into scene cards, beside
// libjpeg-turbo's `djpeg -scale 1/8` over the same files (what a decoder spends when it decodes
// every photo at its smallest). The run ends with both figures and the ratio.
//   bench_import_exif [--benchmark_filter=...]      GF_BENCH_PHOTOS=50 for fewer photos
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
#include <cstdlib>
#include <map>
#include <string>

namespace
{

int photoCount()
{
    const int n = qEnvironmentVariableIntValue("GF_BENCH_PHOTOS");
    return n > 0 ? n : 200;
}

struct Photos {
    QTemporaryDir dir;
    QStringList paths;
    qint64 bytes = 0;
};

// Ten different photos, each written under several names: every file is read and decoded on
// its own, and making 200 distinct photos would take minutes.
const Photos& photos()
{
    static Photos* made = [] {
        auto* p = new Photos;
        constexpr int kDistinct = 10;
        std::vector<QByteArray> distinct;
        for (int i = 0; i < kDistinct; ++i) {
            const QImage photo = gf::test::photoLike(4000, 3000, std::uint32_t(i + 1));
            const QByteArray thumbnail = gf::test::encodeWithQt(
                photo.scaled(160, 120, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), "jpg", 80);
            distinct.push_back(
                gf::test::withExifThumbnail(gf::test::encodeWithQt(photo, "jpg", 90), thumbnail));
        }
        for (int i = 0; i < photoCount(); ++i) {
            const QByteArray& jpeg = distinct[std::size_t(i % kDistinct)];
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
    state.counters["photos"] = photoCount();
    state.counters["MB"] = double(photos().bytes) / (1024 * 1024);
    state.counters["photos/s"] =
        benchmark::Counter(photoCount(), benchmark::Counter::kIsIterationInvariantRate);
}

// What the tool does on import: every file to a 120 x 120 card, on all cores, in order.
void BM_ImportExifThumbnails(benchmark::State& state)
{
    const QStringList& paths = photos().paths;
    for (auto _ : state) {
        const auto results = gf::loadThumbnails(paths);
        if (results.size() != std::size_t(paths.size()) ||
            results.back().status != gf::ThumbnailResult::Ok)
            state.SkipWithError("a photo did not load");
    }
    setPhotoCounters(state);
    state.counters["threads"] = QThread::idealThreadCount();
}
BENCHMARK(BM_ImportExifThumbnails)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// libjpeg-turbo's own tool at 1/8 scale, one file after the other (as bench_import compares).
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
            process.start(QStringLiteral("djpeg"),
                          {QStringLiteral("-scale"), QStringLiteral("1/8"),
                           QStringLiteral("-outfile"), QStringLiteral("/dev/null"), path});
            if (!process.waitForFinished(-1) || process.exitCode() != 0)
                state.SkipWithError("djpeg failed");
        }
    }
    setPhotoCounters(state);
}
BENCHMARK(BM_DjpegScale8)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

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
    std::printf("Making %d photos of 4000 x 3000 with EXIF thumbnails...\n", photoCount());
    std::fflush(stdout);
    std::printf("%.1f MB in all\n", double(photos().bytes) / (1024 * 1024));

    SideBySideReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto ours =
        reporter.milliseconds.find("BM_ImportExifThumbnails/min_time:3.000/real_time");
    const auto djpeg = reporter.milliseconds.find("BM_DjpegScale8/min_time:3.000/real_time");
    if (ours != reporter.milliseconds.end() && djpeg != reporter.milliseconds.end()) {
        std::printf("\nImport of %d photos: %.0f ms (%.2f ms each); djpeg -scale 1/8: %.0f ms "
                    "(%.1f ms each); ratio %.3f (goal: at most 0.1)\n",
                    photoCount(), ours->second, ours->second / photoCount(), djpeg->second,
                    djpeg->second / photoCount(), ours->second / djpeg->second);
    }
    return 0;
}
