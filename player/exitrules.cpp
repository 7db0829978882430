/*
 * Decides whether a mouse move ends the show, by its taxicab distance from the known start point.
 */
#include "player/exitrules.h"

#include <cstdlib>

namespace gf
{

bool ExitRules::moveEnds(Point at)
{
    if (!m_move)
        return false;
    if (!m_known) {
        pointerAt(at);
        return false;
    }
    return std::abs(at.x - m_start.x) + std::abs(at.y - m_start.y) > kMouseMoveTolerance;
}

} // namespace gf
