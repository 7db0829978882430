#pragma once

#include <QImage>

namespace gf
{

// The small bitmaps drawn on the scene cards, built into the program.
struct CardBitmaps {
    QImage pointer;    // "pointerbmp", 6 x 9: the marker between neighbouring cards
    QImage clock;      // "clockbmp", 16 x 16: before the duration
    QImage camera;     // "typebmp", 16 x 16: the picture marker
    QImage transition; // "transitionbmp", 16 x 16: the transition mark
};

// Loads a card bitmap by its resource name; a null image for an unknown name.
QImage loadCardBitmap(const char* name);
CardBitmaps loadCardBitmaps();

} // namespace gf
