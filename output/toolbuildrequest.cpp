/*
 * Fills a BuildRequest from the caller's choices for the output and from fixed working paths: the
 * working project, the setup INI file, the target's stub files and the working folder.
 */
#include "output/toolbuildrequest.h"

#include "output/stubfile.h"
#include "project/workingfiles.h"

namespace gf
{

BuildRequest toolBuildRequest(const QString& readmeTextFile, const QString& outputPath,
                              OutputType type, const QString& installTitle,
                              const QStringList& messageLines, BuildTarget target)
{
    BuildRequest r;
    r.outputPath = outputPath;
    r.type = type;
    r.installTitle = installTitle;
    r.messageLines = messageLines;
    r.workingProjectFile = workingProjectFile();
    r.projectCopyFile = setupIniFile();
    r.readmeTextFile = readmeTextFile;
    // Both stub files come from the same target, which defaults to Linux when the caller names
    // none.
    r.playerStubFile = playerStubFile(target);
    r.setupStubFile = setupStubFile(target);
    r.tempFolder = workingFolder();
    return r;
}

} // namespace gf
