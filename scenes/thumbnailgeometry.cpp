/*
 * Computes the fixed pixel layout of a scene thumbnail: where a picture is stretched inside the
 * picture box, and the strokes of the two bevels around that box. linePixels turns one
 * axis-aligned segment into a half-open PixelRect, addBevel appends four such strokes for one
 * rectangle, and thumbnailBevelStrokes calls it for the inner rectangle and then the outer one.
 */
#include "scenes/thumbnailgeometry.h"

namespace gf
{

namespace
{

struct Point {
    int x, y;
};

// The pixels of a horizontal or vertical line from a (covered) to b (not covered).
PixelRect linePixels(Point a, Point b)
{
    // This is the horizontal case, and a vertical segment falls through to the code below. Going
    // left from a=(110,18) to b=(10,18) gives {11,18,111,19}, which is columns 11 to 110, so a is
    // covered and b is not.
    if (a.y == b.y) {
        const int left = b.x < a.x ? b.x + 1 : a.x;
        const int right = b.x < a.x ? a.x + 1 : b.x;
        return {left, a.y, right, a.y + 1};
    }
    const int top = b.y < a.y ? b.y + 1 : a.y;
    const int bottom = b.y < a.y ? a.y + 1 : b.y;
    return {a.x, top, a.x + 1, bottom};
}

// A bevel around the rectangle with the given corners (all inclusive).
void addBevel(std::vector<BevelStroke>& strokes, int left, int top, int right, int bottom)
{
    const Point topRight{right, top}, topLeft{left, top}, bottomLeft{left, bottom},
        bottomRight{right, bottom};
    strokes.push_back({BevelStroke::Shadow, linePixels(topRight, topLeft)});
    strokes.push_back({BevelStroke::Shadow, linePixels(topLeft, bottomLeft)});
    strokes.push_back({BevelStroke::Light, linePixels(bottomLeft, bottomRight)});
    strokes.push_back({BevelStroke::Light, linePixels(bottomRight, topRight)});
}

} // namespace

PixelRect thumbnailPictureRect(int pictureWidth, int pictureHeight)
{
    if (pictureWidth <= 0 || pictureHeight <= 0)
        return {};
    // Widened so that the products below cannot overflow int.
    const long long w = pictureWidth, h = pictureHeight;
    const PixelRect& box = thumbnail::kPictureBox;
    if (3 * w < 4 * h) { // taller than 4:3
        // For example, 300 x 400 gives 900 < 1600, so scaledWidth = 300*75/400 = 56 and left = 32,
        // and the result is {32,19,88,92}.
        const int scaledWidth = static_cast<int>(w * box.height() / h);
        const int left = (thumbnail::kSize - scaledWidth) / 2;
        return {left, box.top + 1, left + scaledWidth, box.bottom - 1};
    }
    const int scaledHeight = static_cast<int>(h * box.width() / w);
    const int top = box.top + 1 + (box.height() - scaledHeight) / 2;
    return {box.left + 1, top, box.right - 1, top + scaledHeight};
}

std::vector<BevelStroke> thumbnailBevelStrokes()
{
    const PixelRect& box = thumbnail::kPictureBox;
    std::vector<BevelStroke> strokes;
    addBevel(strokes, box.left, box.top, box.right, box.bottom);
    addBevel(strokes, box.left - 1, box.top - 1, box.right + 1, box.bottom + 1);
    return strokes;
}

} // namespace gf
