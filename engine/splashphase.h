#pragma once

#include "engine/geometry.h"
#include "engine/picture.h"

namespace gf
{

struct ShowOptions;

// The splash before the first scene: the splash picture, scaled to where it goes, standing on
// the background for its seconds, fading in and out over it or shown at once.
class SplashPhase
{
public:
    // Puts `picture` on a screen of `screen` from `nowMs` as the options say (full screen or at
    // its size, its seconds, faded or not). False when it has no room on the screen: the splash
    // is then left out.
    bool begin(const Picture& picture, Size screen, const ShowOptions& options, double nowMs);
    // Where it shows on the screen.
    const Box& box() const { return m_box; }
    // When it has gone.
    double endMs() const { return m_startMs + m_lengthMs; }
    bool fades() const { return m_fades; }

    // The splash at full strength, for one that does not fade.
    void drawWhole(Picture& frame) const;
    // The splash as it fades at `nowMs` over the background.
    void drawFading(Picture& frame, const Picture& background, double nowMs) const;
    // Puts the background back where the splash was, and lets the picture go.
    void end(Picture& frame, const Picture& background);

private:
    Picture m_picture;
    Box m_box;
    double m_startMs = 0;
    double m_lengthMs = 0;
    bool m_fades = false;
};

} // namespace gf
