#include "player/blankscreen.h"

#include <QPalette>
#include <QScreen>

namespace gf
{

BlankScreen::BlankScreen(QScreen* monitor) : QWidget(nullptr, Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("BlankScreen"));
    setWindowTitle(QStringLiteral("Screen Saver"));
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setCursor(Qt::BlankCursor);
    setMouseTracking(true);
    setScreen(monitor);
    // Without a window manager a full-screen request alone leaves the window where it is, so
    // it is placed over the monitor first.
    setGeometry(monitor->geometry());
}

} // namespace gf
