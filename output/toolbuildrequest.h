#pragma once

#include "output/buildroutine.h"

namespace gf
{

// A build of the tool's working project: the working project file, the setup INI file, the
// project's read-me text file and the stub files beside the program.
BuildRequest toolBuildRequest(const QString& outputPath, OutputType type,
                              const QString& installTitle, const QStringList& messageLines);

} // namespace gf
