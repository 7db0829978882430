#pragma once

#include "engine/geometry.h"
#include "engine/picture.h"
#include "engine/showsystem.h"

#include <string>

namespace gf
{

// Where a scene's picture and caption go in the new image of a transition, and how the
// transition's progress moves. Pure integer functions, the same for the tool's previews and
// every player.

// The fit of a picture of size `picture` into `client`, keeping the picture's proportions and
// centring the result. A picture is enlarged as well as reduced. An empty picture gives an
// empty box at the centre of the client box.
Box fitRect(Size picture, const Box& client);

// Where the picture is drawn in a new image of size `client`: without `stretch` at its own size,
// centred when `center` is set (offsets may be negative) or else at the top-left corner; with
// `stretch` and `stretchFine` fitted into the client area; with `stretch` alone the whole area.
Box pictureTargetRect(Size picture, Size client, bool center, bool stretch, bool stretchFine);

// The step of a transition: 0 is taken as 1 and anything above 100 as 100.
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

// Caption positions: 0 top left, 1 top centre, 2 top right, 3 bottom left, 4 bottom centre,
// 5 bottom right, 6 at (customX, customY); any other value is 10 pixels from the left edge.
struct CaptionPlacement {
    int position = 0;
    int customX = 0;
    int customY = 0;
};

// Captions are sized as on a screen of this many lines, and scaled with the frame's height.
inline constexpr int kCaptionLines = 1080;
// The scale of a caption on a frame of `frame`: its height over kCaptionLines.
double captionScale(Size frame);

// The top-left corner of a caption `textWidth` pixels wide, drawn in a font of `pointSize`
// points at `scale`, on a picture of size `picture`: 8 pixels in from the side it keeps to, 8
// from the top, or pointSize + 16 up from the bottom, each distance scaled.
Point captionOrigin(const CaptionPlacement& placement, Size picture, int textWidth, int pointSize,
                    double scale = 1.0);

// A one-line caption: text, font and colour, place, and whether a black shadow is drawn one
// pixel right of and below the text (as many pixels as the font's scale, rounded, at least
// one).
struct Caption {
    std::string text;
    CaptionFont font;
    Pixel colour = rgb(0, 0, 0);
    bool shadow = false;
    // A black outline around the letters, as wide as the shadow's offset.
    bool outline = false;
    // A band behind the text that darkens the picture under it to kBandShade / 255.
    bool band = false;
    CaptionPlacement placement;
};

// How much of the picture shows through a caption's band, of 255.
inline constexpr int kBandShade = 110;

// Draws the caption onto the picture through the player's glyphs: first the band behind the
// text cell (if asked for: from a quarter of the em before the text to a quarter after, from
// the cell's top to 1.25 em below it, each scaled), then the shadow (if asked for) in black one
// pixel right and below, then the outline (if asked for) in black around the letters, then the
// text in its colour. An empty text draws nothing.
void drawCaption(Picture& target, const Caption& caption, GlyphSource& glyphs);

} // namespace gf
