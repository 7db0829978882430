#pragma once

#include <QString>

namespace gf
{

// Process-wide values of the running tool, shared by every window and dialog.
struct GlobalValues {
    bool modified = false;      // the project changed since it was created, opened or saved
    QString currentProjectPath; // the .sca of the project; empty for a new project
    QString readmeTextFile;     // the project's read-me text file
};

GlobalValues& globals();

// The temporary files, formed from the temporary folder.
QString workingProjectFile();     // "globalscreensaverini.ini"
QString setupIniFile();           // "setupscreensaverIni.ini"
QString previewScreenSaverFile(); // "previewscreensaver.scr"

// Marks the project changed (or clean).
void setModified(bool modified = true);

// The first "<N>.txt", N = 1, 2, 3, ..., that does not exist yet in the folder for
// per-installation state (the program's folder, or the per-user data folder when that
// cannot be written). Nothing is written to it.
QString chooseReadmeTextFile();

} // namespace gf
