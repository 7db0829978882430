/*
 * Runs test work without root's rights. A forked child drops to kOtherUserId when running as root
 * and sends its exit code and text back through a pipe. Folders are handed to that user
 * recursively, and a setpriv command line starts programs as that user.
 */
#include "tests/support/otheruser.h"

#include <QDirIterator>
#include <QFile>
#include <cerrno>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace gf::test
{

bool runsAsRoot()
{
    return ::geteuid() == 0;
}

ChildReport runAsOtherUser(const std::function<int(QByteArray& text)>& work)
{
    ChildReport report;
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return report;
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        return report;
    }
    if (pid == 0) {
        ::close(pipeEnds[0]);
        // Groups are cleared and the group id is set before the user id, because after setuid the
        // process can no longer change them. A failure here exits with 125; 124 remains the code
        // when the work throws.
        if (runsAsRoot() && (::setgroups(0, nullptr) != 0 || ::setgid(kOtherUserId) != 0 ||
                             ::setuid(kOtherUserId) != 0))
            ::_exit(125);
        QByteArray text;
        int code = 124;
        try {
            code = work(text);
        } catch (...) {
            text = "the work in the child threw";
        }
        // Keeps writing until all the text is sent, retrying after EINTR and carrying on after
        // partial writes. _exit then ends the child without running the test's destructors or exit
        // handlers.
        for (qsizetype done = 0; done < text.size();) {
            const ssize_t n =
                ::write(pipeEnds[1], text.constData() + done, std::size_t(text.size() - done));
            if (n <= 0 && errno != EINTR)
                break;
            done += n > 0 ? n : 0;
        }
        ::_exit(code);
    }
    ::close(pipeEnds[1]);
    char buffer[4096];
    for (;;) {
        // Reads until end of file, which comes when the child exits and its write end closes. The
        // parent closed its own write end above; without that, read would never return 0.
        const ssize_t n = ::read(pipeEnds[0], buffer, sizeof buffer);
        if (n > 0)
            report.text.append(buffer, n);
        else if (n == 0 || errno != EINTR)
            break;
    }
    ::close(pipeEnds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    report.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return report;
}

void handToOtherUser(const QString& path)
{
    if (!runsAsRoot())
        return;
    ::lchown(QFile::encodeName(path).constData(), kOtherUserId, kOtherUserId);
    QDirIterator it(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        ::lchown(QFile::encodeName(it.next()).constData(), kOtherUserId, kOtherUserId);
}

QStringList otherUserCommand(const QString& program, const QStringList& arguments)
{
    return QStringList{QStringLiteral("setpriv"), QStringLiteral("--reuid=%1").arg(kOtherUserId),
                       QStringLiteral("--regid=%1").arg(kOtherUserId),
                       QStringLiteral("--clear-groups"), program} +
           arguments;
}

} // namespace gf::test
