#pragma once

#include <QWidget>

class QScreen;

namespace gf
{

// The black window over a monitor that does not carry the show: it hides the desktop there,
// hides the mouse, and takes input there like the show's own window (the show watches every
// input of the application).
class BlankScreen : public QWidget
{
    Q_OBJECT
public:
    explicit BlankScreen(QScreen* monitor);
};

} // namespace gf
