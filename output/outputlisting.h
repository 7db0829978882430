#pragma once

#include "platform/cli.h"

namespace gf
{

// glimmerfold --list FILE: what a built screen saver (.scr) or self-installing executable
// (.exe) carries, for Linux or for Windows alike: the system its program is for, every embedded
// file with its offset and size, the project INI, and for an installer its setup INI and the
// screen saver inside.
int runList(CliContext& cli);

// glimmerfold --extract FILE DIR: writes the project INI and every embedded file of a screen
// saver (or of the screen saver inside an installer, with the setup INI) into DIR.
int runExtract(CliContext& cli);

} // namespace gf
