// Frame rendering speed of every transition style at 1920 x 1080, 32 bits, at p = 25, 50 and
// 75, beside the floor (two full-frame copies: the old image into the frame, then the new one)
// and beside ffmpeg's xfade filter as a peer.
//
//   bench_transitions                       all styles, the summary and the ffmpeg peer
//   bench_transitions --no-peer             without running ffmpeg
//   bench_transitions --benchmark_filter=.. the usual Google Benchmark options
//
// Times are processor time per frame (one thread). The summary gives, per style, the median of
// its three frames (each the median of its repetitions), its ratio to the floor, the median over
// all styles and the slowest ten.

#include "engine/randomsource.h"
#include "engine/transitionrenderer.h"
#include "engine/transitionstyles.h"
#include "picshow/samplepictures.h"
#include "platform/pictureadapter.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace
{

// Every frame is 1920 x 1080. runFfmpeg writes the same size into its source string, so the two
// must change together.
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
// Progress points in percent. Each style is registered once per value, and the summary and peer
// table take the median of its three results.
constexpr int kProgress[] = {25, 50, 75};

// Every benchmark shares these three pictures. The two inputs are built once from the sample
// pictures. Every run writes into the one frame.
struct Pictures {
    gf::Picture oldImage = gf::toPicture(gf::sampleOldPicture(QSize(kWidth, kHeight)));
    gf::Picture newImage = gf::toPicture(gf::sampleNewPicture(QSize(kWidth, kHeight)));
    gf::Picture frame = gf::Picture(kWidth, kHeight);
};

// A function-local static, so it is built on the first call only.
Pictures& pictures()
{
    static Pictures p;
    return p;
}

// The number of bytes copied is set by from's width and height, so to must be at least as large.
// Each row goes through row(), so only width * sizeof(Pixel) bytes per row are copied.
void copyFrame(const gf::Picture& from, gf::Picture& to)
{
    const size_t bytes = size_t(from.width()) * sizeof(gf::Pixel);
    for (int row = 0; row < from.height(); ++row)
        std::memcpy(to.row(row), from.row(row), bytes);
}

// The floor is the least work a frame can cost: the old picture, then the new one, written over
// the whole frame. DoNotOptimize and ClobberMemory stop the compiler from dropping copies whose
// result is never read.
void BM_Floor(benchmark::State& state)
{
    Pictures& p = pictures();
    for (auto _ : state) {
        copyFrame(p.oldImage, p.frame);
        copyFrame(p.newImage, p.frame);
        benchmark::DoNotOptimize(p.frame.bits());
        benchmark::ClobberMemory();
    }
}

// One benchmark per style and progress. The source is seeded with a fixed value and made outside
// the loop. It advances from iteration to iteration, and its sequence is the same on every run.
// The step is 4 for every style.
void BM_Style(benchmark::State& state, int style, int progress)
{
    Pictures& p = pictures();
    gf::RandomSource random(12345);
    gf::FrameInput in;
    in.oldImage = &p.oldImage;
    in.newImage = &p.newImage;
    in.style = style;
    in.progress = progress;
    in.step = 4;
    in.random = &random;
    for (auto _ : state) {
        // Passing the result to DoNotOptimize keeps the call from being elided. ClobberMemory
        // makes the writes to frame count as observed.
        benchmark::DoNotOptimize(gf::renderTransitionFrame(p.frame, in));
        benchmark::ClobberMemory();
    }
}

// Keeps the processor time per frame of every run, in milliseconds, and prints as usual.
class CollectingReporter : public benchmark::ConsoleReporter
{
public:
    CollectingReporter() : ConsoleReporter(OO_Tabular) {}

    // Keyed by the benchmark's function name, such as "style/5/p50", with one value per
    // repetition. With --benchmark_repetitions=3, each vector holds three values.
    std::map<std::string, std::vector<double>> repetitions;

    // The median over the repetitions of each benchmark (--benchmark_repetitions).
    std::map<std::string, double> millis() const;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            // Skips the aggregate rows that repetitions add (mean, median, stddev). Also skips
            // runs with no iterations, which would divide by zero.
            if (run.run_type != Run::RT_Iteration || run.iterations == 0)
                continue;
            // cpu_accumulated_time is seconds over all iterations. For example, 0.5 s over 250
            // iterations gives 0.5 * 1000 / 250 = 2 ms per frame.
            repetitions[run.run_name.function_name].push_back(run.cpu_accumulated_time * 1e3 /
                                                              double(run.iterations));
        }
        // Passes the runs on, so the usual console table still prints.
        ConsoleReporter::ReportRuns(runs);
    }
};

