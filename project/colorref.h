#pragma once

#include "engine/colourreference.h"

#include <QColor>

namespace gf
{

// Colours are stored as colour references (engine/colourreference.h): 0x00BBGGRR, red in the
// lowest byte. These are their Qt forms for the tool's dialogs.
inline QColor colorFromColorRef(int value)
{
    const Pixel p = pixelOfColourReference(value);
    return QColor(redOf(p), greenOf(p), blueOf(p));
}

inline int colorRefFromColor(const QColor& color)
{
    return colourReferenceOf(color.red(), color.green(), color.blue());
}

} // namespace gf
