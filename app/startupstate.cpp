#include "app/startupstate.h"

#include "platform/desktopentry.h"
#include "platform/error.h"
#include "platform/folders.h"
#include "platform/shell.h"
#include "platform/wholefile.h"
#include "project/inistore.h"
#include "project/projectkeys.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QStandardPaths>

// The resource of a static library is loaded by name, from outside any namespace.
static void initIconResources()
{
    Q_INIT_RESOURCE(icons);
}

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

QStringList iconThemeFiles()
{
    QStringList files;
    const QString app = QString::fromLatin1(kAppIconName);
    const QString project = QString::fromLatin1(kProjectIconName);
    for (int size : kIconSizes) {
        const QString folder = QStringLiteral("%1x%1/").arg(size);
        files << folder + QStringLiteral("apps/") + app + QStringLiteral(".png")
              << folder + QStringLiteral("mimetypes/") + project + QStringLiteral(".png");
    }
    files << QStringLiteral("scalable/apps/") + app + QStringLiteral(".svg")
          << QStringLiteral("scalable/mimetypes/") + project + QStringLiteral(".svg");
    return files;
}

QIcon applicationIcon()
{
    initIconResources();
    QIcon icon;
    for (int size : kIconSizes)
        icon.addFile(QStringLiteral(":/icons/%1x%1/apps/%2.png").arg(size).arg(kAppIconName));
    return icon;
}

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
        "    <icon name=\"" +
        QByteArray(kProjectIconName) +
        "\"/>\n"
        "    <glob pattern=\"*.sca\"/>\n"
        "  </mime-type>\n"
        "</mime-info>\n";
    const QByteArray desktop = "[Desktop Entry]\n"
                               "Type=Application\n"
                               "Name=Glimmerfold\n"
                               "Comment=Glimmerfold Project\n"
                               "Icon=" +
                               QByteArray(kAppIconName) +
                               "\n"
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
    // The icons both name, in the user's hicolor theme.
    initIconResources();
    for (const QString& icon : iconThemeFiles()) {
        QFile resource(QStringLiteral(":/icons/") + icon);
        ok = resource.open(QIODevice::ReadOnly) &&
             writeText(base + QStringLiteral("icons/hicolor/") + icon, resource.readAll()) && ok;
    }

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
