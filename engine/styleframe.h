#pragma once

#include "engine/clipregion.h"
#include "engine/framegeometry.h"
#include "engine/picture.h"
#include "engine/randomsource.h"
#include "engine/transitionrenderer.h"

namespace gf
{

// What one style's step works with while a frame is built: the frame (already holding the old
// image), the new image, the progress extents, and what the step hands to the composition —
// the final copy's source S and destination D (rectangle-copy styles) or the clip region
// (clip-shape styles).
struct StyleFrame {
    StyleFrame(Picture& frame_, const Picture& newImage_, int p_, int step_,
               const ProgressExtents& e, RandomSource& rng_, const FrameHooks* hooks_,
               ClipRegion& region_, ClipRegion& scratch_)
        : frame(frame_), newImage(newImage_), W(newImage_.width()), H(newImage_.height()), p(p_),
          step(step_), x(e.x), y(e.y), k(e.k), rng(rng_), hooks(hooks_), region(region_),
          scratch(scratch_)
    {
    }

    Picture& frame;
    const Picture& newImage;
    int W;
    int H;
    int p;
    int step;
    int x;
    int y;
    int k;
    RandomSource& rng;
    const FrameHooks* hooks;
    ClipRegion& region;  // the clip region, empty at the start of the step
    ClipRegion& scratch; // a second region for shapes combined by intersection or exclusive-or

    // When the frame does not hold the old image yet, the old image: a pixel style then takes
    // the old pixels from here (and writes every pixel of the frame). Null otherwise.
    const Picture* oldImage = nullptr;
    // When known, where the frame is not the old image: in row i, the columns [shownSpans[2i],
    // shownSpans[2i + 1]) (the frame before, of the same transition). Null otherwise.
    const int* shownSpans = nullptr;
    // When set, a pixel style writes here, in the same form, where its frame is not the old
    // image, for the rows it draws.
    int* drawnSpans = nullptr;
    // When known, where a pivot's turned picture reaches the frame, in the same form (worked
    // out before the step, for every row).
    const int* turnSpans = nullptr;
    // A frame too large to stay in the processor's cache until the screen takes it.
    bool largeFrame = false;
    // The rows [rowFrom, rowTo) a pixel style draws: a large frame is drawn in bands, each on a
    // thread of its own.
    int rowFrom = 0;
    int rowTo = H;

    Box S{0, 0, W, H};
    Box D{0, 0, W, H};
    Box changed;      // what the step's extra copies changed
    bool cut = false; // style 0 without a handler cut straight to the new image

    // A copy of part of the new image into the frame: s into d, mirrored when asked.
    struct Copy {
        Box s;
        Box d;
        bool mirrorX = false;
        bool mirrorY = false;
    };
    // The extra copies, in order, made before the final one.
    static constexpr int kMaxExtraCopies = 4;
    Copy extras[kMaxExtraCopies];
    int extraCount = 0;

    // Random(n): a number from 0 to n - 1 (0 for n <= 1).
    int random(int n) { return rng.below(n); }

    Box all() const { return Box{0, 0, W, H}; }
    Box cols(int a, int b) const { return Box{a, 0, b, H}; }
    Box rows(int a, int b) const { return Box{0, a, W, b}; }
    // cols [a, b) x rows [c, d)
    Box area(int a, int b, int c, int d) const { return Box{a, c, b, d}; }

    // The final copy, which the composition makes.
    void finalCopy(const Box& s, const Box& d)
    {
        S = s;
        D = d;
    }
    // An extra copy made before the final one (the composition draws it first).
    void copy(const Box& s, const Box& d);
    // The rolled strip of the unroll styles: s (clipped to the new image) drawn mirrored into d.
    void mirroredCopy(const Box& s, const Box& d, bool leftRight);
};

} // namespace gf
