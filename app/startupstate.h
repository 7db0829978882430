#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>

namespace gf
{

// Runs.ini, in the folder for per-installation state: the start counter and the tip-of-the-day
// switch.
QString runsIniPath();

// Counts this start in Runs.ini and returns true when it is the first one ([RunTime] Times
// was 0 or the file was missing or unreadable). A Runs.ini that cannot be written never stops
// the start.
bool countStart();

// [Tip] ShowAtStart, default on.
bool showTipAtStart();

// Registers the .sca type for the current user: a shared-mime-info package for "*.sca" and a
// .desktop entry that opens such files with this program, then asks the desktop databases to
// update when their tools are installed. An installed program (isInstalledProgram) has both in
// its prefix already and writes nothing. Returns false when a file could not be written;
// never throws.
bool registerProjectFileType(const QString& programPath);

// The icons, built into the program: ":/icons/<size>/<context>/<name>.png" for the sizes
// below and ":/icons/scalable/<context>/<name>.svg", as in the hicolor theme. The
// application's icon is "glimmerfold" (apps), the project files' "application-x-glimmerfold-
// project" (mimetypes). registerProjectFileType also puts them into the user's hicolor theme.
inline constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};
inline const char* const kAppIconName = "glimmerfold";
inline const char* const kProjectIconName = "application-x-glimmerfold-project";
// Every icon file below the theme folder, relative ("48x48/apps/glimmerfold.png", ...).
QStringList iconThemeFiles();
// The application's icon in every size, for the windows.
QIcon applicationIcon();

// The MIME type the project files are registered under.
inline const char* const kProjectMimeType = "application/x-glimmerfold-project";

} // namespace gf
