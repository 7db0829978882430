/*
 * Holds one constant table row for each transition style, indexed by style number, and looks
 * styles up in it by number or by name. Each row pairs a style's number with its name, a list name
 * and list row (null and -1 for Swap and the four pivots), the family its drawing belongs to, and
 * the step function that draws it. Two compile-time checks make row n the row of style n, so
 * transitionStyle() can index the table directly instead of searching it. transitionStyle() turns
 * any number outside the table into style 0. transitionStyleByName() searches the names in row
 * order, ignoring ASCII case, and returns -1 when nothing matches.
 */
#include "engine/transitionstyles.h"

#include "engine/stylesteps.h"

#include <cstddef>
#include <iterator>

namespace gf
{

namespace
{

using namespace steps;

// Every transition style, in number order: number, name, list name, list row, family, step.
constexpr TransitionStyle kStyles[] = {
    {0, "Swap", nullptr, -1, StyleFamily::Swap, &swap},
    {1, "Expand from right", "Expand from right", 41, StyleFamily::RectCopy, &expandFromRight},
    {2, "Expand from left", "Expand from left", 42, StyleFamily::RectCopy, &expandFromLeft},
    {3, "Slide in from right", "Slide in from right", 32, StyleFamily::RectCopy, &slideInFromRight},
    {4, "Slide in from left", "Slide in from left", 33, StyleFamily::RectCopy, &slideInFromLeft},
    {5, "Reveal from left", "Reveal from left", 0, StyleFamily::RectCopy, &revealFromLeft},
    {6, "Reveal from right", "Reveal from right", 1, StyleFamily::RectCopy, &revealFromRight},
    {7, "Expand in from right", "Appear and Contract to left", 55, StyleFamily::RectCopy,
     &expandInFromRight},
    {8, "Expand in from left", "Appear and Contract to right", 56, StyleFamily::RectCopy,
     &expandInFromLeft},
    {9, "Expand in to middle", "Appear and Contract to middle", 59, StyleFamily::RectCopy,
     &expandInToMiddle},
    {10, "Expand out from middle", "Expand from middle", 45, StyleFamily::RectCopy,
     &expandOutFromMiddle},
    {11, "Reveal out from middle", "Reveal out from middle", 4, StyleFamily::RectCopy,
     &revealOutFromMiddle},
    {12, "Reveal in from sides", "Reveal in from sides", 5, StyleFamily::RectCopy,
     &revealInFromSides},
    {13, "Expand in from sides", "Expand in from sides", 47, StyleFamily::RectCopy,
     &expandInFromSides},
    {14, "Unroll from left", "Unroll from left", 70, StyleFamily::RectCopy, &unrollFromLeft},
    {15, "Unroll from right", "Unroll from right", 71, StyleFamily::RectCopy, &unrollFromRight},
    {16, "Build up from right", "Build up from right", 66, StyleFamily::RectCopy,
     &buildUpFromRight},
    {17, "Build up from left", "Build up from left", 67, StyleFamily::RectCopy, &buildUpFromLeft},
    {18, "Expand from bottom", "Expand from bottom", 43, StyleFamily::RectCopy, &expandFromBottom},
    {19, "Expand from top", "Expand from top", 44, StyleFamily::RectCopy, &expandFromTop},
    {20, "Slide in from bottom", "Slide in from bottom", 34, StyleFamily::RectCopy,
     &slideInFromBottom},
    {21, "Slide in from top", "Slide in from top", 35, StyleFamily::RectCopy, &slideInFromTop},
    {22, "Reveal from top", "Reveal from top", 2, StyleFamily::RectCopy, &revealFromTop},
    {23, "Reveal from bottom", "Reveal from bottom", 3, StyleFamily::RectCopy, &revealFromBottom},
    {24, "Expand in from bottom", "Appear and Contract to top", 57, StyleFamily::RectCopy,
     &expandInFromBottom},
    {25, "Expand in from top", "Appear and Contract to bottom", 58, StyleFamily::RectCopy,
     &expandInFromTop},
    {26, "Expand in to middle (horiz)", "Appear and Contract to middle (horiz)", 60,
     StyleFamily::RectCopy, &expandInToMiddleHoriz},
    {27, "Expand out from middle (horiz)", "Expand from middle (horiz)", 46, StyleFamily::RectCopy,
     &expandOutFromMiddleHoriz},
    {28, "Reveal from middle (horiz)", "Reveal from middle (horiz)", 6, StyleFamily::RectCopy,
     &revealFromMiddleHoriz},
    {29, "Slide in from top / bottom", "Reveal in from top / bottom", 7, StyleFamily::RectCopy,
     &slideInFromTopBottom},
    {30, "Expand in from top / bottom", "Expand in from sides(horiz)", 48, StyleFamily::RectCopy,
     &expandInFromTopBottom},
    {31, "Unroll from top", "Unroll from top", 72, StyleFamily::RectCopy, &unrollFromTop},
    {32, "Unroll from bottom", "Unroll from bottom", 73, StyleFamily::RectCopy, &unrollFromBottom},
    {33, "Build up from bottom", "Build up from bottom", 68, StyleFamily::RectCopy,
     &buildUpFromBottom},
    {34, "Build up from top", "Build up from top", 69, StyleFamily::RectCopy, &buildUpFromTop},
    {35, "Expand from bottom right", "Expand from bottom right", 49, StyleFamily::RectCopy,
     &expandFromBottomRight},
    {36, "Expand from top right", "Expand from top right", 50, StyleFamily::RectCopy,
     &expandFromTopRight},
    {37, "Expand from top left", "Expand from top left", 51, StyleFamily::RectCopy,
     &expandFromTopLeft},
    {38, "Expand from bottom left", "Expand from bottom left", 52, StyleFamily::RectCopy,
     &expandFromBottomLeft},
    {39, "Slide in from bottom right", "Slide in from bottom right", 36, StyleFamily::RectCopy,
     &slideInFromBottomRight},
    {40, "Slide in from top right", "Slide in from top right", 37, StyleFamily::RectCopy,
     &slideInFromTopRight},
    {41, "Slide in from top left", "Slide in from top left", 38, StyleFamily::RectCopy,
     &slideInFromTopLeft},
    {42, "Slide in from bottom left", "Slide in from bottom left", 39, StyleFamily::RectCopy,
     &slideInFromBottomLeft},
    {43, "Reveal from top left", "Reveal from top left", 8, StyleFamily::RectCopy,
     &revealFromTopLeft},
    {44, "Reveal from bottom left", "Reveal from bottom left", 9, StyleFamily::RectCopy,
     &revealFromBottomLeft},
    {45, "Reveal from bottom right", "Reveal from bottom right", 10, StyleFamily::RectCopy,
     &revealFromBottomRight},
    {46, "Reveal from top right", "Reveal from top right", 11, StyleFamily::RectCopy,
     &revealFromTopRight},
    {47, "Appear and Contract to top left", "Appear and Contract to top left", 61,
     StyleFamily::RectCopy, &appearAndContractToTopLeft},
    {48, "Appear and Contract to bottom left", "Appear and Contract to bottom left", 62,
     StyleFamily::RectCopy, &appearAndContractToBottomLeft},
    {49, "Appear and Contract to bottom right", "Appear and Contract to bottom right", 63,
     StyleFamily::RectCopy, &appearAndContractToBottomRight},
    {50, "Appear and Contract to top right", "Appear and Contract to top right", 64,
     StyleFamily::RectCopy, &appearAndContractToTopRight},
    {51, "Appear and Contract to middle", "Appear and Contract to centre", 65,
     StyleFamily::RectCopy, &appearAndContractToMiddle},
    {52, "Expand out from centre", "Expand out from centre", 53, StyleFamily::RectCopy,
     &expandOutFromCentre},
    {53, "Reveal out from centre", "Reveal out from centre", 12, StyleFamily::RectCopy,
     &revealOutFromCentre},
    {54, "Reveal in to centre", "Reveal in to centre", 13, StyleFamily::RectCopy,
     &revealInToCentre},
    {55, "Quarters Reveal in to middle", "Quarters Reveal in to centre", 14, StyleFamily::RectCopy,
     &quartersRevealInToMiddle},
    {56, "Quarters Expand to middle", "Expand to centre", 54, StyleFamily::RectCopy,
     &quartersExpandToMiddle},
    {57, "Quarters Slide in to middle", "Quarters Slide in to centre", 40, StyleFamily::RectCopy,
     &quartersSlideInToMiddle},
    {58, "Curved Reveal from left", "Curved Reveal from left", 19, StyleFamily::ClipShape,
     &curvedRevealFromLeft},
    {59, "Curved Reveal from right", "Curved Reveal from right", 20, StyleFamily::ClipShape,
     &curvedRevealFromRight},
    {60, "Bars in from right", "Bars in from right", 74, StyleFamily::ClipShape,
     &bars<2, 0, 1, 0, true>},
    {61, "Bars in from left", "Bars in from left", 75, StyleFamily::ClipShape,
     &bars<2, 0, 2, 0, true>},
    {62, "Bars left then right", "Bars left then right", 78, StyleFamily::ClipShape,
     &bars<2, 0, 4, 0, true>},
    {63, "Bars right then left", "Bars right then left", 79, StyleFamily::ClipShape,
     &bars<2, 0, 5, 0, true>},
    {64, "Bars from both sides", "Bars from both sides", 82, StyleFamily::ClipShape,
     &bars<1, 0, 3, 0, false>},
    {65, "Uneven shred from right", "Uneven shred from right", 98, StyleFamily::ClipShape,
     &shred<1, 0>},
    {66, "Uneven shred from left", "Uneven shred from left", 99, StyleFamily::ClipShape,
     &shred<2, 0>},
    {67, "Uneven shred out from middle (horiz)", "Uneven shred out from middle (horiz)", 102,
     StyleFamily::ClipShape, &shred<3, 0>},
    {68, "Uneven shred in to middle (horiz)", "Uneven shred in to middle (horiz)", 103,
     StyleFamily::ClipShape, &shred<4, 0>},
    {69, "Curved Reveal from top", "Curved Reveal from top", 21, StyleFamily::ClipShape,
     &curvedRevealFromTop},
    {70, "Curved Reveal from bottom", "Curved Reveal from bottom", 22, StyleFamily::ClipShape,
     &curvedRevealFromBottom},
    {71, "Bars from bottom", "Bars from bottom", 76, StyleFamily::ClipShape,
     &bars<0, 2, 0, 1, true>},
    {72, "Bars from top", "Bars from top", 77, StyleFamily::ClipShape, &bars<0, 2, 0, 2, true>},
    {73, "Bars top then bottom", "Bars top then bottom", 80, StyleFamily::ClipShape,
     &bars<0, 2, 0, 4, true>},
    {74, "Bars bottom then top", "Bars bottom then top", 81, StyleFamily::ClipShape,
     &bars<0, 2, 0, 5, true>},
    {75, "Bars from top and bottom", "Bars from top and bottom", 83, StyleFamily::ClipShape,
     &bars<0, 1, 0, 3, false>},
    {76, "Unven shred from bottom", "Uneven shred from bottom", 100, StyleFamily::ClipShape,
     &shred<0, 1>},
    {77, "Uneven shred from top", "Uneven shred from top", 101, StyleFamily::ClipShape,
     &shred<0, 2>},
    {78, "Uneven shred from horizon", "Uneven shred from horizon", 104, StyleFamily::ClipShape,
     &shred<0, 3>},
    {79, "Uneven shred in to horizon", "Uneven shred in to horizon", 105, StyleFamily::ClipShape,
     &shred<0, 4>},
    {80, "Curved reveal from top left", "Curved reveal from top left", 23, StyleFamily::ClipShape,
     &curvedRevealFromTopLeft},
    {81, "Curved reveal from top right", "Curved reveal from top right", 24, StyleFamily::ClipShape,
     &curvedRevealFromTopRight},
    {82, "Curved reveal from bottom left", "Curved reveal from bottom left", 25,
     StyleFamily::ClipShape, &curvedRevealFromBottomLeft},
    {83, "Curved reveal from bottom right", "Curved reveal from bottom right", 26,
     StyleFamily::ClipShape, &curvedRevealFromBottomRight},
    {84, "Circular reveal from centre", "Circular reveal from centre", 27, StyleFamily::ClipShape,
     &circularRevealFromCentre},
    {85, "Circular reveal to centre", "Circular reveal to centre", 28, StyleFamily::ClipShape,
     &circularRevealToCentre},
    {86, "Criss Cross reveal from bottom right", "Criss Cross reveal from bottom right", 84,
     StyleFamily::ClipShape, &bars<2, 2, 1, 1, true>},
    {87, "Criss Cross reveal from top right", "Criss Cross reveal from top right", 85,
     StyleFamily::ClipShape, &bars<2, 2, 1, 2, true>},
    {88, "Criss Cross reveal from bottom left", "Criss Cross reveal from bottom left", 86,
     StyleFamily::ClipShape, &bars<2, 2, 2, 1, true>},
    {89, "Criss Cross reveal from top left", "Criss Cross reveal from top left", 87,
     StyleFamily::ClipShape, &bars<2, 2, 2, 2, true>},
    {90, "Criss Cross reveal bounce from top left", "Criss Cross reveal bounce from top left", 88,
     StyleFamily::ClipShape, &bars<2, 2, 4, 4, true>},
    {91, "Criss Cross reveal bounce from bottom left", "Criss Cross reveal bounce from bottom left",
     89, StyleFamily::ClipShape, &bars<2, 2, 4, 5, true>},
    {92, "Criss Cross reveal bounce from top right", "Criss Cross reveal bounce from top right", 90,
     StyleFamily::ClipShape, &bars<2, 2, 5, 4, true>},
    {93, "Criss Cross reveal bounce from bottom right",
     "Criss Cross reveal bounce from bottom right", 91, StyleFamily::ClipShape,
     &bars<2, 2, 5, 5, true>},
    {94, "Criss Cross reveal from right top and bottom",
     "Criss Cross reveal from right top and bottom", 92, StyleFamily::ClipShape,
     &bars<1, 1, 1, 3, true>},
    {95, "Criss Cross reveal from left top and bottom",
     "Criss Cross reveal from left top and bottom", 93, StyleFamily::ClipShape,
     &bars<1, 1, 2, 3, true>},
    {96, "Criss Cross reveal from left right and bottom",
     "Criss Cross reveal from left right and bottom", 94, StyleFamily::ClipShape,
     &bars<1, 1, 3, 1, true>},
    {97, "Criss Cross reveal from left right and top", "Criss Cross reveal from left right and top",
     95, StyleFamily::ClipShape, &bars<1, 1, 3, 2, true>},
    {98, "Criss Cross reveal from top left right and bottom",
     "Criss Cross reveal from top left right and bottom", 96, StyleFamily::ClipShape,
     &bars<1, 1, 3, 3, false>},
    {99, "Criss Cross reveal from bottom left top right",
     "Criss Cross reveal from bottom left top right", 97, StyleFamily::ClipShape,
     &crissCrossFromBottomLeftTopRight},
    {100, "Uneven shred from bottom and right", "Uneven shred from bottom and right", 106,
     StyleFamily::ClipShape, &shred<1, 1>},
    {101, "Uneven shred from top and right", "Uneven shred from top and right',", 107,
     StyleFamily::ClipShape, &shred<1, 2>},
    {102, "Uneven shred from bottom and left", "Uneven shred from bottom and left", 108,
     StyleFamily::ClipShape, &shred<2, 1>},
    {103, "Uneven shred from top and left", "Uneven shred from top and left", 109,
     StyleFamily::ClipShape, &shred<2, 2>},
    {104, "Uneven shred from horiz and right", "Uneven shred from horiz and right", 110,
     StyleFamily::ClipShape, &shred<1, 3>},
    {105, "Uneven shred from horiz and left", "Uneven shred from horiz and left", 111,
     StyleFamily::ClipShape, &shred<2, 3>},
    {106, "Uneven shred from bottom and vert middle", "Uneven shred from bottom and vert middle",
     112, StyleFamily::ClipShape, &shred<3, 1>},
    {107, "Uneven shred from top and vert middle", "Uneven shred from top and vert middle", 113,
     StyleFamily::ClipShape, &shred<3, 2>},
    {108, "Uneven shred from centre", "Uneven shred from centre", 114, StyleFamily::ClipShape,
     &shred<3, 3>},
    {109, "Uneven shred to centre", "Uneven shred to centre", 115, StyleFamily::ClipShape,
     &shred<4, 4>},
    {110, "Reveal diagonal from top left", "Reveal diagonal from top left", 15,
     StyleFamily::ClipShape, &revealDiagonalFromTopLeft},
    {111, "Reveal diagonal from top right", "Reveal diagonal from top right", 16,
     StyleFamily::ClipShape, &revealDiagonalFromTopRight},
    {112, "Reveal diagonal from bottom left", "Reveal diagonal from bottom left", 17,
     StyleFamily::ClipShape, &revealDiagonalFromBottomLeft},
    {113, "Reveal diagonal from bottom right", "Reveal diagonal from bottom right", 18,
     StyleFamily::ClipShape, &revealDiagonalFromBottomRight},
    {114, "Diagonal sweep from top left bottom right anticlockwise",
     "Diagonal sweep from top left bottom right anticlockwise", 29, StyleFamily::ClipShape,
     &diagonalSweepAnticlockwise},
    {115, "Diagonal sweep from top left bottom right clockwise",
     "Diagonal sweep from top left bottom right clockwise", 30, StyleFamily::ClipShape,
     &diagonalSweepClockwise},
    {116, "Starburst clockwise from center", "Starburst clockwise from center", 31,
     StyleFamily::ClipShape, &starburstClockwise},
    {117, "Triangular shred to right", "Triangle", 120, StyleFamily::ClipShape, &triangularShred},
    {118, "Fade", "Fade", 121, StyleFamily::Pixel, &fade},
    {119, "Pivot from top left", nullptr, -1, StyleFamily::Pixel, &pivotFromTopLeft},
    {120, "Pivot from bottom left", nullptr, -1, StyleFamily::Pixel, &pivotFromBottomLeft},
    {121, "Pivot from top right", nullptr, -1, StyleFamily::Pixel, &pivotFromTopRight},
    {122, "Pivot from bottom right", nullptr, -1, StyleFamily::Pixel, &pivotFromBottomRight},
    {123, "Speckle appear from right", "Speckle appear from right", 116, StyleFamily::ClipShape,
     &speckle<1, 0>},
    {124, "Speckle appear from left", "Speckle appear from left", 117, StyleFamily::ClipShape,
     &speckle<2, 0>},
    {125, "Speckle appear from bottom", "Speckle appear from bottom", 118, StyleFamily::ClipShape,
     &speckle<0, 1>},
    {126, "Speckle appear from top", "Speckle appear from top", 119, StyleFamily::ClipShape,
     &speckle<0, 2>},
    {127, "Random squares appear", "Dissolve", 122, StyleFamily::ClipShape, &randomSquares},
};

// If a row is added or removed without changing kTransitionStyleCount, the build fails here.
// Together with the order check below, this guarantees that kStyles[n] exists for every n in
// 0..kTransitionStyleCount-1 and describes style n.
static_assert(std::size(kStyles) == kTransitionStyleCount, "one row per transition style");

// Runs at compile time and walks the rows from index 0 up, failing at the first row whose number
// is not its own index. For example, if the rows for styles 5 and 6 were swapped,
// kStyles[5].number would be 6, and the function would return false at i = 5.
constexpr bool rowsInNumberOrder()
{
    // The bound is the style count, which the size check above ties to the table's length, so the
    // loop never reads past the last row.
    for (int i = 0; i < kTransitionStyleCount; ++i) {
        // A gap or a repeated number anywhere in the table shows up here, because a row whose
        // number differs from its index pushes every row after it off as well.
        if (kStyles[i].number != i)
            return false;
    }
    // Reached only when every row's number equals its index.
    return true;
}
// A misplaced row stops the build here, instead of drawing the wrong style at run time when
// transitionStyle() indexes by number.
static_assert(rowsInNumberOrder(), "row n describes style n");

} // namespace

// Returns a reference into the static table, so it stays valid for the whole program and may be
// kept or shared between threads without copying. The lookup costs one bounds test and one index,
// with no search.
const TransitionStyle& transitionStyle(int number)
{
    // Numbers outside the table, such as -1 or 128, fall back to row 0, Swap, which matches the
    // rule that any other style number draws style 0. The -1 that transitionStyleByName() returns
    // for an unknown name therefore ends up here as Swap, unless the caller checks for it first.
    if (number < 0 || number >= kTransitionStyleCount)
        number = 0;
    // Indexing by number is correct only because the two static_asserts above prove that row n
    // holds style n.
    return kStyles[number];
}

namespace
{

// Folds only the 26 ASCII capitals, so the result does not depend on the locale. Every other byte
// passes through unchanged, including digits, punctuation and bytes of non-ASCII text, and those
// must match exactly. For example, 'Q' is 16 past 'A', so it becomes 'a' + 16, which is 'q'.
char lowerAscii(char c)
{
    // The range test does not depend on whether char is signed, because 'A'..'Z' are small
    // positive values and any byte outside them is returned as it came.
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Compares two names byte by byte, ignoring ASCII case. For example, "FADE" and "fade" are equal,
// while "Fade " (with a trailing space) and "Fade" are not, because their lengths differ.
bool sameIgnoringCase(std::string_view a, std::string_view b)
{
    // Names of different lengths can never match. Returning early also means the loop below
    // indexes both views only within their shared length.
    if (a.size() != b.size())
        return false;
    // Walks the names from the first byte and stops at the first byte pair that differs once both
    // sides are folded.
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Both sides are folded, so neither the caller's name nor the table name has to be in any
        // particular case.
        if (lowerAscii(a[i]) != lowerAscii(b[i]))
            return false;
    }
    // Reached only when every byte pair matched after folding.
    return true;
}

} // namespace

// Looks a style up by its name, as written in the table's name column, not by its list name; a
// name that appears only in the list column is not found. The search is linear over all rows,
// which is cheap for a table of this size. For example, "swap" returns 0 and "FADE" returns 118.
int transitionStyleByName(std::string_view name)
{
    // Rows are visited in number order, so if two names were equal apart from case, the
    // lower-numbered style would win.
    for (const TransitionStyle& style : kStyles) {
        // Every row's name is a non-null string literal, so converting it to a string_view for the
        // comparison is well defined. The match returns the row's number field, which the order
        // check proves is also its index.
        if (sameIgnoringCase(name, style.name))
            return style.number;
    }
    // -1 is never a style number, so callers can tell "not found" apart from any real style,
    // including 0.
    return -1;
}

} // namespace gf
