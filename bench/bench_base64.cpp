// The web page's base64 text: 64 MB of noise encoded by each form this processor runs, and by
// Qt's QByteArray::toBase64 for comparison. The bytes per second are the source's.
#include "output/base64encoder.h"

#include <QByteArray>
#include <benchmark/benchmark.h>
#include <random>
#include <vector>

namespace
{

constexpr std::size_t kBytes = std::size_t(64) << 20;

const std::vector<unsigned char>& noise()
{
    // Built once on first call and shared by both benchmarks; the fixed seed makes every run
    // encode the same bytes.
    static const std::vector<unsigned char> bytes = [] {
        std::vector<unsigned char> b(kBytes);
        std::mt19937 random(11);
        for (unsigned char& c : b)
            c = static_cast<unsigned char>(random());
        return b;
    }();
    return bytes;
}

void encodeInForm(benchmark::State& state)
{
    const auto form = static_cast<gf::Base64Form>(state.range(0));
    // Skips a form that availableBase64Forms does not list for this processor instead of running
    // it.
    bool available = false;
    for (const gf::Base64Form f : gf::availableBase64Forms())
        available = available || f == form;
    if (!available) {
        state.SkipWithError("this processor does not run the form");
        return;
    }
    const std::vector<unsigned char>& bytes = noise();
    // Output sized by base64Length and allocated once, outside the timed loop, so only the
    // encoding is measured.
    std::vector<char> text(gf::base64Length(bytes.size()));
    for (auto _ : state) {
        char* end = gf::encodeBase64(form, bytes.data(), bytes.size(), text.data());
        // Keeps the compiler from dropping the encode as unused.
        benchmark::DoNotOptimize(end);
        benchmark::ClobberMemory();
    }
    // Counts source bytes, not output text, so the figures compare with encodeWithQt's.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
}
// 0 plain, 1 SSSE3, 2 AVX2.
BENCHMARK(encodeInForm)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void encodeWithQt(benchmark::State& state)
{
    const std::vector<unsigned char>& bytes = noise();
    // fromRawData wraps the noise without copying; toBase64 allocates its result each iteration,
    // so Qt's time includes that allocation.
    const QByteArray source = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                                      qsizetype(bytes.size()));
    for (auto _ : state) {
        QByteArray text = source.toBase64();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
}
BENCHMARK(encodeWithQt)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
