#include "project/projectcipher.h"
#include "tests/support/testfolders.h"

#include <QProcess>
#include <gtest/gtest.h>

using gf::test::readFile;

namespace
{

struct ProgramRun {
    int code;
    QString out;
    QString err;
};

// Runs the program as a user would from a terminal without a display.
ProgramRun runProgram(const QStringList& args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    p.setProcessEnvironment(env);
    p.start(GLIMMERFOLD_BIN, args);
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        return {-1, {}, "timed out"};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

class CommandLineTest : public gf::test::FoldersTest
{
};

TEST_F(CommandLineTest, VersionAndHelpWithoutADisplay)
{
    ProgramRun v = runProgram({"--version"});
    EXPECT_EQ(v.code, 0);
    EXPECT_EQ(v.out, "Glimmerfold 1.2\n");
    ProgramRun h = runProgram({"--help"});
    EXPECT_EQ(h.code, 0);
    EXPECT_TRUE(h.out.contains("--export-ini PROJECT.sca OUT.ini"));
    EXPECT_TRUE(h.out.contains("--import-ini IN.ini PROJECT.sca"));
    ProgramRun bad = runProgram({"--no-such-thing"});
    EXPECT_NE(bad.code, 0);
    EXPECT_TRUE(bad.err.contains("--no-such-thing"));
}

TEST_F(CommandLineTest, ImportThenExportGivesTheSameText)
{
    const QByteArray text = "[Transition]\r\n119=0\r\n[Picture]\r\nImageCount=0\r\n";
    QString ini = dirs.writeFile("in.ini", text);
    QString sca = dirs.path("p.sca");
    QString back = dirs.path("back.ini");
    EXPECT_EQ(runProgram({"--import-ini", ini, sca}).code, 0);
    EXPECT_EQ(readFile(sca), gf::encipher(text));
    EXPECT_EQ(runProgram({"--export-ini", sca, back}).code, 0);
    EXPECT_EQ(readFile(back), text);
}

TEST_F(CommandLineTest, MissingOrUnwritableFilesFailWithTheirName)
{
    ProgramRun missing =
        runProgram({"--export-ini", dirs.path("nothing.sca"), dirs.path("out.ini")});
    EXPECT_NE(missing.code, 0);
    EXPECT_TRUE(missing.err.contains("nothing.sca")) << missing.err.toStdString();

    QString ini = dirs.writeFile("in.ini", "[A]\r\nB=1\r\n");
    QString blocker = dirs.writeFile("blocker", "a file, not a folder");
    ProgramRun unwritable = runProgram({"--import-ini", ini, blocker + "/p.sca"});
    EXPECT_NE(unwritable.code, 0);
    EXPECT_TRUE(unwritable.err.contains("p.sca")) << unwritable.err.toStdString();

    ProgramRun usage = runProgram({"--export-ini", "only-one"});
    EXPECT_EQ(usage.code, 2);
}
