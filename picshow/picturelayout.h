#pragma once

#include <QRect>
#include <QSize>

namespace gf
{

// Integer geometry of the slide-show control: where the picture goes in the new image, where
// the caption starts, and how the progress moves. Pure functions, so they can be checked from
// tables of cases.

// The fit of a picture of size `picture` into `client`, keeping the picture's proportions and
// centring the result. A picture is enlarged as well as reduced. An empty picture gives an
// empty rectangle at the centre of the client rectangle.
QRect fitRect(QSize picture, const QRect& client);

// Where the picture is drawn in a new image of size `client`: without `stretch` at its own size,
// centred when `center` is set (offsets may be negative) or else at the top-left corner; with
// `stretch` and `stretchFine` fitted into the client area; with `stretch` alone the whole area.
QRect pictureTargetRect(QSize picture, QSize client, bool center, bool stretch, bool stretchFine);

// Caption positions: 0 top left, 1 top centre, 2 top right, 3 bottom left, 4 bottom centre,
// 5 bottom right, 6 at (customX, customY); any other value is 10 pixels from the left edge.
struct CaptionPlacement {
    int position = 0;
    int customX = 0;
    int customY = 0;
};

// The top-left corner of a caption `textWidth` pixels wide, drawn in a font of `pointSize`
// points, on an image of size `image`.
QPoint captionOrigin(const CaptionPlacement& placement, QSize image, int textWidth, int pointSize);

// The step of the control: 0 is taken as 1 and anything above 100 as 100.
int boundedStep(int step);

// The progress after one step: down by `step` (not below 0) with `reverse`, else up (not
// above 100).
int nextProgress(int progress, int step, bool reverse);

// The progress at which a transition has reached its end: 0 with `reverse`, else 100.
inline int endProgress(bool reverse)
{
    return reverse ? 0 : 100;
}
// The progress a transition starts from: 100 with `reverse`, else 0.
inline int startProgress(bool reverse)
{
    return reverse ? 100 : 0;
}

} // namespace gf
