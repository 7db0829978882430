/*
 * Seeds one shared generator once, on first use, from the steady clock, so runs usually get
 * different sequences.
 */
#include "platform/randomsource.h"

#include <chrono>

namespace gf
{

RandomSource& appRandom()
{
    static RandomSource source(
        static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return source;
}

} // namespace gf
