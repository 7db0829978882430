#pragma once

#include "platform/cli.h"

namespace gf
{

// glimmerfold --build PROJECT.sca --output OUT.scr|OUT.exe [--title TEXT] [--message TEXT]
// Builds without a window, on a private copy of the project, showing progress on the
// terminal.
int runBuild(CliContext& cli);

} // namespace gf
