#pragma once

#include <QString>

namespace gf
{

// The files the tool works on while a project is open. They live in the private working folder
// of the user (folders().working), so two people on one machine never share them.

// The working project file's name, wherever a working copy of a project is made.
QString workingProjectFileName(); // "globalscreensaverini.ini"

// The private working folder with a trailing '/'. Throws gf::Error when the machine gave us
// none.
QString workingFolder();

QString workingProjectFile();     // the project being edited, as plain INI text
QString setupIniFile();           // "setupscreensaverIni.ini": the copy packed into a build
QString previewScreenSaverFile(); // "previewscreensaver.scr": the player the preview starts
// "previewshow.ini": the working project as a build would carry it (captions filled, caption
// fonts named by their files), which the preview player reads in place of the working project
// file while it is not older than that file.
QString previewProjectFile();

// The first "<N>.txt", N = 1, 2, 3, ..., that does not exist yet in the folder for
// per-installation state (the program's folder, or the per-user data folder when that
// cannot be written). The file is created empty at once, so a second project (or a second
// tool) cannot choose the same name and overwrite this project's readme: call it only to
// write a readme text at once.
QString chooseReadmeTextFile();

// Whether a readme path read from a project file may be used: a "<N>.txt" directly in the
// program's folder or the per-user data folder, where this tool keeps readme text files. A
// shared project naming any other file must not make the tool read, rewrite or embed it.
bool isReadmeTextFile(const QString& path);

// The readme path stored in an opened project when it passes isReadmeTextFile, else empty.
QString acceptedReadmeTextFile(const QString& stored);

} // namespace gf
