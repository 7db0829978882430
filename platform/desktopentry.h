#pragma once

#include <QString>

namespace gf
{

// One argument of a desktop entry's Exec line: quoted, with the characters the quoting
// reserves escaped, then escaped once more as a string value of the entry ("%" as "%%").
QString desktopExecArgument(const QString& argument);

// A value of a desktop entry's string key (such as Name): backslashes, line breaks and tabs
// escaped, so the value stays on its one line.
QString desktopStringValue(const QString& value);

// True when the program at programPath runs from an installed tree: the installation put the
// desktop entry and the MIME package for project files into the data folder of the program's
// prefix ("<prefix>/share" for "<prefix>/bin/glimmerfold"), so the desktop knows the program
// without copies of them per user. A build tree has neither.
bool isInstalledProgram(const QString& programPath);

} // namespace gf
