#include "app/startupstate.h"

#include "platform/desktopentry.h"
#include "platform/error.h"
#include "platform/folders.h"
#include "platform/shell.h"
#include "platform/wholefile.h"
#include "project/inistore.h"
#include "project/projectkeys.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace gf
{

using namespace gf::ini;

QString runsIniPath()
{
    return stateFolder() + QStringLiteral("Runs.ini");
}

bool countStart()
{
    IniStore runs(runsIniPath());
    const int times = runs.readInteger(section::RunTime, key::Times, 0);
    try {
        runs.writeInteger(section::RunTime, key::Times, times == 0 ? 1 : times + 1);
    } catch (const Error&) {
        // The count is a convenience: a folder we cannot write must not stop the start.
    }
    return times == 0;
}

bool showTipAtStart()
{
    return IniStore(runsIniPath()).readBool(section::Tip, key::ShowAtStart, true);
}

namespace
{

// Writes a registration file, creating its folder; false instead of an error, so that a
// registration that cannot be written never stops the start.
bool writeText(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    try {
        writeWholeFile(path, text);
    } catch (const Error&) {
        return false;
    }
    return true;
}

} // namespace

bool registerProjectFileType(const QString& programPath)
{
    // An installed copy brought its own desktop entry and MIME package; per-user copies
    // would only shadow them.
    if (isInstalledProgram(programPath))
        return true;

    const QString base = folders().userDesktop;
    const QString mimeDir = base + QStringLiteral("mime");
    const QString appsDir = base + QStringLiteral("applications");

    const QByteArray mime =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
        "  <mime-type type=\"" +
        QByteArray(kProjectMimeType) +
        "\">\n"
        "    <comment>Glimmerfold Project</comment>\n"
        "    <glob pattern=\"*.sca\"/>\n"
        "  </mime-type>\n"
        "</mime-info>\n";
    const QByteArray desktop = "[Desktop Entry]\n"
                               "Type=Application\n"
                               "Name=Glimmerfold\n"
                               "Comment=Glimmerfold Project\n"
                               "Exec=" +
                               desktopExecArgument(programPath).toUtf8() +
                               " %f\n"
                               "MimeType=" +
                               QByteArray(kProjectMimeType) +
                               ";\n"
                               "Terminal=false\n"
                               "Categories=Graphics;\n";

    bool ok = writeText(mimeDir + QStringLiteral("/packages/glimmerfold-sca.xml"), mime);
    ok = writeText(appsDir + QStringLiteral("/glimmerfold.desktop"), desktop) && ok;

    // Tell the desktop that file associations changed.
    const QString updateMime =
        QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
    if (!updateMime.isEmpty())
        shell().startDetached(updateMime, {mimeDir});
    const QString updateDesktop =
        QStandardPaths::findExecutable(QStringLiteral("update-desktop-database"));
    if (!updateDesktop.isEmpty())
        shell().startDetached(updateDesktop, {appsDir});
    return ok;
}

} // namespace gf
