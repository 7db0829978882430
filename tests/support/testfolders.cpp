/*
 * Redirects the tool's folders into one temporary folder. The constructor saves the current
 * Folders before replacing them, and the destructor puts them back. path() and writeFile() build
 * fixtures below the same root.
 */
#include "tests/support/testfolders.h"

#include "platform/screen.h"
#include "tests/support/scriptedprompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace gf::test
{

// m_previous is captured in the initialiser list, before setFolders below replaces the folders.
TestFolders::TestFolders() : m_previous(folders())
{
    Folders f;
    f.temp = root() + QStringLiteral("tmp/");
    f.program = root() + QStringLiteral("program/");
    f.userData = root() + QStringLiteral("userdata/");
    f.userDesktop = root() + QStringLiteral("share/");
    f.runtime = root() + QStringLiteral("runtime/");
    f.working = root() + QStringLiteral("working/");
    for (const QString& d : {f.temp, f.program, f.userData, f.userDesktop, f.runtime, f.working})
        QDir().mkpath(d);
    // The runtime and working folders are private, as the desktop's lookup wants them.
    for (const QString& d : {f.runtime, f.working})
        QFile::setPermissions(d, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    setFolders(f);
    setScreenSize(QSize(1024, 768));
    scriptedPrompts().clear();
}

TestFolders::~TestFolders()
{
    setFolders(m_previous);
    // The screen size goes back to an empty QSize, not to a size saved beforehand.
    setScreenSize(QSize());
}

QString TestFolders::path(const QString& relative) const
{
    QString p = root() + relative;
    QDir().mkpath(QFileInfo(p).absolutePath());
    return p;
}

QString TestFolders::writeFile(const QString& relative, const QByteArray& data) const
{
    QString p = path(relative);
    QFile f(p);
    // A failed open is reported as a non-fatal failure, and the path is returned anyway.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        ADD_FAILURE() << "cannot write fixture " << p.toStdString();
    f.write(data);
    return p;
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    // A missing file and an empty file both give an empty array.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

} // namespace gf::test
