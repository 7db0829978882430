#include "output/toolbuildrequest.h"

#include "app/globalval.h"
#include "output/stubfile.h"
#include "platform/folders.h"

namespace gf
{

BuildRequest toolBuildRequest(const QString& outputPath, OutputType type,
                              const QString& installTitle, const QStringList& messageLines)
{
    BuildRequest r;
    r.outputPath = outputPath;
    r.type = type;
    r.installTitle = installTitle;
    r.messageLines = messageLines;
    r.workingProjectFile = workingProjectFile();
    r.projectCopyFile = setupIniFile();
    r.readmeTextFile = globals().readmeTextFile;
    r.playerStubFile = playerStubFile();
    r.setupStubFile = setupStubFile();
    r.tempFolder = folders().temp;
    return r;
}

} // namespace gf
