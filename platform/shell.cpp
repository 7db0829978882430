/*
 * Keeps the installed Shell behind a global pointer that falls back to the desktop shell, which
 * answers through QDesktopServices and QProcess. A watched start hands the program's exit code and
 * captured error output to the callback once the process ends.
 */
#include "platform/shell.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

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
    // Installing null puts the desktop shell back, so shell() always has an object to return.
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

bool DesktopShell::startWatched(const QString& program, const QStringList& arguments,
                                Finished finished)
{
    auto* process = new QProcess;
    process->setProcessChannelMode(QProcess::ForwardedOutputChannel);
    QObject::connect(
        process, &QProcess::finished, process,
        [process, finished = std::move(finished)](int code, QProcess::ExitStatus status) {
            // Only standard output is forwarded, so what is read here is what the program wrote to
            // its error output.
            const QString errors = QString::fromLocal8Bit(process->readAllStandardError());
            process->deleteLater();
            if (finished)
                finished(status == QProcess::NormalExit ? code : -1, errors);
        });
    process->start(program, arguments);
    if (!process->waitForStarted()) {
        // Deleting the process drops its connection, so finished is never called for a start that
        // failed.
        delete process;
        return false;
    }
    return true;
}

bool DesktopShell::openWatched(const QUrl& url, Finished finished)
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!url.isLocalFile() || opener.isEmpty())
        return openUrl(url);
    return startWatched(opener, {url.toLocalFile()}, std::move(finished));
}

} // namespace gf
