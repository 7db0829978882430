#include "platform/folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace gf
{

namespace
{
Folders g_folders;
bool g_set = false;
} // namespace

QString withSlash(const QString& dir)
{
    if (dir.isEmpty() || dir.endsWith(QLatin1Char('/')))
        return dir;
    return dir + QLatin1Char('/');
}

Folders desktopFolders()
{
    Folders f;
    f.temp = withSlash(QDir::tempPath());
    f.program = withSlash(QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                       : QDir::currentPath());
    QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    f.userData = withSlash(data + QStringLiteral("/Glimmerfold"));
    f.userDesktop = withSlash(data);
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        runtime = f.temp;
    f.runtime = withSlash(runtime);
    return f;
}

const Folders& folders()
{
    if (!g_set) {
        g_folders = desktopFolders();
        g_set = true;
    }
    return g_folders;
}

void setFolders(const Folders& f)
{
    g_folders = f;
    g_folders.temp = withSlash(f.temp);
    g_folders.program = withSlash(f.program);
    g_folders.userData = withSlash(f.userData);
    g_folders.userDesktop = withSlash(f.userDesktop);
    g_folders.runtime = withSlash(f.runtime);
    g_set = true;
}

QString stateFolder()
{
    const Folders& f = folders();
    QFileInfo info(f.program);
    if (info.isDir() && info.isWritable())
        return f.program;
    QDir().mkpath(f.userData);
    return f.userData;
}

} // namespace gf
