/*
 * Prepares a caption once so it can be put over any picture later: of() draws it over black and
 * over white and keeps only the rectangle it touches, and drawOver() blends those two layers with
 * each pixel below.
 */
#include "engine/captionlayers.h"

#include "engine/scenelayout.h"

#include <algorithm>

namespace gf
{

CaptionLayers CaptionLayers::of(const Caption& caption, Size screen, GlyphSource& glyphs)
{
    // A pixel belongs to the caption when either drawing differs from its background in colour;
    // the mask ignores the top byte.
    const Pixel black = rgb(0, 0, 0);
    const Pixel white = rgb(255, 255, 255);
    Picture dark(screen.width, screen.height, black);
    Picture light(screen.width, screen.height, white);
    drawCaption(dark, caption, glyphs);
    drawCaption(light, caption, glyphs);
    // The box starts empty and grows to each caption pixel; its bottom is set directly because
    // rows are scanned downward.
    Box box{screen.width, screen.height, 0, 0};
    for (int y = 0; y < screen.height; ++y) {
        const Pixel* d = dark.row(y);
        const Pixel* l = light.row(y);
        for (int x = 0; x < screen.width; ++x) {
            if (((d[x] ^ black) | (l[x] ^ white)) & 0xffffffu) {
                box.l = std::min(box.l, x);
                box.r = std::max(box.r, x + 1);
                box.t = std::min(box.t, y);
                box.b = y + 1;
            }
        }
    }
    CaptionLayers layers;
    // A caption that changes no pixel gives an empty box and no layers.
    if (box.isEmpty())
        return layers;
    layers.box = box;
    layers.dark = Picture(box.width(), box.height());
    layers.light = Picture(box.width(), box.height());
    for (int y = box.t; y < box.b; ++y) {
        std::copy_n(dark.row(y) + box.l, box.width(), layers.dark.row(y - box.t));
        std::copy_n(light.row(y) + box.l, box.width(), layers.light.row(y - box.t));
    }
    return layers;
}

void CaptionLayers::drawOver(Picture& image) const
{
    // Only the part of the box inside the image is drawn; layer rows are entered at that part's
    // offset from the box's corner.
    const Box b = box.clipped(image.width(), image.height());
    for (int y = b.t; y < b.b; ++y) {
        Pixel* out = image.row(y) + b.l;
        const Pixel* d = dark.row(y - box.t) + (b.l - box.l);
        const Pixel* l = light.row(y - box.t) + (b.l - box.l);
        for (int x = 0; x < b.width(); ++x) {
            const Pixel under = out[x];
            Pixel mixed = under & 0xff000000u;
            for (int shift = 0; shift < 24; shift += 8) {
                const int dv = int((d[x] >> shift) & 255);
                const int lv = int((l[x] >> shift) & 255);
                const int u = int((under >> shift) & 255);
                // Over black a channel is d, over white l, so d + u·(l − d)/255 is the caption
                // over background u. Example: d = 0, l = 128, u = 200 gives 25727 / 255 = 100;
                // with no caption, d = 0 and l = 255 give u back.
                const int v = std::clamp(dv + (u * (lv - dv) + 127) / 255, 0, 255);
                mixed |= Pixel(v) << shift;
            }
            out[x] = mixed;
        }
    }
}

} // namespace gf
