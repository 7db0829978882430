#pragma once

#include "engine/geometry.h"
#include "engine/showoptions.h"

namespace gf
{

// Which inputs end a full-screen show, by the project's [ExitOption]: Escape always, any other
// key, a click, a move of the mouse away from where it was when the show began (a jitter of
// the desk does not end it).
class ExitRules
{
public:
    // A mouse further than this from where it was when the show began (in pixels, the straight
    // distance, the same in every direction) ends the show.
    static constexpr int kMouseMoveTolerance = 8;

    explicit ExitRules(const ShowOptions& options)
        : m_key(options.exitOnKeyPress), m_click(options.exitOnMouseClick),
          m_move(options.exitOnMouseMove)
    {
    }

    // Where the mouse was when the show began; without it the first move sets it.
    void pointerAt(Point at)
    {
        m_start = at;
        m_known = true;
    }
    bool keyEnds(bool escape) const { return escape || m_key; }
    bool clickEnds() const { return m_click; }
    // The mouse is at `at` (screen pixels, on the same origin as pointerAt()).
    bool moveEnds(Point at);

private:
    bool m_key;
    bool m_click;
    bool m_move;
    bool m_known = false;
    Point m_start;
};

} // namespace gf
