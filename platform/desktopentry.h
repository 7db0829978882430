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

} // namespace gf
