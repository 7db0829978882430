#pragma once

#include "platform/cli.h"

namespace gf
{

// glimmerfold --export-ini PROJECT.sca OUT.ini
int runExportIni(CliContext& cli);
// glimmerfold --import-ini IN.ini PROJECT.sca
int runImportIni(CliContext& cli);

} // namespace gf
