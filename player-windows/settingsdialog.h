#pragma once

#include <cstdint>

namespace gf
{

class ScreenSaverReader;

// The screen saver's settings dialog: the banner (a link when the project gives one), its name,
// author, company and website, the read-me text, and Preview (the show full screen) and Close.
// `owner` is the window Windows gave with "/c:HWND" (0: none). Returns when it is closed.
void runSettingsDialog(ScreenSaverReader& project, std::uintptr_t owner);

// The little picture inside the display settings' monitor ("/p HWND"): the preview picture, or
// the first scene's picture fitted over the background colour, drawn as a child of `parent`
// until that window goes (0: a window of its own, until it is closed).
int runPreview(ScreenSaverReader& project, std::uintptr_t parent);

} // namespace gf
