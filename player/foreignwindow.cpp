#include "player/foreignwindow.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <xcb/xcb.h>

namespace gf
{

namespace
{

xcb_connection_t* x11Connection()
{
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The window's size through the X server; an invalid size when it does not exist.
QSize windowSize(unsigned long long id)
{
    xcb_connection_t* c = x11Connection();
    if (!c || id == 0)
        return QSize();
    xcb_generic_error_t* error = nullptr;
    xcb_get_geometry_reply_t* reply =
        xcb_get_geometry_reply(c, xcb_get_geometry(c, xcb_drawable_t(id)), &error);
    std::free(error);
    if (!reply)
        return QSize();
    const QSize size(reply->width, reply->height);
    std::free(reply);
    return size;
}

// How often the window is looked at: it going away or changing size is noticed this fast.
constexpr int kWatchMs = 250;

} // namespace

ForeignWindow::ForeignWindow(unsigned long long id, QObject* parent) : QObject(parent), m_id(id)
{
    m_watch.setInterval(kWatchMs);
    connect(&m_watch, &QTimer::timeout, this, [this] { watch(); });
}

ForeignWindow::~ForeignWindow()
{
    // The widget leaves the foreign window before that wrapper goes. A window that has gone
    // took the widget's native window with it: nothing is left to move.
    if (m_gone)
        return;
    if (m_widget && m_widget->windowHandle())
        m_widget->windowHandle()->setParent(nullptr);
    delete m_window;
}

bool ForeignWindow::exists() const
{
    return windowSize(m_id).isValid();
}

QSize ForeignWindow::size() const
{
    return windowSize(m_id);
}

bool ForeignWindow::embed(QWidget* widget)
{
    const QSize s = windowSize(m_id);
    if (!s.isValid())
        return false;
    m_window = QWindow::fromWinId(WId(m_id));
    if (!m_window)
        return false;
    widget->setAttribute(Qt::WA_NativeWindow);
    widget->winId(); // makes the native window
    widget->windowHandle()->setParent(m_window);
    widget->setGeometry(0, 0, s.width(), s.height());
    widget->show();
    m_widget = widget;
    m_watch.start();
    return true;
}

void ForeignWindow::watch()
{
    const QSize s = windowSize(m_id);
    if (!s.isValid()) {
        m_watch.stop();
        m_gone = true;
        if (m_widget)
            m_widget->hide();
        emit gone();
        return;
    }
    if (m_widget && m_widget->size() != s)
        m_widget->setGeometry(0, 0, s.width(), s.height());
}

} // namespace gf
