#pragma once

#include <vector>

namespace gf
{

// A rectangle of pixels: left and top inclusive, right and bottom exclusive.
struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    bool operator==(const PixelRect& o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    bool operator!=(const PixelRect& o) const { return !(*this == o); }
};

// The layout of a scene's 120 x 120 thumbnail: a black 4:3 picture box sunk into the list's
// background by two bevels, the picture stretched into the box keeping its proportions.
namespace thumbnail
{
constexpr int kSize = 120;
constexpr PixelRect kPictureBox{10, 18, 110, 93}; // 100 x 75, filled black
constexpr int kShadowGrey = 128;                  // the bevels' dark lines (white the others)
} // namespace thumbnail

// Where a picture of the given full size is stretched to. A picture taller than 4:3
// (3 * width < 4 * height) spans rows 19 to 91 and is centred across; any other spans columns
// 11 to 108 and is centred down from row 19. All divisions round toward zero.
PixelRect thumbnailPictureRect(int pictureWidth, int pictureHeight);

// One stroke of a bevel: the pixels a pen of width 1 covers, in the dark or the light tone.
struct BevelStroke {
    enum Tone { Shadow, Light } tone;
    PixelRect pixels;
};

// The eight strokes of the inner and the outer bevel, in drawing order. Each bevel is a
// line from its top right corner to the top left and the bottom left in grey, then on to the
// bottom right and back to the top right in white; every line covers its first point and not
// its last, so each corner pixel is covered once.
std::vector<BevelStroke> thumbnailBevelStrokes();

} // namespace gf
