/*
 * Names the application and passes every event delivery through runCommand, so an exception thrown
 * by a handler is caught there and never returns into Qt's event loop.
 */
#include "app/application.h"

#include "glimmerfold/version.h"
#include "platform/commandguard.h"

namespace gf
{

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QString::fromLatin1(kApplicationName));
    setApplicationVersion(QString::fromLatin1(kVersion));
    setOrganizationName(QStringLiteral("Glimmerfold"));
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    // Stays false when the handler throws, so that event counts as unhandled.
    bool handled = false;
    runCommand([&]() { handled = QApplication::notify(receiver, event); });
    return handled;
}

} // namespace gf
