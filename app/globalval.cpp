/*
 * Keeps the process-wide values in one function-local static. Temporary file paths are formed by
 * appending fixed names to the temp folder from folders().
 */
#include "app/globalval.h"

#include "platform/folders.h"

#include <QFileInfo>

namespace gf
{

GlobalValues& globals()
{
    static GlobalValues values;
    return values;
}

QString workingProjectFile()
{
    return folders().temp + QStringLiteral("globalscreensaverini.ini");
}

QString setupIniFile()
{
    return folders().temp + QStringLiteral("setupscreensaverIni.ini");
}

QString previewScreenSaverFile()
{
    return folders().temp + QStringLiteral("previewscreensaver.scr");
}

void setModified(bool modified)
{
    globals().modified = modified;
}

QString chooseReadmeTextFile()
{
    const QString dir = stateFolder();
    // Tries 1.txt, 2.txt, and so on, and returns the first path not on disk. The loop has no upper
    // bound.
    for (int n = 1;; ++n) {
        QString path = dir + QString::number(n) + QStringLiteral(".txt");
        if (!QFileInfo::exists(path))
            return path;
    }
}

} // namespace gf
