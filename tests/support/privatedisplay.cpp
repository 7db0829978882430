/*
 * Starts an Xvfb server on a free display, connects to it through xcb, and gives tests window,
 * monitor, pixel and input operations on it. The constructor stores in m_why the first step that
 * fails and leaves the later members at their defaults. The destructor closes the connection, then
 * stops the server, first gently and then by force. Each request that changes the server ends with
 * sync, so later queries and child processes see its effect. Query replies are wrapped in Reply so
 * they are freed with free, and a missing reply gives an empty result.
 */
#include "tests/support/privatedisplay.h"

#include <QStandardPaths>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace gf::test
{

namespace
{

// A reply of xcb, freed with free() as xcb wants.
template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

// Deduces the Reply type from the xcb reply pointer; a null pointer gives an empty Reply that
// tests false.
template <typename T> Reply<T> reply(T* r)
{
    return Reply<T>(r, &std::free);
}

// Waits until the server has handled every request sent so far.
void sync(xcb_connection_t* c)
{
    // A round trip: the server handles requests in order, so its answer to this query means every
    // earlier request is done. The reply itself is only freed.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

} // namespace

PrivateDisplay::PrivateDisplay(QSize size)
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) {
        m_why = QStringLiteral("Xvfb is not installed");
        return;
    }
    // Xvfb chooses a display number nobody uses and writes it to standard output once it takes
    // connections. Without -noreset it would start afresh, monitors forgotten, each time its
    // last client leaves.
    m_server.setProcessChannelMode(QProcess::SeparateChannels);
    // The 24-bit depth in the screen argument is what grab relies on, and -nolisten tcp leaves
    // only local connections.
    m_server.start(
        xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
               QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(size.width()).arg(size.height()),
               QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset")});
    if (!m_server.waitForStarted(10000)) {
        m_why = QStringLiteral("Xvfb did not start: ") + m_server.errorString();
        return;
    }
    QByteArray number;
    // The number may come in pieces, so reading goes on until a newline, each wait lasting up to
    // 30 s. If the server exits or stays silent, the text stays incomplete and toInt below fails.
    while (!number.contains('\n') && m_server.waitForReadyRead(30000))
        number += m_server.readAllStandardOutput();
    bool ok = false;
    // Trimming drops the newline, so "5\n" gives display 5 and the name ":5".
    const int display = number.trimmed().toInt(&ok);
    if (!ok) {
        m_why = QStringLiteral("Xvfb gave no display number: ") +
                QString::fromLocal8Bit(m_server.readAllStandardError()).trimmed();
        return;
    }
    m_name = QStringLiteral(":%1").arg(display);
    int screen = 0;
    m_connection = xcb_connect(m_name.toLocal8Bit().constData(), &screen);
    // On failure xcb_connect returns a connection in an error state rather than null, so the
    // destructor still disconnects it.
    if (xcb_connection_has_error(m_connection)) {
        m_why = QStringLiteral("Xvfb on %1 does not take connections").arg(m_name);
        return;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
    // Walks to the screen number that xcb_connect took from the name; it.rem stops the walk at the
    // last screen.
    for (int i = 0; i < screen && it.rem; ++i)
        xcb_screen_next(&it);
    m_root = it.data->root;
}

PrivateDisplay::~PrivateDisplay()
{
    if (m_connection)
        xcb_disconnect(m_connection);
    if (m_server.state() != QProcess::NotRunning) {
        // Terminates first; if the server has not ended after 10 s, it is killed.
        m_server.terminate();
        if (!m_server.waitForFinished(10000)) {
            m_server.kill();
            m_server.waitForFinished(5000);
        }
    }
}

QProcessEnvironment PrivateDisplay::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_name);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("XSCREENSAVER_WINDOW"));
    // Qt's X11 platform reads the keyboard through libxkbcommon-x11, which hands strndup() atom
    // names that do not end in a zero byte, as strndup allows; AddressSanitizer's strict string
    // checks take that for an overflow. The other checks stay.
    const QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
    // Only an existing ASAN_OPTIONS is extended; when the variable is absent, nothing is added.
    if (!asan.isEmpty())
        env.insert(QStringLiteral("ASAN_OPTIONS"),
                   asan + QStringLiteral(":strict_string_checks=0"));
    return env;
}

bool PrivateDisplay::setMonitors(const std::vector<Monitor>& monitors, QString* error)
{
    const QString xrandr = QStandardPaths::findExecutable(QStringLiteral("xrandr"));
    if (xrandr.isEmpty()) {
        *error = QStringLiteral("xrandr is not installed (x11-xserver-utils)");
        return false;
    }
    // Runs xrandr on this display with stderr merged into the output, so a failure message carries
    // xrandr's own words. Success means a normal exit with code 0 within 30 s; only a failure
    // writes *error.
    auto run = [&](const QStringList& args) {
        QProcess p;
        p.setProcessEnvironment(environment());
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(xrandr, args);
        const bool done =
            p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        if (!done)
            *error = QStringLiteral("xrandr %1: %2")
                         .arg(args.join(QLatin1Char(' ')),
                              QString::fromLocal8Bit(p.readAll()).trimmed());
        return done;
    };
    // Xvfb has one output ("screen"); it goes to the primary monitor, the others have none.
    for (const Monitor& m : monitors) {
        const QRect& g = m.geometry;
        // A name that starts with "*" makes the monitor the primary one; 4 pixels a millimetre.
        const QString geometry = QStringLiteral("%1/%2x%3/%4+%5+%6")
                                     .arg(g.width())
                                     .arg(g.width() / 4)
                                     .arg(g.height())
                                     .arg(g.height() / 4)
                                     .arg(g.x())
                                     .arg(g.y());
        // Stops at the first monitor that fails; monitors set before it stay set.
        if (!run({QStringLiteral("--setmonitor"),
                  (m.primary ? QStringLiteral("*") : QString()) + m.name, geometry,
                  m.primary ? QStringLiteral("screen") : QStringLiteral("none")}))
            return false;
    }
    return true;
}

