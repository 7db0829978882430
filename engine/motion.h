#pragma once

#include "engine/geometry.h"
#include "engine/picture.h"

#include <cstdint>
#include <vector>

namespace gf
{

class ClipRegion;

// How a scene's picture moves while the scene is on the screen (File{N}Motion). The numbers
// are what the project stores.
enum class Motion {
    None = 0,     // the picture holds still
    ZoomIn = 1,   // from the whole picture to its middle, `amount` larger
    ZoomOut = 2,  // the other way
    PanLeft = 3,  // the view travels to the left edge of the picture, which shows `amount` larger
    PanRight = 4, // ... to the right edge
    PanUp = 5,    // ... to the top edge
    PanDown = 6,  // ... to the bottom edge
    Random = 7,   // one of the six moves, the same one for a scene every time it is shown
};
inline constexpr int kMotionCount = 8;

// How far a picture moves, in percent of its size (File{N}MotionAmount).
inline constexpr int kMotionAmountLeast = 5;
inline constexpr int kMotionAmountMost = 30;
inline constexpr int kMotionAmountDefault = 15;

// A stored motion number as a Motion: anything unknown holds still, as an old project does.
Motion motionFromNumber(int number);
// A stored amount taken into kMotionAmountLeast..kMotionAmountMost.
int boundedMotionAmount(int percent);
// Random made into a move that suits the shape of a `picture`-sized picture: a portrait picture
// pans up or down along its length, any other zooms in or out. Which of the two is chosen by
// `seed` (the scene's number), so that a scene moves the same way in the preview, the screen
// saver and the video. Other motions are returned unchanged.
Motion resolvedMotion(Motion motion, unsigned seed, Size picture);

// A rectangle of a picture in pixels, with fractions: the part of the picture that fills the
// scene's box at one moment.
struct SourceWindow {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    bool operator==(const SourceWindow& o) const
    {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
};

// The part of a `size` picture shown at `progress` (0 when the scene starts to come in, 1 when
// the next scene has replaced it; the transitions included), for a resolved motion (Random is
// read as None) and an amount in percent. The window keeps the picture's proportions and stays
// inside it; it moves at an even pace. None gives the whole picture at every moment.
SourceWindow motionWindow(Motion motion, int amountPercent, Size size, double progress);

// The rows of a picture filtered across for a drawing, kept from one frame to the next for as
// long as the frame's columns sample the picture the same way: while a picture travels up or
// down, each of its rows is then filtered once for the whole scene instead of once a frame.
// They take 8 bytes for each column drawn of each row of the picture (twice the picture's own
// memory when it is drawn at its size); the picture must not change while they are kept.
struct KeptRows {
    // What the rows were filtered for.
    const Pixel* bits = nullptr;
    int pictureWidth = 0;
    int pictureHeight = 0;
    double x = 0;
    double width = 0;
    Box target;
    Box clip;
    // For each row of the picture, the columns drawn, as pixels; and whether the row has been
    // filtered yet.
    std::vector<std::uint8_t> rows;
    std::vector<std::uint8_t> filtered;
};

// How a drawing's pixels go into the frame with the fade's mix: each byte becomes (what the
// frame holds * keep + the drawing's * take) / 100, keep + take = 100.
struct FrameMix {
    std::uint16_t keep = 0;
    std::uint16_t take = 100;
};

// Draws `window` of `picture` into `target` of `frame` (clipped to the frame), scaled with
// bilinear filtering, so that a window that moves by a fraction of a pixel moves the drawing by
// a fraction too. The drawn pixels are opaque. With `within` (of the frame's size), only the
// pixels in it are drawn, each the same as in a drawing of the whole. With `kept`, the rows
// filtered across are taken from there and kept there, when they were filtered for the same columns
// (else they are filtered anew). With `mix`, each pixel is mixed into what the frame holds.
void drawPictureWindow(const Picture& picture, const SourceWindow& window, Picture& frame,
                       const Box& target, const ClipRegion* within = nullptr,
                       KeptRows* kept = nullptr, const FrameMix* mix = nullptr);

// Draws into `frame` what a copy of the part `s` of an image to the part `d` of the frame, scaled
// by taking the nearest pixel (stretchCopy(), not mirrored), would take there from a drawing of
// `window` of `picture` into `target` of that image: each pixel of `d` whose source pixel lies in
// `target` (and in the frame), within `within` (of the frame's size) when given, is the same as
// in that copy of that drawing.
void drawPictureWindowCopied(const Picture& picture, const SourceWindow& window, const Box& target,
                             const Box& s, Picture& frame, const Box& d,
                             const ClipRegion* within = nullptr);

} // namespace gf
