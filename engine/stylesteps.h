/*
 * Declares the step function of each transition style, each taking the StyleFrame that the
 * composition builds for one frame. The trailing number on each line is the style's number.
 * Rectangle-copy steps hand over source and destination boxes, clip-shape steps fill the frame's
 * clip region, and pixel effects write pixels themselves. The three templates bake their codes and
 * factors in as template arguments, so each instantiation is a separate function with the same
 * signature as the named steps.
 */
#pragma once

// The step of every transition style: what it draws or hands to the composition. The style
// table (transitionstyles.cpp) names one of these per style.

#include "engine/regionbuilders.h"
#include "engine/styleframe.h"

namespace gf::steps
{

// Style 0: the cut, or the caller's own drawing.
void swap(StyleFrame& f);

// Rectangle copies (styles 1 to 57).
void expandFromRight(StyleFrame& f);                // 1
// Each rectangle-copy step works only through the StyleFrame's boxes: finalCopy sets S and D, and
// copy or mirroredCopy add at most four earlier copies.
void expandFromLeft(StyleFrame& f);                 // 2
void slideInFromRight(StyleFrame& f);               // 3
void slideInFromLeft(StyleFrame& f);                // 4
void revealFromLeft(StyleFrame& f);                 // 5
void revealFromRight(StyleFrame& f);                // 6
void expandInFromRight(StyleFrame& f);              // 7
void expandInFromLeft(StyleFrame& f);               // 8
void expandInToMiddle(StyleFrame& f);               // 9
void expandOutFromMiddle(StyleFrame& f);            // 10
void revealOutFromMiddle(StyleFrame& f);            // 11
void revealInFromSides(StyleFrame& f);              // 12
void expandInFromSides(StyleFrame& f);              // 13
// The unroll styles draw their rolled strip with mirroredCopy, so it reads as mirrored.
void unrollFromLeft(StyleFrame& f);                 // 14
void unrollFromRight(StyleFrame& f);                // 15
void buildUpFromRight(StyleFrame& f);               // 16
void buildUpFromLeft(StyleFrame& f);                // 17
void expandFromBottom(StyleFrame& f);               // 18
void expandFromTop(StyleFrame& f);                  // 19
void slideInFromBottom(StyleFrame& f);              // 20
void slideInFromTop(StyleFrame& f);                 // 21
void revealFromTop(StyleFrame& f);                  // 22
void revealFromBottom(StyleFrame& f);               // 23
void expandInFromBottom(StyleFrame& f);             // 24
void expandInFromTop(StyleFrame& f);                // 25
void expandInToMiddleHoriz(StyleFrame& f);          // 26
void expandOutFromMiddleHoriz(StyleFrame& f);       // 27
void revealFromMiddleHoriz(StyleFrame& f);          // 28
void slideInFromTopBottom(StyleFrame& f);           // 29
void expandInFromTopBottom(StyleFrame& f);          // 30
// Like 14 and 15, the vertical unroll styles use the mirrored copy, this time mirrored top to
// bottom.
void unrollFromTop(StyleFrame& f);                  // 31
void unrollFromBottom(StyleFrame& f);               // 32
void buildUpFromBottom(StyleFrame& f);              // 33
void buildUpFromTop(StyleFrame& f);                 // 34
void expandFromBottomRight(StyleFrame& f);          // 35
void expandFromTopRight(StyleFrame& f);             // 36
void expandFromTopLeft(StyleFrame& f);              // 37
void expandFromBottomLeft(StyleFrame& f);           // 38
void slideInFromBottomRight(StyleFrame& f);         // 39
void slideInFromTopRight(StyleFrame& f);            // 40
void slideInFromTopLeft(StyleFrame& f);             // 41
void slideInFromBottomLeft(StyleFrame& f);          // 42
void revealFromTopLeft(StyleFrame& f);              // 43
void revealFromBottomLeft(StyleFrame& f);           // 44
void revealFromBottomRight(StyleFrame& f);          // 45
void revealFromTopRight(StyleFrame& f);             // 46
// Styles 47 to 51 end in the corners or the middle rather than starting from them.
void appearAndContractToTopLeft(StyleFrame& f);     // 47
void appearAndContractToBottomLeft(StyleFrame& f);  // 48
void appearAndContractToBottomRight(StyleFrame& f); // 49
void appearAndContractToTopRight(StyleFrame& f);    // 50
void appearAndContractToMiddle(StyleFrame& f);      // 51
void expandOutFromCentre(StyleFrame& f);            // 52
void revealOutFromCentre(StyleFrame& f);            // 53
void revealInToCentre(StyleFrame& f);               // 54
// Styles 55 to 57 work on the four quarters of the frame at once and end at the middle.
void quartersRevealInToMiddle(StyleFrame& f);       // 55
void quartersExpandToMiddle(StyleFrame& f);         // 56
void quartersSlideInToMiddle(StyleFrame& f);        // 57

// Clip shapes (styles 58 to 117 and 123 to 127).
void curvedRevealFromLeft(StyleFrame& f);             // 58
// The numbers jump from 59 to 69 and onwards. Only these clip-shape styles have a step with a name
// of its own here; the other clip-region steps in this list are the bars, shred and speckle
// templates.
void curvedRevealFromRight(StyleFrame& f);            // 59
void curvedRevealFromTop(StyleFrame& f);              // 69
void curvedRevealFromBottom(StyleFrame& f);           // 70
void curvedRevealFromTopLeft(StyleFrame& f);          // 80
void curvedRevealFromTopRight(StyleFrame& f);         // 81
void curvedRevealFromBottomLeft(StyleFrame& f);       // 82
void curvedRevealFromBottomRight(StyleFrame& f);      // 83
void circularRevealFromCentre(StyleFrame& f);         // 84
void circularRevealToCentre(StyleFrame& f);           // 85
void crissCrossFromBottomLeftTopRight(StyleFrame& f); // 99
void revealDiagonalFromTopLeft(StyleFrame& f);        // 110
void revealDiagonalFromTopRight(StyleFrame& f);       // 111
void revealDiagonalFromBottomLeft(StyleFrame& f);     // 112
void revealDiagonalFromBottomRight(StyleFrame& f);    // 113
void diagonalSweepAnticlockwise(StyleFrame& f);       // 114
void diagonalSweepClockwise(StyleFrame& f);           // 115
void starburstClockwise(StyleFrame& f);               // 116
// The clip-shape steps start from an empty region, as StyleFrame promises, and leave in it what
// the new image shows.
void triangularShred(StyleFrame& f);                  // 117
void randomSquares(StyleFrame& f);                    // 127

// Bars: horizontal extent AX * x, vertical extent BY * y, rows code HC, columns code VC, and
// the snap distance k when Snap is set.
template <int AX, int BY, int HC, int VC, bool Snap> void bars(StyleFrame& f)
{
    // For example, with AX 2, BY 0 and f.x 30, the bars get a horizontal extent of 60 and a
    // vertical extent of 0. With Snap unset, a snap distance of 0 is passed whatever f.k holds.
    buildBars(f.region, f.W, f.H, AX * f.x, BY * f.y, HC, VC, Snap ? f.k : 0);
}

// Uneven shreds with extents x and y.
template <int HC, int VC> void shred(StyleFrame& f)
{
    // The frame's random source is passed on, so the same source state gives the same shreds.
    buildShred(f.region, f.W, f.H, f.x, f.y, HC, VC, f.rng);
}

// Speckles with extents x and y.
template <int HC, int VC> void speckle(StyleFrame& f)
{
    // The speckles, too, come from the frame's random source, with the same extents as the shreds.
    buildSpeckle(f.region, f.W, f.H, f.x, f.y, HC, VC, f.rng);
}

// Pixel effects (styles 118 to 122).
void fade(StyleFrame& f);                 // 118
// The pivot styles can use turnSpans, worked out before the step, for where the turned picture
// meets each row.
void pivotFromTopLeft(StyleFrame& f);     // 119
void pivotFromBottomLeft(StyleFrame& f);  // 120
void pivotFromTopRight(StyleFrame& f);    // 121
// The pixel steps draw only the rows rowFrom to rowTo, so a large frame can be split into bands
// across threads.
void pivotFromBottomRight(StyleFrame& f); // 122

} // namespace gf::steps
