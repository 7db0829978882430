// Two users' tools on one machine: each runs as the one instance of its user, in a working
// folder of its own, and neither blocks, answers or shares files with the other. The tool runs
// as two real processes, one as root and one as "nobody".
#include "project/projectcipher.h"
#include "tests/support/otheruser.h"
#include "tests/support/testfolders.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

constexpr QFile::Permissions kPrivate = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
constexpr QFile::Permissions kPassage = kPrivate | QFile::ExeGroup | QFile::ExeOther;

// One user of the machine and the places its desktop gives it.
struct User {
    const char* name;
    bool other; // nobody, started through setpriv; else the user running the test (root)
    QString home;
    QString runtime; // empty: the desktop gives none
    QString temp;
    unsigned uid() const { return other ? gf::test::kOtherUserId : unsigned(::geteuid()); }
    // Where the tool makes its private working folder: in the runtime folder, or without one
    // in a folder of the user's own below the temporary folder.
    QString working() const
    {
        return runtime.isEmpty() ? temp + QStringLiteral("glimmerfold-%1/").arg(uid())
                                 : runtime + QStringLiteral("glimmerfold/");
    }
};

class TwoUsersTest : public gf::test::FoldersTest
{
protected:
    void TearDown() override
    {
        for (const auto& p : running) {
            p->terminate();
            if (!p->waitForFinished(10000)) {
                p->kill();
                p->waitForFinished();
            }
        }
    }

    // The tool, linked into a folder of the test so that root's tool keeps its Runs.ini and
    // readme files there and not beside the build's tool.
    QString tool()
    {
        const QString copy = dirs.path("program/glimmerfold");
        if (!QFileInfo::exists(copy) && ::link(QFile::encodeName(GLIMMERFOLD_BIN).constData(),
                                               QFile::encodeName(copy).constData()) != 0)
            QFile::copy(GLIMMERFOLD_BIN, copy);
        return copy;
    }

    // Starts the tool as the user, without a display.
    QProcess& start(const User& u, const QStringList& arguments = {})
    {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "XDG_DATA_HOME",
                                 "XDG_CACHE_HOME", "XDG_CONFIG_HOME"})
            env.remove(name);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("HOME", u.home);
        env.insert("TMPDIR", u.temp);
        if (!u.runtime.isEmpty())
            env.insert("XDG_RUNTIME_DIR", u.runtime);
        p->setProcessEnvironment(env);
        p->setWorkingDirectory(u.home);
        if (u.other) {
            const QStringList command = gf::test::otherUserCommand(tool(), arguments);
            p->start(command.first(), command.mid(1));
        } else {
            p->start(tool(), arguments);
        }
        running.push_back(std::move(p));
        return *running.back();
    }

    // Waits until the user's tool is the running instance and serves that user's later starts;
    // false when it ended first or never got there. Its working project is made before its
    // event loop runs, and a later start handed over in between waits for the answer and, on a
    // busy machine, may give up and start on its own: so the tool counts as running only once
    // it answers on its socket, as a later start without a project would ask it.
    static bool waitUntilRunning(QProcess& p, const User& u)
    {
        const QString working = u.working() + QStringLiteral("globalscreensaverini.ini");
        QDeadlineTimer deadline(60000);
        while (!QFileInfo::exists(working) && !deadline.hasExpired()) {
            if (p.state() == QProcess::NotRunning || p.waitForFinished(50))
                return false;
        }
        const QString socket =
            (u.runtime.isEmpty() ? u.working() : u.runtime) + QStringLiteral("Ambervane.socket");
        while (!deadline.hasExpired()) {
            if (p.state() == QProcess::NotRunning)
                return false;
            if (answersFront(socket, deadline))
                return QFileInfo::exists(working) && p.state() == QProcess::Running;
            if (p.waitForFinished(50))
                return false;
        }
        return false;
    }

    // Asks the instance listening on `socket` to come to the front; true once it has taken it.
    static bool answersFront(const QString& socket, const QDeadlineTimer& deadline)
    {
        QLocalSocket s;
        s.connectToServer(socket);
        if (!s.waitForConnected(1000))
            return false;
        s.write("FRONT\n");
        if (!s.waitForBytesWritten(1000))
            return false;
        QByteArray answer;
        while (!answer.contains('\n') && !deadline.hasExpired() &&
               s.waitForReadyRead(int(std::min<qint64>(deadline.remainingTime(), 1000))))
            answer += s.readAll();
        return answer == "TAKEN\n";
    }

    std::vector<std::unique_ptr<QProcess>> running;
};

} // namespace

