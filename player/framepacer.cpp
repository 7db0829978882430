/*
 * Keeps frame due times on a fixed grid that starts where movement began.
 */
#include "player/framepacer.h"

#include <cmath>
#include <limits>

namespace gf
{

double FramePacer::frameDrawn(double nowMs, bool moving)
{
    if (!moving) {
        m_moving = false;
        return std::numeric_limits<double>::infinity();
    }
    if (!m_moving) {
        m_moving = true;
        m_due = nowMs;
    }
    m_due += kFrameIntervalMs;
    if (m_due <= nowMs)
        m_due += std::ceil((nowMs - m_due) / kFrameIntervalMs + 1e-9) * kFrameIntervalMs;
    return m_due;
}

} // namespace gf
