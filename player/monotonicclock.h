#pragma once

#include "engine/showsystem.h"

namespace gf
{

// The player's clock: the system's monotonic clock, which never goes back when the user sets
// the time, read to the microsecond.
class MonotonicClock : public ShowClock
{
public:
    MonotonicClock();
    // Milliseconds since the clock was made, with their fraction.
    double nowMs() const;
    std::int64_t milliseconds() const override;

private:
    double m_origin = 0;
};

} // namespace gf
