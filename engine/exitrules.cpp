/*
 * Judges a mouse move by its straight distance from where the pointer started.
 */
#include "engine/exitrules.h"

#include <cstdint>

namespace gf
{

bool ExitRules::moveEnds(Point at)
{
    if (!m_move)
        return false;
    // The first move only sets the start, so it never ends the show.
    if (!m_known) {
        pointerAt(at);
        return false;
    }
    const std::int64_t dx = std::int64_t(at.x) - m_start.x;
    const std::int64_t dy = std::int64_t(at.y) - m_start.y;
    return dx * dx + dy * dy > std::int64_t(kMouseMoveTolerance) * kMouseMoveTolerance;
}

} // namespace gf
