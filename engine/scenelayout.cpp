/*
 * Does the integer placement for a transition's new image. It sizes and positions the picture,
 * steps progress between 0 and 100, and places and paints the caption: band, shadow, outline, then
 * text.
 */
#include "engine/scenelayout.h"

#include "engine/framegeometry.h"

#include <algorithm>
#include <cmath>

namespace gf
{

Box fitRect(Size picture, const Box& client)
{
    const int pw = picture.width;
    const int ph = picture.height;
    const int cw = client.width();
    const int ch = client.height();
    // An empty picture would divide by zero below.
    if (pw <= 0 || ph <= 0)
        return Box::fromSize(client.l + cw / 2, client.t + ch / 2, 0, 0);
    int width;
    int height;
    // If the client is taller in proportion than the picture, the width fills the client. For
    // example, 400x300 into 800x800 gives 800 wide, about 600 high, and an offset of 100 down.
    if (static_cast<double>(ch) / ph > static_cast<double>(cw) / pw) {
        width = cw;
        height = muldiv(ph, cw, pw);
    } else {
        height = ch;
        width = muldiv(pw, ch, ph);
    }
    // Integer halving puts an odd leftover pixel on the right or bottom.
    return Box::fromSize(client.l + (cw - width) / 2, client.t + (ch - height) / 2, width, height);
}

Box pictureTargetRect(Size picture, Size client, bool center, bool stretch, bool stretchFine)
{
    Box placed = Box::fromSize(0, 0, picture.width, picture.height);
    if (center)
        placed = Box::fromSize((client.width - picture.width) / 2,
                               (client.height - picture.height) / 2, picture.width, picture.height);
    const Box clientBox = Box::fromSize(0, 0, client.width, client.height);
    if (!stretch)
        return placed;
    // The placed box has the picture's own size, so this is the picture fitted into the whole
    // client.
    if (stretchFine)
        return fitRect(Size{placed.width(), placed.height()}, clientBox);
    return clientBox;
}

int boundedStep(int step)
{
    // Negative steps are also taken as 1, so progress always moves.
    if (step <= 0)
        return 1;
    return step > 100 ? 100 : step;
}

int nextProgress(int progress, int step, bool reverse)
{
    if (reverse)
        return progress - step < 0 ? 0 : progress - step;
    return progress + step > 100 ? 100 : progress + step;
}

double emPixels(const CaptionFont& font)
{
    // Converts points to pixels at 96 per inch: 12 points at scale 1 is 16 pixels, and at scale 2
    // it is 32.
    return double(std::max(font.pointSize, 1)) * 96.0 / 72.0 * font.scale;
}

double captionScale(Size frame)
{
    // A frame of 2160 lines gives 2.0; a height of zero or less gives 1.
    return frame.height > 0 ? double(frame.height) / double(kCaptionLines) : 1.0;
}

Point captionOrigin(const CaptionPlacement& placement, Size picture, int textWidth, int pointSize,
                    double scale)
{
    // Custom coordinates are used as given, without scaling.
    if (placement.position == 6)
        return Point{placement.customX, placement.customY};
    const auto scaled = [scale](int pixels) { return int(std::lround(pixels * scale)); };
    int x;
    switch (placement.position) {
    case 0:
    case 3:
        x = scaled(8);
        break;
    case 1:
    case 4:
        x = (picture.width - textWidth) / 2;
        break;
    case 2:
    case 5:
        x = picture.width - textWidth - scaled(8);
        break;
    default:
        x = scaled(10);
        break;
    }
    // Positions 0 to 2 and values with a quotient of 0 (including 6 and small negatives) go to the
    // top. For 12 points at scale 2 on a 2160-line picture, y is 2160 - 56 = 2104.
    const int y = placement.position / 3 == 0 ? scaled(8) : picture.height - scaled(pointSize + 16);
    return Point{x, y};
}

void drawCaption(Picture& target, const Caption& caption, GlyphSource& glyphs)
{
    if (caption.text.empty() || target.isNull())
        return;
    const TextExtent extent = glyphs.measure(caption.text, caption.font);
    const Point origin = captionOrigin(caption.placement, Size{target.width(), target.height()},
                                       extent.width, caption.font.pointSize, caption.font.scale);
    // The offset is the font scale rounded, so scale 2 gives 2 pixels.
    const int off = std::max(1, int(std::lround(caption.font.scale)));
    if (caption.band) {
        const double em = emPixels(caption.font);
        const int pad = int(std::lround(em / 4));
        // Clipping keeps the band's loops inside the picture when the text sits near an edge.
        const Box band = Box{origin.x - pad, origin.y, origin.x + extent.width + pad,
                             origin.y + int(std::lround(em * 1.25))}
                             .clipped(target.width(), target.height());
        for (int y = band.t; y < band.b; ++y) {
            Pixel* row = target.row(y);
            for (int x = band.l; x < band.r; ++x) {
                const Pixel p = row[x];
                // The alpha byte is kept and each colour channel is scaled by 110/255, so 255
                // becomes 110.
                row[x] = (p & 0xff000000u) | (Pixel(redOf(p) * kBandShade / 255) << 16) |
                         (Pixel(greenOf(p) * kBandShade / 255) << 8) |
                         Pixel(blueOf(p) * kBandShade / 255);
            }
        }
    }
    if (caption.shadow)
        glyphs.draw(target, Point{origin.x + off, origin.y + off}, caption.text, caption.font,
                    rgb(0, 0, 0));
    if (caption.outline) {
        // Draws copies at the eight neighbours `off` pixels away; the centre is skipped.
        for (int dy = -off; dy <= off; dy += off)
            for (int dx = -off; dx <= off; dx += off)
                if (dx != 0 || dy != 0)
                    glyphs.draw(target, Point{origin.x + dx, origin.y + dy}, caption.text,
                                caption.font, rgb(0, 0, 0));
    }
    // The text is drawn last so it sits over the shadow and outline.
    glyphs.draw(target, origin, caption.text, caption.font, caption.colour);
}

} // namespace gf
