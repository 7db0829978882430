/*
 * Paces moving frames on a time grid that restarts at the first moving frame.
 */
#include "engine/framepacer.h"

#include <cmath>

namespace gf
{

double FramePacer::frameDrawn(double nowMs, bool moving, double wakeWhenStill)
{
    if (!moving) {
        m_moving = false;
        return wakeWhenStill;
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
