#include "setup/setuppackage.h"

#include "platform/desktopentry.h"

#include "output/outputfile.h"
#include "platform/error.h"
#include "platform/wholefile.h"
#include "project/inistore.h"
#include "project/projectkeys.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace gf
{

using namespace gf::ini;

SetupPackage readSetupPackage(const QString& path)
{
    SetupPackage p;
    p.file = path;
    p.layout = readSelfInstaller(path);

    // The setup INI is read through the store, with the same rules as every project file.
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/glimmerfold-setup-XXXXXX"));
    if (!dir.isValid())
        throw Error(QStringLiteral("Cannot create a temporary folder in %1: %2")
                        .arg(QDir::tempPath(), dir.errorString()));
    const QString iniPath = dir.filePath(QStringLiteral("setup.ini"));
    writeWholeFile(iniPath, p.layout.iniText);
    {
        const IniStore ini(iniPath);
        if (!ini.valueExists(section::Setup, key::ScreenSaverSize))
            throw Error(QStringLiteral("%1 is not an installer made by Glimmerfold, or it is "
                                       "damaged: its setup information names no screen saver.")
                            .arg(path));
        placeScreenSaver(p.layout, path, ini.readString(section::Setup, key::ScreenSaverSize));
        p.installTitle = ini.readString(section::Setup, key::InstallTitle);
        p.installMessage = ini.readString(section::Setup, key::InstallMessage);
        p.screensaverName =
            ini.readString(section::Setup, key::ScreensaverName, DefaultScreensaverName);
    }
    IniStore::removeFile(iniPath);

    // The screen saver inside must itself be whole: its trailer and its project INI's length
    // must fit the stretch the installer gives it.
    ContainerReader scr(path, p.layout.screenSaverOffset, p.layout.screenSaverSize);
    if (!scr.hasProject())
        throw Error(
            QStringLiteral("%1 is damaged: the screen saver inside carries no project.").arg(path));
    return p;
}

InstallPlace defaultInstallPlace()
{
    InstallPlace place;
    place.folder = qEnvironmentVariable("GLIMMERFOLD_INSTALL_DIR");
    if (place.folder.isEmpty())
        place.folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                       QStringLiteral("/screensavers");
    place.desktopFolder = qEnvironmentVariable("GLIMMERFOLD_DESKTOP_DIR");
    if (place.desktopFolder.isEmpty())
        place.desktopFolder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    return place;
}

QString fileNameFor(const QString& screensaverName)
{
    QString name = screensaverName.trimmed();
    for (QChar& c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 32)
            c = QLatin1Char('_');
    }
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = QStringLiteral("Screen Saver");
    return name;
}

QByteArray desktopLauncher(const QString& name, const QString& program)
{
    QString text;
    text += QStringLiteral("[Desktop Entry]\n");
    text += QStringLiteral("Type=Application\n");
    text += QStringLiteral("Version=1.0\n");
    text += QStringLiteral("Name=") + desktopStringValue(name) + QLatin1Char('\n');
    text += QStringLiteral("Comment=Slide-show screen saver\n");
    text += QStringLiteral("Exec=") + desktopExecArgument(program) + QStringLiteral(" /s\n");
    text += QStringLiteral("Icon=preferences-desktop-screensaver\n");
    text += QStringLiteral("Terminal=false\n");
    text += QStringLiteral("Categories=Graphics;\n");
    return text.toUtf8();
}

Installed installScreenSaver(const SetupPackage& package, const InstallPlace& place)
{
    const QString base = fileNameFor(package.screensaverName);
    // Both folders first: a place that cannot be had stops the install before anything is
    // copied.
    for (const QString& folder : {place.folder, place.desktopFolder}) {
        if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir())
            throw Error(QStringLiteral("Cannot create folder %1").arg(folder));
    }
    Installed done;
    done.screenSaver = QDir(place.folder).filePath(base + QStringLiteral(".scr"));
    done.launcher = QDir(place.desktopFolder).filePath(base + QStringLiteral(".desktop"));
    const bool hadScreenSaver = QFileInfo::exists(done.screenSaver);
    const bool hadLauncher = QFileInfo::exists(done.launcher);
    ContainerReader reader(package.file, package.layout.screenSaverOffset,
                           package.layout.screenSaverSize);
    reader.copyOut(package.layout.screenSaverOffset, package.layout.screenSaverSize,
                   done.screenSaver);
    try {
        makeExecutable(done.screenSaver);
        writeWholeFile(done.launcher, desktopLauncher(package.screensaverName, done.screenSaver));
        makeExecutable(done.launcher);
    } catch (const Error& e) {
        // Half an installation is none: what this run wrote goes again, and the user reads
        // which step failed and what stays. A screen saver that was there before stays,
        // updated; a new one without its launcher would only be clutter.
        if (!hadLauncher)
            QFile::remove(done.launcher);
        QString after;
        if (hadScreenSaver)
            after = QStringLiteral("The screen saver %1 that was there before stays, updated.")
                        .arg(done.screenSaver);
        else if (QFile::remove(done.screenSaver))
            after = QStringLiteral("The copied screen saver %1 was removed again.")
                        .arg(done.screenSaver);
        else
            after = QStringLiteral("The copied screen saver %1 could not be removed; delete it "
                                   "by hand.")
                        .arg(done.screenSaver);
        throw Error(QStringLiteral("%1 was not installed: %2\n%3")
                        .arg(package.screensaverName, e.text(), after));
    }
    return done;
}

} // namespace gf
