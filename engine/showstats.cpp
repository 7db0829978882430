/*
 * Turns the figures collected in a ShowStats into the text that --stats prints, one fixed line per
 * figure and one line per scene.
 */
#include "engine/showstats.h"

#include <algorithm>
#include <cstdio>

namespace gf
{

namespace
{

// Takes the vector by value so it can sort its own copy. For example, {4, 1, 3, 2} sorts to 1 2 3
// 4 and gives (2 + 3) / 2 = 2.5, while {5, 1, 3} gives 3. An empty vector gives 0.
double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Each line is limited to 255 characters, and snprintf cuts off anything longer. The arguments
// must match the pattern's conversions.
template <typename... Args> std::string format(const char* pattern, Args... args)
{
    char line[256];
    std::snprintf(line, sizeof line, pattern, args...);
    return line;
}

} // namespace

std::string statsReport(const ShowStats& stats)
{
    std::string text;
    text += format("Frames shown: %d\n", stats.frames);
    text += format("Frames that changed nothing on screen: %d\n", stats.unchangedFrames);
    // With no intervals recorded, the worst interval is reported as 0 ms, the same as the median.
    const double worst =
        stats.frameIntervalsMs.empty()
            ? 0
            : *std::max_element(stats.frameIntervalsMs.begin(), stats.frameIntervalsMs.end());
    text += format("Median frame interval: %.2f ms\n", median(stats.frameIntervalsMs));
    text += format("Worst frame interval: %.2f ms\n", worst);
    // A negative firstSceneMs means no scene frame was ever drawn, so this line is left out.
    if (stats.firstSceneMs >= 0)
        text += format("First scene on screen after: %.1f ms\n", stats.firstSceneMs);
    for (const ShowStats::Scene& s : stats.scenes)
        text += format("Scene %d: on screen %.3f s after its transition of %.3f s (set: %d s; "
                       "frames that changed nothing: %d)%s\n",
                       s.scene, s.heldMs / 1000, s.transitionMs / 1000, s.setSeconds,
                       s.unchangedFrames, s.ended ? " (ended)" : "");
    return text;
}

} // namespace gf
