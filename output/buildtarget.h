#pragma once

#include <QString>
#include <optional>

namespace gf
{

class IniStore;

// Which system a built screen saver runs on: its player and installer programs come from the
// stub files of that system (SS.dat and ST.dat for Linux, SSW.dat and STW.dat for Windows);
// everything appended after them is the same bytes.
enum class BuildTarget { Linux, Windows };

// "linux", "windows": the words of the command line and of the project's [Build] Target.
QString buildTargetText(BuildTarget target);
// The target a word names, without regard to case; nothing for any other word.
std::optional<BuildTarget> buildTargetFromText(const QString& text);

// The target remembered in the project ([Build] Target); Linux when the project has none, as
// projects made before there was a choice build for Linux.
BuildTarget readBuildTarget(const IniStore& store);
void writeBuildTarget(IniStore& store, BuildTarget target);

// The stub files of a target beside the tool (or in its data folder).
QString playerStubFile(BuildTarget target);
QString setupStubFile(BuildTarget target);

} // namespace gf
