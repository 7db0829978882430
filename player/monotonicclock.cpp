/*
 * Measures milliseconds since construction on CLOCK_MONOTONIC, so wall-clock changes do not affect
 * it. milliseconds() floors, so 12.9 ms reads as 12.
 */
#include "player/monotonicclock.h"

#include <cmath>
#include <ctime>

namespace gf
{

namespace
{
double systemMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}
} // namespace

MonotonicClock::MonotonicClock() : m_origin(systemMs()) {}

double MonotonicClock::nowMs() const
{
    return systemMs() - m_origin;
}

std::int64_t MonotonicClock::milliseconds() const
{
    return std::int64_t(std::floor(nowMs()));
}

} // namespace gf
