#pragma once

#include <cstdint>
#include <random>

namespace gf
{

// One seedable source of random numbers for everything that draws at random (transition
// styles, random transitions, shuffled shows), so a run can be repeated from its seed.
// A source is not safe to share between threads: each thread draws from its own.
class RandomSource
{
public:
    explicit RandomSource(std::uint32_t seed = 5489u) : m_engine(seed) {}
    void seed(std::uint32_t s) { m_engine.seed(s); }
    // A number from 0 to n - 1; 0 when n <= 0.
    int below(int n)
    {
        if (n <= 0)
            return 0;
        return static_cast<int>(m_engine() % static_cast<std::uint32_t>(n));
    }

private:
    std::mt19937 m_engine;
};

// The calling thread's own source, seeded from the clock and the thread when the thread first
// asks for it, for the draws of a caller that brings no source of its own. Never hand it to
// another thread.
RandomSource& threadRandom();

} // namespace gf
