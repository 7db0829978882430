#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace gf
{

// Where the properties dialog first appears: beside the main window, so that the scene cards
// stay in sight and can be clicked while it is open. Right of the window where the screen's
// free area has room for it, else left of it; when neither side has room, over the window's
// middle. The dialog is kept on the screen, top edge below the top of the free area, and level
// with the window's top where it can be.
//
// `window` is the main window's frame, `dialog` the dialog's frame size, `screen` the screen's
// free area (without panels). Returns the dialog's top-left corner.
QPoint dialogBesideWindow(const QRect& window, QSize dialog, const QRect& screen);

} // namespace gf
