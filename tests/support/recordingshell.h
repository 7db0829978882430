#pragma once

#include "platform/shell.h"

#include <QList>
#include <QPair>

namespace gf::test
{

// A shell that records every request and starts nothing. Installed for the lifetime of the
// object.
class RecordingShell : public Shell
{
public:
    RecordingShell() { m_previous = setShell(this); }
    ~RecordingShell() override { setShell(m_previous); }

    QList<QUrl> opened;
    QList<QPair<QString, QStringList>> started;
    bool result = true;
    // The watched starts, in order; finishWatched(i, ...) ends the i-th as its program would.
    struct Watched {
        QString program;
        QStringList arguments;
        Finished finished;
    };
    QList<Watched> watched;

    bool openUrl(const QUrl& url) override
    {
        opened.append(url);
        return result;
    }
    bool startDetached(const QString& program, const QStringList& arguments) override
    {
        started.append({program, arguments});
        return result;
    }

    bool startWatched(const QString& program, const QStringList& arguments,
                      Finished finished) override
    {
        if (!result)
            return false;
        watched.append({program, arguments, std::move(finished)});
        return true;
    }
    // Recorded as opened, and as watched under the program name "open".
    bool openWatched(const QUrl& url, Finished finished) override
    {
        opened.append(url);
        if (!result)
            return false;
        watched.append({QStringLiteral("open"), {url.toString()}, std::move(finished)});
        return true;
    }
    void finishWatched(int index, int exitCode = 0, const QString& errorOutput = QString())
    {
        Finished f = watched[index].finished;
        if (f)
            f(exitCode, errorOutput);
    }

private:
    Shell* m_previous = nullptr;
};

} // namespace gf::test
