#pragma once

#include <QApplication>

namespace gf
{

// The application object of the tool. Every command catches its own errors (runCommand);
// should one slip through an event handler all the same, it reaches the user in an error box
// instead of ending the program.
class Application : public QApplication
{
    Q_OBJECT
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace gf