// Takes the vector by value because sorting reorders it. An empty input gives 0. An odd count
// gives the middle value. An even count gives the mean of the two middle values: {1, 4, 2, 3}
// sorts to {1, 2, 3, 4} and gives 2.5.
double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::map<std::string, double> CollectingReporter::millis() const
{
    std::map<std::string, double> m;
    for (const auto& [name, times] : repetitions)
        m[name] = median(times);
    return m;
}

// Registration and the lookups in printSummary and runPeer all build names here, so they always
// match, e.g. "style/84/p50".
std::string styleBenchName(int style, int p)
{
    return "style/" + std::to_string(style) + "/p" + std::to_string(p);
}

// Processor time (user + system) of all waited-for child processes so far, in seconds.
double childrenCpuSeconds()
{
    rusage usage{};
    // RUSAGE_CHILDREN counts only children that have been waited for. That is why runFfmpeg reads
    // it again after waitForFinished.
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
           usage.ru_stime.tv_usec / 1e6;
}

// Runs one ffmpeg pipeline of 100 frames of 1920 x 1080 gbrp on one thread, and returns its
// processor time in seconds, or -1 when it failed.
double runFfmpeg(const QString& ffmpeg, const QString& graph)
{
    // Five seconds at 25 frames per second is 125 frames, which covers the 100 that -frames:v
    // takes. %1 receives each input's colour.
    const QString source = QStringLiteral("color=c=%1:s=1920x1080:r=25:d=5");
    const QStringList args = {"-hide_banner",
                              "-nostats",
                              "-loglevel",
                              "error",
                              "-threads",
                              "1",
                              "-filter_threads",
                              "1",
                              "-filter_complex_threads",
                              "1",
                              "-f",
                              "lavfi",
                              "-i",
                              source.arg("orange"),
                              "-f",
                              "lavfi",
                              "-i",
                              source.arg("teal"),
                              "-filter_complex",
                              graph,
                              "-frames:v",
                              "100",
                              "-f",
                              "null",
                              "-"};
    QProcess process;
    // ffmpeg's error output goes to this program's stderr. With -loglevel error, only errors
    // appear there.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const double before = childrenCpuSeconds();
    process.start(ffmpeg, args);
    // Waits up to ten minutes. A timeout, a crash or a nonzero exit code all give -1.
    if (!process.waitForFinished(600000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return -1;
    // Only this one child runs between the two readings, so the difference is its processor time
    // alone.
    return childrenCpuSeconds() - before;
}

// Pairs an xfade transition with a style number to set beside it and a label for the table.
struct Peer {
    const char* transition;
    int style;
    const char* ours;
};

void runPeer(const std::map<std::string, double>& millis)
{
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty()) {
        std::printf("\nffmpeg not found: no peer figures (scripts/install-bench-deps.sh)\n");
        return;
    }
    const Peer peers[] = {{"fade", 118, "fade"},
                          {"wipeleft", 5, "reveal from left"},
                          {"slideleft", 4, "slide in from left"},
                          {"circleopen", 84, "circular reveal from centre"},
                          {"dissolve", 127, "random squares"}};
    // The baseline pipeline does the same format conversions with no xfade. It runs three times
    // and the median is taken.
    std::vector<double> baselines;
    for (int i = 0; i < 3; ++i)
        baselines.push_back(
            runFfmpeg(ffmpeg, QStringLiteral("[0]format=gbrp;[1]format=gbrp,nullsink")));
    const double baseline = median(baselines);
    // Each failed run counts as -1, so a negative median means at least two of the three runs
    // failed.
    if (baseline < 0) {
        std::printf("\nffmpeg failed: no peer figures\n");
        return;
    }
    std::printf("\nPeer: ffmpeg xfade, 1920x1080 gbrp, one thread, 100 frames, processor time per "
                "frame less the same pipeline without xfade (%.1f ms)\n",
                baseline * 10);
    std::printf("%-12s %8s   %-6s %-28s %8s %8s\n", "xfade", "ms", "style", "ours", "ms", "faster");
    for (const Peer& peer : peers) {
        const QString graph =
            QStringLiteral(
                "[0]format=gbrp[a];[1]format=gbrp[b];[a][b]xfade=transition=%1:duration=4:offset=0")
                .arg(QLatin1String(peer.transition));
        const double seconds = runFfmpeg(ffmpeg, graph);
        std::vector<double> ours;
        for (int p : kProgress) {
            const auto it = millis.find(styleBenchName(peer.style, p));
            if (it != millis.end())
                ours.push_back(it->second);
        }
        const double oursMs = median(ours);
        // Prints "failed" when ffmpeg failed, or when the paired style has no results, e.g. when
        // --benchmark_filter left it out.
        if (seconds < 0 || ours.empty()) {
            std::printf("%-12s %8s\n", peer.transition, "failed");
            continue;
        }
        // Subtracts the baseline, so only xfade's share is left. For example, 3.0 s against a 1.0
        // s baseline gives (3.0 - 1.0) * 1000 / 100 = 20 ms. Against 4 ms of ours, the last column
        // prints 5.0x.
        const double theirs = (seconds - baseline) * 1000.0 / 100.0;
        std::printf("%-12s %8.2f   %-6d %-28s %8.2f %7.1fx\n", peer.transition, theirs, peer.style,
                    peer.ours, oursMs, theirs / oursMs);
    }
}

void printSummary(const std::map<std::string, double>& millis)
{
    // Every ratio divides by the floor, so when the floor was filtered out, no summary is printed.
    const auto floorIt = millis.find("floor/two_copies");
    if (floorIt == millis.end())
        return;
    const double floorMs = floorIt->second;
    struct Row {
        int style;
        double ms;
    };
    std::vector<Row> rows;
    // Styles with no results are left out of the rows.
    for (int s = 0; s < gf::kTransitionStyleCount; ++s) {
        std::vector<double> times;
        for (int p : kProgress) {
            const auto it = millis.find(styleBenchName(s, p));
            if (it != millis.end())
                times.push_back(it->second);
        }
        if (!times.empty())
            rows.push_back({s, median(times)});
    }
    if (rows.empty())
        return;
    std::printf("\nPer style, 1920x1080, median of p = 25, 50, 75 (floor = two full-frame copies "
                "= %.3f ms)\n",
                floorMs);
    std::printf("%5s  %-52s %9s %7s\n", "style", "name", "ms", "x floor");
    std::vector<double> all;
    for (const Row& r : rows) {
        std::printf("%5d  %-52s %9.3f %7.2f\n", r.style, gf::transitionStyle(r.style).name, r.ms,
                    r.ms / floorMs);
        all.push_back(r.ms);
    }
    // all was filled in style order before this sort. The sort puts the slowest row first, so
    // front() is the slowest style.
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.ms > b.ms; });
    std::printf("\nSlowest ten:\n");
    for (size_t i = 0; i < rows.size() && i < 10; ++i)
        std::printf("%5d  %-52s %9.3f %7.2f\n", rows[i].style,
                    gf::transitionStyle(rows[i].style).name, rows[i].ms, rows[i].ms / floorMs);
    const double med = median(all);
    std::printf("\nMedian over all styles: %.3f ms = %.2f x floor (goal 2.5); slowest %.3f ms = "
                "%.2f x floor (goal 6)\n",
                med, med / floorMs, rows.front().ms, rows.front().ms / floorMs);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bool peer = true;
    std::vector<char*> args;
    // --no-peer is taken out of the arguments, so Google Benchmark never receives it.
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-peer") == 0)
            peer = false;
        else
            args.push_back(argv[i]);
    }
    // Initialize takes the count by pointer and removes the flags it recognises.
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());

    // Builds the shared pictures here, so their construction falls outside the first benchmark's
    // timing.
    pictures();
    // The floor gets a longer minimum time (0.2 s against 0.1 s per style), since every ratio in
    // the summary is measured against it.
    benchmark::RegisterBenchmark("floor/two_copies", BM_Floor)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(0.2);
    for (int s = 0; s < gf::kTransitionStyleCount; ++s) {
        for (int p : kProgress) {
            // s and p are forwarded to BM_Style as its extra arguments.
            benchmark::RegisterBenchmark(styleBenchName(s, p).c_str(), BM_Style, s, p)
                ->Unit(benchmark::kMillisecond)
                ->MinTime(0.1);
        }
    }
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The median of each benchmark's repetitions, shared by the summary and the peer table.
    const std::map<std::string, double> millis = reporter.millis();
    printSummary(millis);
    if (peer)
        runPeer(millis);
    benchmark::Shutdown();
    return 0;
}
