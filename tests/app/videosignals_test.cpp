// A video made from the command line and stopped by a signal leaves nothing behind.
#include "project/projectcipher.h"
#include "tests/support/testfolders.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <csignal>

namespace gf::test
{
namespace
{

class VideoSignalsTest : public FoldersTest
{
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable("ffmpeg").isEmpty())
            GTEST_SKIP() << "ffmpeg is not installed (scripts/install-deps.sh installs it)";
    }

    // Two scenes of two minutes each: long enough to be stopped half way.
    QString longShow()
    {
        QByteArray ini = "[Picture]\nImageCount=2\nShowImageRandomly=0\n[Pictures]\n";
        for (int n = 0; n < 2; ++n) {
            QImage img(64, 48, QImage::Format_RGB32);
            img.fill(n ? Qt::blue : Qt::red);
            const QString picture = dirs.path(QStringLiteral("media/%1.bmp").arg(n));
            img.save(picture, "BMP");
            const QByteArray f = "File" + QByteArray::number(n);
            ini += f + "=" + picture.toUtf8() + "\n" + f + "SceneDuration=120\n" + f +
                   "TransitionMode=-2\n" + f + "ShowCaption=0\n";
        }
        const QString plain = dirs.writeFile("proj/long.ini", ini);
        const QString sca = dirs.path("proj/long.sca");
        encipherFile(plain, sca);
        return sca;
    }
};

// SIGINT, SIGTERM or SIGHUP while the frames are made: the program removes the part it wrote
// and ends by the signal, as a program stopped from the terminal does.
TEST_F(VideoSignalsTest, AStopSignalLeavesNoPartOfTheVideo)
{
    const QString sca = longShow();
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        const QString folder = dirs.path(QStringLiteral("out%1").arg(signal));
        QDir().mkpath(folder);
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("DISPLAY");
        // Its private folder, to see that the copy of the project it made is gone too.
        const QString run = dirs.path(QStringLiteral("run%1").arg(signal));
        QDir().mkpath(run);
        QFile::setPermissions(run, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                       QFileDevice::ExeOwner);
        env.insert("XDG_RUNTIME_DIR", run);
        program.setProcessEnvironment(env);
        program.start(GLIMMERFOLD_BIN, {"--build", sca, "--output", folder + "/show.mp4", "--size",
                                        "160x120", "--fps", "10"});
        ASSERT_TRUE(program.waitForStarted(30000));
        // Stopped once the frames go into ffmpeg (a progress line says so).
        QByteArray said;
        while (!said.contains("] frame ") && program.waitForReadyRead(60000))
            said += program.readAllStandardOutput();
        ASSERT_TRUE(said.contains("] frame ")) << said.toStdString();
        ::kill(pid_t(program.processId()), signal);
        ASSERT_TRUE(program.waitForFinished(60000));
        EXPECT_EQ(program.exitStatus(), QProcess::CrashExit)
            << program.readAllStandardError().toStdString();
        EXPECT_EQ(program.exitCode(), signal);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
        QStringList left;
        for (QDirIterator it(run, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
             it.hasNext();)
            left << it.next();
        EXPECT_EQ(left, QStringList());
    }
}

} // namespace
} // namespace gf::test
