/*
 * Reports the primary screen's size unless a size was fixed; the default, invalid size means
 * nothing is fixed.
 */
#include "platform/screen.h"

#include <QGuiApplication>
#include <QScreen>

namespace gf
{

namespace
{
QSize g_fixed;
}

QSize screenSize()
{
    if (g_fixed.isValid())
        return g_fixed;
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (QScreen* s = app->primaryScreen())
            return s->size();
    }
    // Without a GUI application or a primary screen, 1024×768 is returned.
    return QSize(1024, 768);
}

void setScreenSize(const QSize& size)
{
    g_fixed = size;
}

} // namespace gf
