#pragma once

#include <QObject>
#include <QSize>
#include <QTimer>

class QWidget;
class QWindow;

namespace gf
{

// A window of another program that the player draws inside: the little monitor of a display
// settings dialog (" /p ID") or the window xscreensaver and the desktops that follow it hand a
// hack (XSCREENSAVER_WINDOW, "-window-id ID"). The player's widget becomes a child of it,
// follows its size, and hears when it goes away. X11 only.
class ForeignWindow : public QObject
{
    Q_OBJECT
public:
    explicit ForeignWindow(unsigned long long id, QObject* parent = nullptr);
    ~ForeignWindow() override;

    // Whether the window exists now, and its size.
    bool exists() const;
    QSize size() const;

    // Puts `widget` inside the window, filling it, and shows it. False (and the widget left
    // alone) when the window does not exist or the desktop is not X11.
    bool embed(QWidget* widget);

signals:
    // The window has gone (its program closed it): whatever was drawn in it is over.
    void gone();

private:
    void watch();

    unsigned long long m_id;
    QWindow* m_window = nullptr;
    QWidget* m_widget = nullptr;
    QTimer m_watch;
    bool m_gone = false;
};

} // namespace gf
