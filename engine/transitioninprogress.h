#pragma once

#include "engine/geometry.h"
#include "engine/movingscene.h"
#include "engine/picture.h"
#include "engine/transitionrenderer.h"

#include <memory>

namespace gf
{

class RandomSource;

// The transition on screen from one scene to the next: the old image (what the frame showed
// when it began), the new image, the style, its clock, and what the frames before drew, so a
// frame changes only what it must. A picture that moves is drawn into its image at every frame:
// the scene going out (held here until the transition has taken it away) and the scene coming
// in (the caller's, as it stays on screen after).
class TransitionInProgress
{
public:
    // What one call of draw() did.
    struct Frame {
        Box changed;        // what changed on screen since the frame before
        bool drawn = false; // a frame was drawn: the progress moved on, or a picture moves
        bool done = false;  // the new image is on screen whole: the transition is over
    };

    void setStyle(int style) { m_style = style; }
    int style() const { return m_style; }
    double startMs() const { return m_startMs; }

    // The scene going out, moving on from `nowMs` until `untilMs`; null when it holds still.
    void takeLeaving(std::unique_ptr<MovingScene> leaving, double nowMs, double untilMs);
    // The old image is `background`, which the frame is taken to hold whatever it does: the
    // first frame is drawn whole.
    void startFromBackground(const Picture& background) { m_oldImage = background; }
    // Begins at `nowMs` to bring `target` over what `frame` shows (copied as the old image into
    // memory of its own: `spare`, when it is of the frame's size), in `lengthMs` in steps of
    // `step`.
    void begin(const Picture& frame, const Picture& background, const Picture& target,
               Picture spare, double nowMs, double lengthMs, int step);
    // Draws the frame for `nowMs`, the scene coming in drawn at that moment when it moves.
    Frame draw(Picture& frame, const Picture& background, MovingScene* incoming,
               RandomSource& random, double nowMs);
    // Whether the draw() at `nowMs` writes every pixel of the frame, whatever it held.
    bool redrawsEveryPixelAt(double nowMs, bool incomingMoves) const;
    // The transition is over: the scene going out is gone, and unless another transition
    // follows at once (which takes its memory again) so are the images.
    void finish(bool anotherFollows);
    // What the frame holds is no longer known (the caller hands over another frame).
    void forgetTheFrame();
    // Lets everything go: the screen is made anew.
    void clear();

private:
    Picture m_oldImage;
    Picture m_newImage;
    std::unique_ptr<MovingScene> m_leaving;
    int m_style = 0;
    double m_startMs = 0;
    double m_lengthMs = 0;
    int m_step = 4;
    int m_lastProgress = -1;
    Box m_lastChanged; // what the frame before changed
    // Where the frame shows the new image over the old one, when it is known (a frame drawn
    // after it then changes only where the two differ), and the next frame's.
    RevealedArea m_shown;
    RevealedArea m_built;
    // A frame of this transition has drawn the show's background around the box that both
    // moving pictures share, and the frames since kept it there.
    bool m_aroundBoxDrawn = false;

    // Forgets where the frame shows the new image over the old one.
    void forgetTheShownArea();
    // The fade at `progress` into `incoming`, which has no caption, at `nowMs`: the whole frame.
    Box fadeIntoMovingPicture(Picture& frame, const Picture& background,
                              const MovingScene& incoming, double nowMs, int progress);
};

} // namespace gf
