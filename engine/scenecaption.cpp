#include "engine/scenecaption.h"

#include "engine/schedule.h"

#include <algorithm>

namespace gf
{

Pixel pixelOfColorRef(int ref)
{
    return rgb(ref & 255, (ref >> 8) & 255, (ref >> 16) & 255);
}

Caption sceneCaption(const EngineScene& scene, Size screen)
{
    Caption c;
    c.text = scene.caption;
    c.font.family = scene.captionFontName;
    c.font.pointSize = std::clamp(scene.captionFontSize, 1, 500);
    c.font.bold = scene.bold;
    c.font.italic = scene.italic;
    c.font.underline = scene.underline;
    c.font.strikeOut = scene.strikeOut;
    c.colour = pixelOfColorRef(scene.fontColor);
    c.shadow = scene.captionShadow;
    c.placement.position = scene.captionPosition;
    c.placement.customX = captionPixels(scene.captionX, screen.width);
    c.placement.customY = captionPixels(scene.captionY, screen.height);
    return c;
}

} // namespace gf
