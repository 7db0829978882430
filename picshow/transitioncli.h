#pragma once

#include "platform/cli.h"

namespace gf
{

// glimmerfold --render-transition STYLE --progress P --size WxH --from A.bmp --to B.bmp
//             --out FRAME.png [--step S] [--seed N]
// One frame of a transition, written as PNG or BMP (by the extension). STYLE is a number from
// 0 to 127 or a style name.
int runRenderTransition(CliContext& cli);

// glimmerfold --transition-sheet --progress P --out SHEET.png [--step S] [--seed N]
// A labelled contact sheet of all 128 styles at one progress, from two built-in pictures.
int runTransitionSheet(CliContext& cli);

} // namespace gf
