#pragma once

#include "engine/clipregion.h"
#include "engine/geometry.h"
#include "engine/picture.h"
#include "engine/randomsource.h"

#include <functional>
#include <vector>

namespace gf
{

// Callbacks a frame raises: before the style draws (after the old image was copied into the
// frame), the custom drawing of style 0, and after the style drew. `newImage` is the new
// picture, `frame` the frame being built.
struct FrameHooks {
    std::function<void(const Picture& newImage, Picture& frame)> beforeNewFrame;
    std::function<void(const Picture& newImage, Picture& frame)> customDraw;
    std::function<void(const Picture& newImage, Picture& frame)> afterNewFrame;
};

// Where a frame shows the new image, unmoved, over the old one: the frame is the old image
// everywhere else. Two such frames of one transition differ only where their areas differ,
// which is all a screen has to repaint between them. Frames that stretch, slide, mirror or
// mix pixels, and frames that a hook draws on, are not of this kind (`known` is false).
struct RevealedArea {
    bool known = false;
    ClipRegion area;
    // Where a frame of a rectangle style drew the new image, moved, stretched or in place: the
    // frame is the old image outside these boxes. A next frame of such a style puts the old
    // image back only inside them.
    static constexpr int kMostBoxes = 5;
    bool boxesKnown = false;
    int boxCount = 0;
    Box boxes[kMostBoxes];
    // Where a frame of a pixel style (the fade, a pivot) did not leave the old image: in row
    // i, the columns [spans[2i], spans[2i + 1]). A next frame of a pivot puts the old image
    // back only where the turned picture has left.
    bool spansKnown = false;
    std::vector<int> spans;
};

// Where a frame shows the pixels of the new image that the caller draws into the frame itself:
// in their place, or copied from the part `s` of the new image to the part `d` of the frame,
// scaled by taking the nearest pixel (as stretchCopy() copies, not mirrored).
struct NewImagePlacement {
    bool copied = false;
    Box s;
    Box d;
};

// One frame of a transition from oldImage to newImage. Both pictures and the frame are W x H,
// 32 bits per pixel.
struct FrameInput {
    const Picture* oldImage = nullptr;
    const Picture* newImage = nullptr;
    int style = 0;                  // 0 to 127
    int progress = 0;               // 0 to 100
    int step = 4;                   // 1 to 100
    RandomSource* random = nullptr; // for the styles that draw random numbers
    const FrameHooks* hooks = nullptr;
    // Set to true when style 0 without a custom-draw handler cut straight to the new image:
    // the caller then takes the transition's progress to 100 (the frame already shows it).
    bool* cutToNewImage = nullptr;
    // When set, receives where the frame shows the new image unmoved, if it is that kind of
    // frame.
    RevealedArea* revealed = nullptr;
    // When set and known, what the frame holds now: the old image with the new image showing
    // through this area (the frame before, of the same transition). A frame of that kind is
    // then drawn only where the two areas differ, and the box returned is what changed since
    // the frame before. Must not be `revealed`.
    const RevealedArea* shown = nullptr;
    // Set to true when the frame was drawn from the one it held, through `shown`.
    bool* drewFromShown = nullptr;
    // Boxes of the frame in which the caller would rather draw the old image's (the new
    // image's) pixels into the frame itself, wherever the frame shows them unmoved; empty for
    // none.
    Box oldPainted;
    Box newPainted;
    // When set, called once before any pixel of the two images is read, with where the frame
    // reads the old image and where the new one (null: anywhere), so that images which change
    // from frame to frame need to be made ready only there; and where in the boxes above the
    // caller is to draw each image into the frame itself, now (null: nowhere), which the frame
    // then leaves as it is: the old image's first, then the new image's (the old image's may
    // take in some of the new image's pixels, which the new image then covers). A frame that
    // shows the new image copied elsewhere has it drawn there as `newPlacement` says: the pixels
    // of `newPaint` are those that take a pixel of `newPainted` of the new image.
    std::function<void(const ClipRegion* oldRead, const ClipRegion* newRead,
                       const ClipRegion* oldPaint, const ClipRegion* newPaint,
                       const NewImagePlacement& newPlacement)>
        beforeReading;
    // Frames of at least this many pixels that work out every pixel anew are drawn by two
    // threads at once: above 2560 x 1440, where one thread alone may take longer than a frame's
    // time. Smaller frames are quick enough on one. A pivot writes such a frame past the cache,
    // which it would not stay in.
    long long twoBandsFromPixels = 3 << 20;
};

// Builds the frame for the input into `frame` and returns the rectangle that changed and must
// be repainted: what differs from the old image, or (drawn from `shown`) from the frame before.
//
// W x H is the new image's size. An old image of another size is drawn at (0, 0) over black; a
// frame of the wrong size is replaced by a picture of its own. Progress is taken into 0..100, the
// step into 1..100 and the style into 0..127 (any other style number draws style 0). Without a
// random source the calling thread's own one (threadRandom()) is used, so frames may be rendered on
// several threads at once.
Box renderTransitionFrame(Picture& frame, const FrameInput& input);

} // namespace gf
