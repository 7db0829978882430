#pragma once

#include "engine/picture.h"

namespace gf
{

// Colours are stored in a project as colour references: the decimal value of 0x00BBGGRR, red in
// the lowest byte. The highest byte is not part of the colour.
constexpr Pixel pixelOfColourReference(int reference)
{
    return rgb(reference & 255, (reference >> 8) & 255, (reference >> 16) & 255);
}

constexpr int colourReferenceOf(int red, int green, int blue)
{
    return (red & 255) | ((green & 255) << 8) | ((blue & 255) << 16);
}

} // namespace gf
