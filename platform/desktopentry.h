#pragma once

#include <QString>

namespace gf
{

// One argument of a desktop entry's Exec line: quoted, with the characters the quoting
// reserves escaped, then escaped once more as a string value of the entry ("%" as "%%").
QString desktopExecArgument(const QString& argument);

} // namespace gf
