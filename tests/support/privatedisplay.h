#pragma once

// A private X server (Xvfb) on a display number it finds free itself, for tests that run the
// player on a real X11 desktop: host windows made the way a desktop's screen-saver dialog
// makes them, monitors laid out through RandR, pixels read back from the server, and input
// sent to windows of the player.
#include <QColor>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <vector>
#include <xcb/xcb.h>

namespace gf::test
{

class PrivateDisplay
{
public:
    // A server with one screen of `size` pixels, running for as long as the object lives.
    explicit PrivateDisplay(QSize size = QSize(1024, 768));
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    // Whether the server runs and answers; why not, when it does not.
    bool running() const { return m_why.isEmpty(); }
    QString why() const { return m_why; }

    // ":N", for DISPLAY.
    QString name() const { return m_name; }
    // The system environment with DISPLAY set to this server and Qt's X11 platform chosen
    // (and, under AddressSanitizer, no strict string checks: see the source).
    QProcessEnvironment environment() const;

    xcb_connection_t* connection() const { return m_connection; }
    xcb_window_t root() const { return m_root; }

    // One monitor of a RandR 1.5 layout.
    struct Monitor {
        QString name;
        QRect geometry;
        bool primary = false;
    };
    // Lays the screen out as these monitors (xrandr --setmonitor), the way a desktop with
    // several monitors on one X screen reports them. False, with the reason in `error`, when
    // xrandr is missing or refuses.
    bool setMonitors(const std::vector<Monitor>& monitors, QString* error);

    // A mapped window filled with `background`, as a desktop makes for a screen saver to draw
    // in.
    xcb_window_t createWindow(const QRect& geometry, QRgb background);
    void resizeWindow(xcb_window_t window, QSize size);
    void destroyWindow(xcb_window_t window);

    // The window's children, and the viewable ones among the root window's children.
    std::vector<xcb_window_t> children(xcb_window_t window) const;
    std::vector<xcb_window_t> viewableTopLevels() const;
    // Where the window is inside its parent, and how big; empty when it does not exist.
    QRect geometry(xcb_window_t window) const;

    // What the server shows in `area` of the window (its children included); null when it
    // cannot be read.
    QImage grab(xcb_window_t window, const QRect& area) const;
    QColor pixel(xcb_window_t window, QPoint at) const;

    // Input as a person gives it: the pointer moved to `at` inside the window, and a key
    // pressed and released (the key code of the server's keyboard) with the window as its
    // source.
    void movePointer(xcb_window_t window, QPoint at);
    void pressKey(xcb_window_t window, xcb_keycode_t key);

private:
    QProcess m_server;
    QString m_name;
    QString m_why;
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
};

// Asks `done` until it says yes or `deadlineMs` have passed, waiting for `process` between the
// questions (at most `intervalMs`): its end cuts the wait short. Whether it said yes.
template <typename Done>
bool pollUntil(Done done, QProcess& process, int deadlineMs = 60000, int intervalMs = 50)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (done())
            return true;
        if (clock.elapsed() > deadlineMs)
            return false;
        if (process.state() == QProcess::NotRunning)
            return done();
        process.waitForFinished(intervalMs);
    }
}

} // namespace gf::test
