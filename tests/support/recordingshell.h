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

private:
    Shell* m_previous = nullptr;
};

} // namespace gf::test
