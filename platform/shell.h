#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

namespace gf
{

// Requests to the desktop: open a web page, mail address or file, and start a program
// detached or watched. The application installs the real one; tests record the calls.
class Shell
{
public:
    virtual ~Shell() = default;
    // Returns whether the desktop accepted the request; callers may ignore it.
    virtual bool openUrl(const QUrl& url) = 0;
    virtual bool startDetached(const QString& program, const QStringList& arguments) = 0;

    // Called on the thread that started the program once it has ended: its exit code (-1 when
    // it crashed or was killed) and what it wrote to its error output.
    using Finished = std::function<void(int exitCode, const QString& errorOutput)>;
    // Starts a program whose end the caller wants to know of. Returns false, and never calls
    // finished, when it cannot be started.
    virtual bool startWatched(const QString& program, const QStringList& arguments,
                              Finished finished) = 0;
    // Opens as openUrl does and, where the desktop's opener can be watched, tells when it has
    // ended: code 0 when the page or file was shown, another code (with what it wrote) when the
    // program meant to show it failed. Without such an opener, finished is never called.
    virtual bool openWatched(const QUrl& url, Finished finished)
    {
        (void)finished;
        return openUrl(url);
    }
};

Shell& shell();
Shell* setShell(Shell* s);

// The desktop's own handlers (QDesktopServices, QProcess).
class DesktopShell : public Shell
{
public:
    bool openUrl(const QUrl& url) override;
    bool startDetached(const QString& program, const QStringList& arguments) override;
    // A QProcess that deletes itself when the program ends; its standard output goes to ours.
    bool startWatched(const QString& program, const QStringList& arguments,
                      Finished finished) override;
    // A local file through xdg-open, which ends with the browser's failure when it cannot
    // start one; anything else as openUrl.
    bool openWatched(const QUrl& url, Finished finished) override;
};

} // namespace gf
