/*
 * Runs a command and turns an Error, a failed allocation or any other std::exception into an error
 * message and a false result; bad_alloc comes before std::exception, from which it derives.
 */
#include "platform/commandguard.h"

#include "platform/error.h"
#include "platform/prompts.h"

#include <new>

namespace gf
{

bool runCommand(const std::function<void()>& command)
{
    try {
        command();
        return true;
    } catch (const Error& e) {
        showError(e.text());
    } catch (const std::bad_alloc&) {
        showError(QStringLiteral("Not enough memory to complete the command."));
    } catch (const std::exception& e) {
        showError(QString::fromLocal8Bit(e.what()));
    }
    return false;
}

} // namespace gf
