#include "platform/folders.h"

#include "glimmerfold/installdirs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace gf
{

namespace
{
Folders g_folders;
bool g_set = false;
} // namespace

QString toolDataPath(const QString& name)
{
    const QString beside = folders().program + name;
    if (QFileInfo::exists(beside))
        return beside;
    const QString installed =
        QDir::cleanPath(folders().program + QLatin1String(kDataFromProgram) + QLatin1Char('/') +
                        QLatin1String(kToolDataFolder) + QLatin1Char('/') + name);
    return QFileInfo::exists(installed) ? installed : beside;
}

QString withSlash(const QString& dir)
{
    if (dir.isEmpty() || dir.endsWith(QLatin1Char('/')))
        return dir;
    return dir + QLatin1Char('/');
}

namespace
{

// Makes dir a private folder of this user, or says it cannot be one. A folder somebody else
// made, or a link put in its place, is never used: in a shared temporary folder either could be
// a trap.
bool makePrivate(const QString& dir)
{
    const QByteArray path = QFile::encodeName(dir);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st;
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    if ((st.st_mode & 077) != 0 && ::chmod(path.constData(), 0700) != 0)
        return false;
    return ::access(path.constData(), R_OK | W_OK | X_OK) == 0;
}

} // namespace

QString privateFolder(const QString& runtime, const QString& temp, const QString& cache)
{
    const QString candidates[] = {
        runtime.isEmpty() ? QString() : withSlash(runtime) + QStringLiteral("glimmerfold"),
        temp.isEmpty() ? QString()
                       : withSlash(temp) + QStringLiteral("glimmerfold-%1").arg(::geteuid()),
        cache.isEmpty() ? QString() : withSlash(cache) + QStringLiteral("glimmerfold"),
    };
    for (const QString& dir : candidates) {
        if (dir.isEmpty())
            continue;
        // The parent may not exist yet (a fresh cache folder).
        QDir().mkpath(QFileInfo(dir).absolutePath());
        if (makePrivate(dir))
            return withSlash(dir);
    }
    return QString();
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
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    f.working = privateFolder(
        runtime, f.temp, QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation));
    // The single-instance lock and socket need a folder of this user's alone. Without a runtime
    // folder that is the private working folder, never the shared temporary folder: there
    // another user's tool holds a lock and a socket of the same names (or someone placed them),
    // and a start would wait for that tool or hand its project to it.
    f.runtime = withSlash(runtime.isEmpty() ? f.working : runtime);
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
    g_folders.working = withSlash(f.working);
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
