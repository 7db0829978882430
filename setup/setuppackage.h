#pragma once

#include "output/containerreader.h"

#include <QString>

namespace gf
{

// What a self-installing executable carries, read from its end: the [Setup] keys and where
// the screen saver lies inside the file. The screen saver is checked to be whole before
// anything trusts it.
struct SetupPackage {
    QString file;
    SelfInstallerLayout layout;
    QString installTitle;
    QString installMessage;
    QString screensaverName;
};

// Throws gf::Error naming the file and what is wrong with it.
SetupPackage readSetupPackage(const QString& path);

// Where an installation goes.
struct InstallPlace {
    QString folder;        // the screen saver goes here
    QString desktopFolder; // the launcher goes here
};

// The per-user places: GLIMMERFOLD_INSTALL_DIR and GLIMMERFOLD_DESKTOP_DIR when set, otherwise
// the per-user data folder's "screensavers" folder and the desktop.
InstallPlace defaultInstallPlace();

// "Untitled Screen Saver" -> "Untitled Screen Saver"; characters that cannot stand in a file
// name become '_', and an empty name becomes "Screen Saver".
QString fileNameFor(const QString& screensaverName);

// The text of a desktop launcher that starts `program` with "/s".
QByteArray desktopLauncher(const QString& name, const QString& program);

struct Installed {
    QString screenSaver;
    QString launcher;
};

// Copies the screen saver out of the package into the install folder (executable), and writes
// the desktop launcher (executable, as desktops ask of launchers they trust). Throws gf::Error.
Installed installScreenSaver(const SetupPackage& package, const InstallPlace& place);

} // namespace gf
