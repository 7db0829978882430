#pragma once

#include <QString>

namespace gf
{

// The folders the tool works in, set once at start. Tests point them at a fresh temporary
// folder, so a running instance of the tool is never disturbed.
struct Folders {
    QString temp;        // the temporary folder, with a trailing '/'
    QString program;     // the folder of the program (stub files, tips, help), trailing '/'
    QString userData;    // per-user state when the program's folder cannot be written, '/'
    QString userDesktop; // XDG data home: mime/ and applications/ for file-type registration
    QString runtime;     // the single-instance lock and socket: the desktop's per-user
                         // runtime folder, else the private working folder
    QString working;     // private per-user folder (0700): working project and preview files
};

const Folders& folders();
void setFolders(const Folders& f);
// Fills every folder from the desktop (QDir::tempPath, applicationDirPath, QStandardPaths).
Folders desktopFolders();

// The folder for per-installation state such as Runs.ini and the readme text files: the
// program's folder when it can be written, otherwise the per-user data folder.
QString stateFolder();

// The first of these candidates that is, or can be made, a private folder of the current
// user: a real directory (not a link) owned by this user, with no access for anybody else.
// Each candidate is a parent folder and a name ("<runtime>/glimmerfold",
// "<temp>/glimmerfold-<uid>", "<cache>/glimmerfold"); empty parents are skipped. Returns the
// folder with a trailing '/', or an empty string when none can be had.
QString privateFolder(const QString& runtime, const QString& temp, const QString& cache);

// A file or folder the tool ships (the stub files, tips.txt, the help manual): beside the
// program, as in a build tree, otherwise in the tool's data folder of an installed tree
// (<prefix>/share/glimmerfold/). One found in neither is named beside the program, so that a
// message says where it was looked for first.
QString toolDataPath(const QString& name);

// Appends a '/' when missing.
QString withSlash(const QString& dir);

} // namespace gf
