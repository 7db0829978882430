#include "app/application.h"

#include "app/commandguard.h"

namespace gf
{

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Glimmerfold"));
    setApplicationVersion(QStringLiteral("1.2"));
    setOrganizationName(QStringLiteral("Glimmerfold"));
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    bool handled = false;
    runCommand([&]() { handled = QApplication::notify(receiver, event); });
    return handled;
}

} // namespace gf
