#pragma once

#include "engine/geometry.h"

#include <cstdint>
#include <vector>

namespace gf
{

class RandomSource;

// How many transition styles there are: 0, the cut, to 127.
inline constexpr int kShowStyleCount = 128;

// The percent a transition advances per frame for a speed of 1 (slowest) to 10 (fastest);
// speeds outside that range are taken as the nearest end.
int stepForSpeed(int speed);

// The frame time the transition speeds were made for.
inline constexpr int kTransitionFrameMs = 40;
// How long a transition at `speed` lasts: the frames it takes to reach 100 percent in steps of
// stepForSpeed (the last step may be short, so the count is rounded up) times the frame time.
// Speeds outside 1..10 are taken as the nearest end.
std::int64_t transitionLengthMs(int speed);

// How far a transition of `totalMs` is `elapsedMs` into it, in percent 0..100, rounded up so
// that its last frame comes exactly at its end.
int transitionProgress(std::int64_t elapsedMs, std::int64_t totalMs);

// The style of a scene's transition: -2 gives the cut (style 0), -1 a style drawn from the set
// (the cut when the set is empty), a style number itself, anything else the cut.
int transitionStyleFor(int transitionMode, const std::vector<int>& set, RandomSource& random);

// The order of one round of scenes: 0..count-1, or shuffled. A shuffled round never starts
// with `previous`, the scene the round before ended on, so no picture shows twice in a row
// (unless there is only one).
std::vector<int> showOrder(int count, bool shuffled, RandomSource& random, int previous = -1);

// A scene's time on screen after its transition, in seconds, taken into 0 s..one day.
int sceneSeconds(int duration);

// Where the splash picture goes on a screen: fitted into the whole screen keeping its ratio, or
// at its own size in the middle (made smaller, keeping its ratio, when it would not fit). An
// empty box when either size is empty.
Box splashBox(Size picture, Size screen, bool fullScreen);

// How opaque the splash is `elapsed` ms into its `total` ms: with the fade it comes in from
// the background and goes out to it, each in a third of its time, at most a second.
double splashOpacity(std::int64_t elapsed, std::int64_t total, bool fade);

// Where a custom caption lies: CaptionX and CaptionY are percent of the screen.
int captionPixels(int percent, int extent);

} // namespace gf
