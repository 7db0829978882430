#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

namespace gf
{

// Requests to the desktop: open a web page, mail address or file, and start a program
// detached. The application installs the real one; tests record the calls.
class Shell
{
public:
    virtual ~Shell() = default;
    // Returns whether the desktop accepted the request; callers may ignore it.
    virtual bool openUrl(const QUrl& url) = 0;
    virtual bool startDetached(const QString& program, const QStringList& arguments) = 0;
};

Shell& shell();
Shell* setShell(Shell* s);

// The desktop's own handlers (QDesktopServices, QProcess).
class DesktopShell : public Shell
{
public:
    bool openUrl(const QUrl& url) override;
    bool startDetached(const QString& program, const QStringList& arguments) override;
};

} // namespace gf
