/*
 * Turns a scene's stored caption settings into a Caption for drawCaption. It copies the text,
 * style flags and placement, and scales the font to the given screen through captionScale.
 */
#include "engine/scenecaption.h"

#include "engine/schedule.h"

#include <algorithm>

namespace gf
{

Caption sceneCaption(const EngineScene& scene, Size screen)
{
    Caption c;
    c.text = scene.caption;
    c.font.family = scene.captionFontName;
    // Clamping keeps a zero, negative or very large stored size within 1 to 500 points.
    c.font.pointSize = std::clamp(scene.captionFontSize, 1, 500);
    c.font.bold = scene.bold;
    c.font.italic = scene.italic;
    c.font.underline = scene.underline;
    c.font.strikeOut = scene.strikeOut;
    c.font.scale = captionScale(screen);
    c.colour = pixelOfColourReference(scene.fontColor);
    c.shadow = scene.captionShadow;
    c.outline = scene.captionOutline;
    c.band = scene.captionBand;
    c.placement.position = scene.captionPosition;
    c.placement.customX = captionPixels(scene.captionX, screen.width);
    c.placement.customY = captionPixels(scene.captionY, screen.height);
    return c;
}

} // namespace gf
