/*
 * Pure helpers for the show's timing and placement: transition length and progress from a speed,
 * the style of each transition, the order of a round, clamped scene seconds, where the splash goes
 * and how opaque it is, and where a caption lies. Only transitionStyleFor and showOrder draw from
 * the RandomSource.
 */
#include "engine/schedule.h"

#include "engine/randomsource.h"

#include <algorithm>
#include <utility>

namespace gf
{

int stepForSpeed(int speed)
{
    // Speed 2, the default, gives the control's own step of 4: a transition of 25 frames.
    return 2 * std::clamp(speed, 1, 10);
}

std::int64_t transitionLengthMs(int speed)
{
    const int step = stepForSpeed(speed);
    // Uses ceiling division: speed 2 gives step 4 and 103/4 = 25 frames, 1000 ms; speed 3 gives
    // step 6 and 105/6 = 17 frames, 680 ms.
    return std::int64_t((100 + step - 1) / step) * kTransitionFrameMs;
}

int transitionProgress(std::int64_t elapsedMs, std::int64_t totalMs)
{
    const std::int64_t total = std::max<std::int64_t>(1, totalMs);
    // Rounds up: 1 ms into a 1000 ms transition gives (100 + 999) / 1000 = 1 percent. The divisor
    // is at least 1, so a zero total never divides by zero.
    return int(std::clamp<std::int64_t>((elapsedMs * 100 + totalMs - 1) / total, 0, 100));
}

int transitionStyleFor(int transitionMode, const std::vector<int>& set, RandomSource& random)
{
    if (transitionMode == -1) {
        if (set.empty())
            return 0;
        return set[std::size_t(random.below(int(set.size())))];
    }
    // -2 reaches the final return of 0, as does any value outside 0..kShowStyleCount-1.
    if (transitionMode >= 0 && transitionMode < kShowStyleCount)
        return transitionMode;
    return 0;
}

std::vector<int> showOrder(int count, bool shuffled, RandomSource& random, int previous)
{
    std::vector<int> order;
    for (int i = 0; i < count; ++i)
        order.push_back(i);
    if (shuffled) {
        // Fisher–Yates from the end: each place swaps with one drawn from itself and the places
        // before it.
        for (int i = count - 1; i > 0; --i)
            std::swap(order[std::size_t(i)], order[std::size_t(random.below(i + 1))]);
        // The last picture of the round before does not open this one: it changes places
        // with one drawn from the rest of the round.
        if (count > 1 && order[0] == previous)
            std::swap(order[0], order[std::size_t(1 + random.below(count - 1))]);
    }
    return order;
}

int sceneSeconds(int duration)
{
    // The upper bound is 86400 seconds.
    return std::clamp(duration, 0, 24 * 3600);
}

namespace
{

// The size scaled into `bounds` keeping its ratio, as large as fits.
Size fittedInto(Size size, Size bounds)
{
    // A side of zero has no ratio, so the whole bounds are used.
    if (size.width == 0 || size.height == 0)
        return bounds;
    // Tries the full height first. For example, 800x600 into 1920x1080 gives w = 1440, which fits,
    // so the result is 1440x1080. Otherwise the full width is used and the height follows the
    // ratio.
    const std::int64_t w =
        std::int64_t(bounds.height) * std::int64_t(size.width) / std::int64_t(size.height);
    if (w <= bounds.width)
        return Size{int(w), bounds.height};
    return Size{bounds.width,
                int(std::int64_t(bounds.width) * std::int64_t(size.height) / size.width)};
}

} // namespace

Box splashBox(Size picture, Size screen, bool fullScreen)
{
    if (picture.isEmpty() || screen.isEmpty())
        return Box{};
    Size size = picture;
    // A picture that fits and is not meant to fill the screen keeps its own size and is only
    // centred.
    if (fullScreen || picture.width > screen.width || picture.height > screen.height)
        size = fittedInto(picture, screen);
    // Keeps at least one pixel on each side after the rounding down in fittedInto.
    size.width = std::max(size.width, 1);
    size.height = std::max(size.height, 1);
    return Box::fromSize((screen.width - size.width) / 2, (screen.height - size.height) / 2,
                         size.width, size.height);
}

double splashOpacity(std::int64_t elapsed, std::int64_t total, bool fade)
{
    if (!fade)
        return 1.0;
    // The ramp is a third of the total, between 1 and 1000 ms. With total 6000 the ramp is 1000,
    // so at 500 ms the opacity is 0.5, and at 3000 ms both ends exceed 1 and the opacity is 1.
    const double ramp = double(std::clamp<std::int64_t>(total / 3, 1, 1000));
    const double in = double(elapsed) / ramp;
    const double out = double(total - elapsed) / ramp;
    return std::clamp(std::min(in, out), 0.0, 1.0);
}

int captionPixels(int percent, int extent)
{
    // The 64-bit product keeps percent times extent from overflowing; 50 percent of 1080 gives
    // 540.
    return int(std::int64_t(std::clamp(percent, 0, 100)) * extent / 100);
}

} // namespace gf
