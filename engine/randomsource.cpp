#include "engine/randomsource.h"

#include <chrono>
#include <functional>
#include <thread>

namespace gf
{

RandomSource& threadRandom()
{
    // Threads started in the same clock tick still get different seeds.
    thread_local RandomSource source(
        static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count() ^
                                   std::hash<std::thread::id>()(std::this_thread::get_id())));
    return source;
}

} // namespace gf
