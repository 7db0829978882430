#include "platform/shell.h"

#include <QDesktopServices>
#include <QProcess>

namespace gf
{

namespace
{
DesktopShell g_desktopShell;
Shell* g_shell = &g_desktopShell;
} // namespace

Shell& shell()
{
    return *g_shell;
}

Shell* setShell(Shell* s)
{
    Shell* old = g_shell;
    g_shell = s ? s : &g_desktopShell;
    return old;
}

bool DesktopShell::openUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

bool DesktopShell::startDetached(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments);
}

} // namespace gf
