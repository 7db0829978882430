/*
 * Maps a build target to and from its word under [Build] Target in the project store, and picks
 * the player and setup stub files for it. The Windows stubs come from the tool's data path, and
 * the Linux ones from the no-argument overloads.
 */
#include "output/buildtarget.h"

#include "output/stubfile.h"
#include "platform/folders.h"
#include "project/inistore.h"

namespace gf
{

namespace
{
const QString kSection = QStringLiteral("Build");
const QString kKey = QStringLiteral("Target");
} // namespace

QString buildTargetText(BuildTarget target)
{
    return target == BuildTarget::Windows ? QStringLiteral("windows") : QStringLiteral("linux");
}

std::optional<BuildTarget> buildTargetFromText(const QString& text)
{
    // The word is trimmed and lowercased first, so " Windows " and "LINUX" are both recognised.
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("windows"))
        return BuildTarget::Windows;
    if (t == QLatin1String("linux"))
        return BuildTarget::Linux;
    return std::nullopt;
}

BuildTarget readBuildTarget(const IniStore& store)
{
    // A word that is not recognised falls back to Linux, just as a missing key does, so "mac"
    // reads as Linux.
    return buildTargetFromText(store.readString(kSection, kKey)).value_or(BuildTarget::Linux);
}

void writeBuildTarget(IniStore& store, BuildTarget target)
{
    store.writeString(kSection, kKey, buildTargetText(target));
}

QString playerStubFile(BuildTarget target)
{
    return target == BuildTarget::Windows ? toolDataPath(QStringLiteral("SSW.dat"))
                                          : playerStubFile();
}

QString setupStubFile(BuildTarget target)
{
    return target == BuildTarget::Windows ? toolDataPath(QStringLiteral("STW.dat"))
                                          : setupStubFile();
}

} // namespace gf
