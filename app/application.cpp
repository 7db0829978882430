#include "app/application.h"

#include "glimmerfold/version.h"
#include "platform/error.h"
#include "platform/prompts.h"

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
    return callShowingErrors([&]() { return QApplication::notify(receiver, event); });
}

bool callShowingErrors(const std::function<bool()>& f)
{
    try {
        return f();
    } catch (const Error& e) {
        showError(e.text());
    } catch (const std::exception& e) {
        showError(QString::fromLocal8Bit(e.what()));
    }
    return false;
}

} // namespace gf