xcb_window_t PrivateDisplay::createWindow(const QRect& geometry, QRgb background)
{
    const xcb_window_t window = xcb_generate_id(m_connection);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    // Dropping the alpha byte leaves the 24-bit pixel value, e.g. qRgb(255, 0, 0), which is
    // 0xffff0000, becomes 0xff0000.
    const uint32_t values[] = {background & 0xffffff};
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, m_root, int16_t(geometry.x()),
                      int16_t(geometry.y()), uint16_t(geometry.width()),
                      uint16_t(geometry.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, XCB_CW_BACK_PIXEL, values);
    xcb_map_window(m_connection, window);
    sync(m_connection);
    return window;
}

void PrivateDisplay::resizeWindow(xcb_window_t window, QSize size)
{
    const uint32_t values[] = {uint32_t(size.width()), uint32_t(size.height())};
    // The values follow the order of the mask bits: width first, then height.
    xcb_configure_window(m_connection, window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                         values);
    sync(m_connection);
}

void PrivateDisplay::destroyWindow(xcb_window_t window)
{
    xcb_destroy_window(m_connection, window);
    sync(m_connection);
}

std::vector<xcb_window_t> PrivateDisplay::children(xcb_window_t window) const
{
    auto tree =
        reply(xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr));
    // When the query fails, for instance because the window is gone, the result is an empty list.
    if (!tree)
        return {};
    const xcb_window_t* first = xcb_query_tree_children(tree.get());
    return std::vector<xcb_window_t>(first, first + xcb_query_tree_children_length(tree.get()));
}

std::vector<xcb_window_t> PrivateDisplay::viewableTopLevels() const
{
    std::vector<xcb_window_t> shown;
    for (xcb_window_t w : children(m_root)) {
        auto attributes = reply(xcb_get_window_attributes_reply(
            m_connection, xcb_get_window_attributes(m_connection, w), nullptr));
        // Viewable means mapped with every ancestor mapped, and the class test leaves out
        // input-only windows.
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE &&
            attributes->_class == XCB_WINDOW_CLASS_INPUT_OUTPUT)
            shown.push_back(w);
    }
    return shown;
}

QRect PrivateDisplay::geometry(xcb_window_t window) const
{
    auto g = reply(
        xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr));
    return g ? QRect(g->x, g->y, g->width, g->height) : QRect();
}

QImage PrivateDisplay::grab(xcb_window_t window, const QRect& area) const
{
    auto image = reply(xcb_get_image_reply(
        m_connection,
        xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, int16_t(area.x()),
                      int16_t(area.y()), uint16_t(area.width()), uint16_t(area.height()), ~0u),
        nullptr));
    // Xvfb keeps depth 24 in 32 bits a pixel, lowest byte first: the layout of RGB32.
    const int bytes = image ? xcb_get_image_data_length(image.get()) : 0;
    // The data must be depth 24 with exactly 4 bytes a pixel and no row padding; a 10 x 2 area,
    // for example, must bring 80 bytes. Anything else gives a null image.
    if (!image || image->depth != 24 || bytes != area.width() * area.height() * 4)
        return QImage();
    QImage shown(area.size(), QImage::Format_RGB32);
    // Copies row by row through scanLine, so the copy does not depend on QImage's own row layout.
    for (int y = 0; y < area.height(); ++y)
        std::memcpy(shown.scanLine(y), xcb_get_image_data(image.get()) + y * area.width() * 4,
                    std::size_t(area.width()) * 4);
    return shown;
}

QColor PrivateDisplay::pixel(xcb_window_t window, QPoint at) const
{
    const QImage one = grab(window, QRect(at, QSize(1, 1)));
    // An invalid QColor when the single pixel cannot be read.
    return one.isNull() ? QColor() : one.pixelColor(0, 0);
}

void PrivateDisplay::movePointer(xcb_window_t window, QPoint at)
{
    // With no source window, the pointer moves to `at` relative to the window's origin.
    xcb_warp_pointer(m_connection, XCB_NONE, window, 0, 0, 0, 0, int16_t(at.x()), int16_t(at.y()));
    sync(m_connection);
}

void PrivateDisplay::pressKey(xcb_window_t window, xcb_keycode_t key)
{
    // Sent to the program that made the window, as a tool that types into a given window does.
    for (const uint8_t type : {uint8_t(XCB_KEY_PRESS), uint8_t(XCB_KEY_RELEASE)}) {
        xcb_key_press_event_t event{};
        event.response_type = type;
        event.detail = key;
        event.time = XCB_CURRENT_TIME;
        event.root = m_root;
        event.event = window;
        event.child = XCB_NONE;
        event.same_screen = 1;
        char bytes[32] = {};
        // xcb_send_event takes a fixed 32-byte event, so the zeroed event is copied into a zeroed
        // 32-byte buffer.
        std::memcpy(bytes, &event, sizeof event);
        xcb_send_event(m_connection, 0, window, XCB_EVENT_MASK_NO_EVENT, bytes);
    }
    sync(m_connection);
}

} // namespace gf::test
