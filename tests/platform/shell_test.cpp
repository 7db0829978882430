// The desktop's shell: a file opened through xdg-open tells when the program meant to show it
// failed.
#include "platform/shell.h"
#include "tests/support/testfolders.h"

#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QUrl>

namespace gf::test
{
namespace
{

class DesktopShellTest : public FoldersTest
{
protected:
    // An xdg-open of our own, first on the PATH, that answers as `script` says.
    void opener(const QByteArray& script)
    {
        const QString path = dirs.writeFile("bin/xdg-open", "#!/bin/sh\n" + script);
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                        QFileDevice::ExeOwner);
        if (m_path.isEmpty()) {
            m_path = qgetenv("PATH");
            qputenv("PATH", dirs.path("bin").toUtf8() + ":" + m_path);
        }
    }
    void TearDown() override
    {
        if (!m_path.isEmpty())
            qputenv("PATH", m_path);
    }
    // Opens the file and waits for the opener to end: its code and what it said.
    QPair<int, QString> open(const QString& file)
    {
        DesktopShell shell;
        QEventLoop loop;
        QPair<int, QString> result{-100, QString()};
        const bool started =
            shell.openWatched(QUrl::fromLocalFile(file), [&](int code, const QString& errors) {
                result = {code, errors};
                loop.quit();
            });
        EXPECT_TRUE(started);
        if (started) {
            QTimer::singleShot(60000, &loop, &QEventLoop::quit);
            loop.exec();
        }
        return result;
    }

private:
    QByteArray m_path;
};

TEST_F(DesktopShellTest, ABrowserThatFailsIsHeardOfAndOneThatShowsThePageIsNot)
{
    const QString page = dirs.writeFile("help/index.html", "<html/>");
    opener("echo \"$1\" > \"$(dirname \"$0\")/asked\"\n"
           "echo 'firefox: cannot open display' >&2\nexit 3\n");
    const QPair<int, QString> failed = open(page);
    EXPECT_EQ(failed.first, 3);
    EXPECT_EQ(failed.second.trimmed(), "firefox: cannot open display");
    // The file itself, not a URL, goes to the opener.
    EXPECT_EQ(readFile(dirs.path("bin/asked")).trimmed(), page.toUtf8());

    opener("exit 0\n");
    EXPECT_EQ(open(page).first, 0);
}

} // namespace
} // namespace gf::test
