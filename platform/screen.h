#pragma once

#include <QSize>

namespace gf
{

// The primary screen's size in pixels. Tests fix it so that size rules do not depend on the
// machine they run on.
QSize screenSize();
// Fixes the size (an empty size goes back to asking the desktop).
void setScreenSize(const QSize& size);

} // namespace gf
