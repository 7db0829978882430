#pragma once

#include <QApplication>
#include <functional>

namespace gf
{

// Calls f; a run-time error it throws is shown in an error box and false is returned.
bool callShowingErrors(const std::function<bool()>& f);

// The application object of the tool. A run-time error thrown while an event is handled
// reaches the user in an error box instead of ending the program.
class Application : public QApplication
{
    Q_OBJECT
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace gf