TEST_F(TwoUsersTest, EachUsersToolRunsAloneInAWorkingFolderOfItsOwn)
{
    if (!gf::test::runsAsRoot())
        GTEST_SKIP() << "starting the tool as a second user needs root (setpriv to uid 65534)";
    // The other user must reach the folders made for it below the test's own.
    QFile::setPermissions(dirs.root(), kPassage);
    struct Case {
        const char* what;
        bool runtimeFolders; // each user has a runtime folder; else the desktop gives none
        bool otherFirst;     // nobody's tool is running when root's starts; else the other way
    };
    const Case cases[] = {
        {"runtime folders, root first", true, false},
        {"runtime folders, nobody first", true, true},
        {"no runtime folder and one temporary folder, root first", false, false},
        {"no runtime folder and one temporary folder, nobody first", false, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString base = dirs.path(QStringLiteral("case%1/").arg(++n));
        QFile::setPermissions(base, kPassage);
        // One temporary folder for everybody, as /tmp is.
        const QString temp = dirs.path(QStringLiteral("case%1/tmp/").arg(n));
        ::chmod(QFile::encodeName(temp).constData(), 01777);
        User root{"root", false, dirs.path(QStringLiteral("case%1/root/").arg(n)), QString(), temp};
        User other{"nobody", true, dirs.path(QStringLiteral("case%1/nobody/").arg(n)), QString(),
                   temp};
        for (User* u : {&root, &other}) {
            QDir().mkpath(u->home);
            if (c.runtimeFolders) {
                u->runtime = dirs.path(QStringLiteral("case%1/run-%2/").arg(n).arg(u->name));
                QDir().mkpath(u->runtime);
                QFile::setPermissions(u->runtime, kPrivate);
            } else {
                // What the desktop falls back to is taken (here by a file), so it gives the
                // tool no runtime folder.
                dirs.writeFile(QStringLiteral("case%1/tmp/runtime-%2").arg(n).arg(u->name), "");
            }
        }
        gf::test::handToOtherUser(other.home);
        if (!other.runtime.isEmpty())
            gf::test::handToOtherUser(other.runtime);

        const User& first = c.otherFirst ? other : root;
        const User& second = c.otherFirst ? root : other;
        QProcess& firstTool = start(first);
        ASSERT_TRUE(waitUntilRunning(firstTool, first)) << firstTool.readAllStandardError().data();
        QProcess& secondTool = start(second);
        // The second user's start is neither handed to the first user's tool (it would end at
        // once) nor held up by it (it would say so and start without being the one instance).
        EXPECT_TRUE(waitUntilRunning(secondTool, second))
            << "the second start ended with " << secondTool.exitCode();
        EXPECT_EQ(firstTool.state(), QProcess::Running);

        // The second user's next start goes to that user's own tool, which opens its project.
        const QByteArray mark = "Id=show of case " + QByteArray::number(n);
        const QString show = dirs.writeFile(QStringLiteral("case%1/show.sca").arg(n),
                                            gf::encipher("[Identify]\r\n" + mark + "\r\n"));
        QProcess& again = start(second, {show});
        EXPECT_TRUE(again.waitForFinished(60000));
        EXPECT_EQ(again.exitCode(), 0) << again.readAllStandardError().data();
        const QString secondWorking = second.working() + "globalscreensaverini.ini";
        QDeadlineTimer opened(60000);
        while (!gf::test::readFile(secondWorking).contains(mark) && !opened.hasExpired() &&
               secondTool.state() == QProcess::Running)
            secondTool.waitForFinished(50);
        EXPECT_TRUE(gf::test::readFile(secondWorking).contains(mark));
        EXPECT_FALSE(
            gf::test::readFile(first.working() + "globalscreensaverini.ini").contains(mark));

        for (QProcess* p : {&firstTool, &secondTool}) {
            p->terminate();
            p->waitForFinished(10000);
        }
        const QByteArray secondSaid = secondTool.readAllStandardError();
        EXPECT_FALSE(secondSaid.contains("another instance")) << secondSaid.data();

        // Each working folder is private to its user.
        EXPECT_NE(first.working(), second.working());
        for (const User* u : {&first, &second}) {
            SCOPED_TRACE(u->name);
            struct stat st = {};
            ASSERT_EQ(::lstat(QFile::encodeName(u->working()).constData(), &st), 0);
            EXPECT_TRUE(S_ISDIR(st.st_mode));
            EXPECT_EQ(st.st_mode & 07777, 0700u);
            EXPECT_EQ(st.st_uid, u->uid());
        }
    }
}
