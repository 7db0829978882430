#include "project/workingfiles.h"

#include "engine/embeddedfonts.h"

#include "platform/error.h"
#include "platform/folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace gf
{

QString workingProjectFileName()
{
    return QStringLiteral("globalscreensaverini.ini");
}

QString workingFolder()
{
    const QString dir = folders().working;
    if (dir.isEmpty()) {
        // The runtime folder is named only when the desktop gave one.
        const QString runtime = folders().runtime;
        throw Error(QStringLiteral("No private working folder could be made (tried %1%2 and the "
                                   "cache folder)")
                        .arg(runtime.isEmpty() ? QString() : runtime + QStringLiteral(", "),
                             folders().temp));
    }
    return dir;
}

QString workingProjectFile()
{
    return workingFolder() + workingProjectFileName();
}

QString setupIniFile()
{
    return workingFolder() + QStringLiteral("setupscreensaverIni.ini");
}

QString previewScreenSaverFile()
{
    return workingFolder() + QStringLiteral("previewscreensaver.scr");
}

QString previewProjectFile()
{
    return workingFolder() + QString::fromLatin1(kPreviewProjectFileName);
}

QString chooseReadmeTextFile()
{
    QString dir = stateFolder();
    for (int n = 1;; ++n) {
        QString path = dir + QString::number(n) + QStringLiteral(".txt");
        if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
            continue;
        // Created only if it is still free: another tool may take the same number meanwhile.
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return path;
        if (QFileInfo::exists(path))
            continue;
        // The folder cannot be written after all (a read-only mount): the per-user data
        // folder, from its first number.
        const QString userData = folders().userData;
        if (!userData.isEmpty() && QDir::cleanPath(dir) != QDir::cleanPath(userData) &&
            QDir().mkpath(userData)) {
            dir = userData;
            n = 0;
            continue;
        }
        // Nowhere to write: the name is still this project's, and the customisation dialog
        // reports the cause when it writes the text.
        return path;
    }
}

bool isReadmeTextFile(const QString& path)
{
    static const QRegularExpression name(QStringLiteral("^[1-9][0-9]{0,8}\\.txt$"));
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    if (!info.isAbsolute() || !name.match(info.fileName()).hasMatch())
        return false;
    const QString folder = QDir::cleanPath(info.absolutePath());
    for (const QString& allowed : {folders().program, folders().userData}) {
        if (!allowed.isEmpty() && QDir::cleanPath(allowed) == folder)
            return true;
    }
    return false;
}

QString acceptedReadmeTextFile(const QString& stored)
{
    return isReadmeTextFile(stored) ? stored : QString();
}

} // namespace gf
