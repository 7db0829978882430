/*
 * Builds a screen-sized picture filled with the background colour. Only in picture mode (2), with
 * a picture given, it stretches that picture over the screen (image mode 2) or tiles it.
 */
#include "engine/showbackground.h"

#include "engine/colourreference.h"
#include "engine/compose.h"

namespace gf
{

Picture showBackground(const ShowOptions& options, const Picture& picture, Size screen)
{
    Picture background(screen.width, screen.height,
                       pixelOfColourReference(options.backgroundColor));
    // A null background is returned without drawing into it.
    if (options.backgroundMode != 2 || picture.isNull() || background.isNull())
        return background;
    if (options.backgroundImageMode == 2)
        drawPicture(background, scaledPicture(picture, screen), Point{0, 0});
    else
        tilePicture(background, picture);
    return background;
}

} // namespace gf
