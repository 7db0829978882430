#include "project/workingfiles.h"

#include "platform/error.h"
#include "platform/folders.h"

#include <QFileInfo>

namespace gf
{

QString workingProjectFileName()
{
    return QStringLiteral("globalscreensaverini.ini");
}

QString workingFolder()
{
    const QString dir = folders().working;
    if (dir.isEmpty())
        throw Error(QStringLiteral("No private working folder could be made (tried %1, %2 and the "
                                   "cache folder)")
                        .arg(folders().runtime, folders().temp));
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

QString chooseReadmeTextFile()
{
    const QString dir = stateFolder();
    for (int n = 1;; ++n) {
        QString path = dir + QString::number(n) + QStringLiteral(".txt");
        if (!QFileInfo::exists(path))
            return path;
    }
}

} // namespace gf
