#include "properties/dialogplacement.h"

#include <algorithm>

namespace gf
{

namespace
{

// The start of a span of `length` inside [low, high), as close to `wanted` as it allows.
int within(int wanted, int length, int low, int high)
{
    return std::max(low, std::min(wanted, high - length));
}

} // namespace

QPoint dialogBesideWindow(const QRect& window, QSize dialog, const QRect& screen)
{
    const int screenRight = screen.x() + screen.width();
    const int screenBottom = screen.y() + screen.height();
    const int windowRight = window.x() + window.width();
    int x;
    if (windowRight + dialog.width() <= screenRight)
        x = windowRight;
    else if (window.x() - dialog.width() >= screen.x())
        x = window.x() - dialog.width();
    else
        x = within(window.x() + (window.width() - dialog.width()) / 2, dialog.width(), screen.x(),
                   screenRight);
    const int y = within(window.y(), dialog.height(), screen.y(), screenBottom);
    return QPoint(x, y);
}

} // namespace gf
