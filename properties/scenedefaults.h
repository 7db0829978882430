#pragma once

namespace gf
{

class IniStore;

// The project's scene defaults ([PicturesDefault]) and copying one scene's settings to others.
// Each copies the twenty settings of a scene (all its keys but the picture), in key-set
// order, each read with its own type; a missing key reads as the value a defaults table gives
// (display size 3, 3 seconds, caption shown with shadow, Arial 12 white, position 0 at 10 %,
// random transition, step 4, no motion at 15 %).

// Scene n's settings become the project's scene defaults.
void saveSceneAsDefault(IniStore& store, int n);
// The project's scene defaults become scene n's settings.
void applyDefaultToScene(IniStore& store, int n);
// Scene n's settings are copied to every other scene of the `count`.
void applySceneToAll(IniStore& store, int n, int count);

} // namespace gf
