#pragma once

#include "output/buildroutine.h"
#include "output/buildtarget.h"

namespace gf
{

// A build of the tool's working project: the working project file, the setup INI file and the
// self-installer's intermediate file in the private working folder, the project's readme text
// file and the stub files of the target system beside the program.
BuildRequest toolBuildRequest(const QString& readmeTextFile, const QString& outputPath,
                              OutputType type, const QString& installTitle,
                              const QStringList& messageLines,
                              BuildTarget target = BuildTarget::Linux);

} // namespace gf
