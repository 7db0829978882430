/*
 * Places, scales and times the splash picture, then draws it whole or faded over the background
 * until end() restores what it covered.
 */
#include "engine/splashphase.h"

#include "engine/compose.h"
#include "engine/schedule.h"
#include "engine/showoptions.h"

#include <algorithm>
#include <cstdint>

namespace gf
{

bool SplashPhase::begin(const Picture& picture, Size screen, const ShowOptions& options,
                        double nowMs)
{
    // Only a splashFullScreen value of exactly 1 means full screen.
    m_box =
        splashBox(Size{picture.width(), picture.height()}, screen, options.splashFullScreen == 1);
    // With no room for it, the splash is left out and begin draws nothing.
    if (m_box.isEmpty())
        return false;
    m_picture = scaledPicture(picture, Size{m_box.width(), m_box.height()});
    m_startMs = nowMs;
    // The seconds are clamped to between 1 and 10, so 0 gives 1000 ms and 15 gives 10000 ms.
    m_lengthMs = double(std::clamp(options.splashSeconds, 1, 10)) * 1000;
    m_fades = options.splashFade;
    return true;
}

void SplashPhase::drawWhole(Picture& frame) const
{
    drawPicture(frame, m_picture, Point{m_box.l, m_box.t});
}

void SplashPhase::drawFading(Picture& frame, const Picture& background, double nowMs) const
{
    // The elapsed and total times are passed as whole milliseconds, with the fractions cut off.
    const double opacity =
        splashOpacity(std::int64_t(nowMs - m_startMs), std::int64_t(m_lengthMs), true);
    fadePicture(frame, background, m_picture, Point{m_box.l, m_box.t}, opacity);
}

void SplashPhase::end(Picture& frame, const Picture& background)
{
    copyBox(frame, background, m_box);
    // Dropping the scaled picture frees its memory once the splash has gone.
    m_picture = Picture();
}

} // namespace gf
