#pragma once

#include "engine/colourreference.h"
#include "engine/geometry.h"
#include "engine/picture.h"
#include "engine/scenelayout.h"
#include "engine/sceneschema.h"

namespace gf
{

// The caption a scene's settings describe, placed on a screen of `screen`: its text, font,
// colour, shadow and place, its size as on a 1080-line screen scaled to the screen's height.
// Whether it shows at all is the scene's ShowCaption.
Caption sceneCaption(const EngineScene& scene, Size screen);

} // namespace gf
