/*
 * Runs the built program as a child process, as a user would from a terminal with no display, and
 * checks its exit code, standard output and standard error. A few tests call runCommandLine() and
 * findCliCommand() directly instead. runProgram() strips the display variables, waits at most
 * thirty seconds and folds crashes and timeouts into code -1. Several tests chain runs:
 * --import-ini first makes a .sca project in the test folder, then --build, --export-ini or
 * --frame-at works on it.
 */
#include "app/commandline.h"
#include "glimmerfold/version.h"
#include "project/projectcipher.h"
#include "tests/support/testfolders.h"

#include <vector>

#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>

using gf::test::readFile;

namespace
{

// `code` is -1 when the program crashed or timed out, so it cannot be mistaken for an exit code
// the program chose.
struct ProgramRun {
    int code;
    QString out;
    QString err;
};

// Runs the program as a user would from a terminal without a display.
// Variables in `unset` are taken out of its environment as well.
ProgramRun runProgram(const QStringList& args, const QStringList& unset = {})
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& name : unset)
        env.remove(name);
    // With these three variables gone Qt has no display to open, so every command here must work
    // without one.
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    p.setProcessEnvironment(env);
    p.start(GLIMMERFOLD_BIN, args);
    // On a timeout the process is killed and reaped before returning, so the QProcess is not
    // destroyed while its child still runs; the result then carries "timed out" in `err`.
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        return {-1, {}, "timed out"};
    }
    // exitCode() means nothing after a crash, so only a normal exit passes its code through.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

// FoldersTest supplies `dirs`, the folder that holds each test's input and output files.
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

TEST_F(CommandLineTest, HelpIsMadeFromTheTableOfCommands)
{
    const ProgramRun help = runProgram({"--help"});
    ASSERT_EQ(help.code, 0) << help.err.toStdString();
    EXPECT_TRUE(help.err.isEmpty()) << help.err.toStdString();
    EXPECT_TRUE(help.out.startsWith("Usage: ")) << help.out.toStdString();
    const char* const shown[] = {
        "[PROJECT.sca]",
        "Glimmerfold 1.2 - slide-show screen savers from your pictures",
        "-h, --help",
        "--version",
        "--export-ini PROJECT.sca OUT.ini",
        "--import-ini IN.ini PROJECT.sca",
        "--build PROJECT.sca --output OUT.scr|OUT.exe",
        "--render-transition STYLE --progress P",
        "--transition-sheet --progress P --out SHEET.png",
        "--frame-at MS --size WxH --out FILE.png PROJECT.sca",
    };
    for (const char* text : shown)
        EXPECT_TRUE(help.out.contains(text)) << text << "\n" << help.out.toStdString();
    // "-h" must print exactly the same text as "--help", byte for byte.
    EXPECT_EQ(runProgram({"-h"}).out, help.out);
}

TEST_F(CommandLineTest, VersionComesFromTheBuild)
{
    // The constants are pinned as literals, and the --version line is built from kDisplayName, so
    // the build's version and the printed one must agree.
    EXPECT_STREQ(gf::kVersion, "1.2");
    EXPECT_STREQ(gf::kDisplayName, "Glimmerfold 1.2");
    const ProgramRun v = runProgram({"--version"});
    EXPECT_EQ(v.code, 0);
    EXPECT_EQ(v.out, QString::fromLatin1(gf::kDisplayName) + "\n");
    EXPECT_TRUE(v.err.isEmpty()) << v.err.toStdString();
}

TEST_F(CommandLineTest, AnythingButACommandIsAnUnknownOptionWithExitTwo)
{
    // A command's option takes no value of its own, and "-h" is the only short form.
    for (const char* arg :
         {"--no-such-thing", "--export-ini=a.sca", "--version=2", "--", "--HELP"}) {
        // A trailing "more" shows that the first argument alone decides the error: exit code 2,
        // this exact line on stderr and nothing on stdout.
        const ProgramRun r = runProgram({arg, "more"});
        EXPECT_EQ(r.code, 2) << arg;
        EXPECT_EQ(r.err, QString("Unknown option %1. Try glimmerfold --help.\n").arg(arg)) << arg;
        EXPECT_TRUE(r.out.isEmpty()) << arg;
    }
}

TEST_F(CommandLineTest, NoArgumentOrAProjectPathStartsTheWindow)
{
    // In each case runCommandLine() must return -1, meaning no command ran and the window starts.
    // A project path that merely contains "--build", Qt's own "-platform" option, and "--version"
    // placed after a project path all fall through to the window.
    const std::vector<std::vector<const char*>> starts = {
        {"glimmerfold"},
        {"glimmerfold", "show.sca"},
        {"glimmerfold", "/home/me/My Shows/--build.sca"},
        {"glimmerfold", "-platform", "offscreen"},
        {"glimmerfold", "show.sca", "--version"},
    };
    for (const auto& args : starts) {
        std::vector<char*> argv;
        for (const char* a : args)
            argv.push_back(const_cast<char*>(a));
        argv.push_back(nullptr);
        // argv ends in a null pointer, as main's does; args.back() names the failing case.
        EXPECT_EQ(gf::runCommandLine(int(args.size()), argv.data()), -1) << args.back();
    }
}

TEST_F(CommandLineTest, TheFirstArgumentNamesTheCommand)
{
    struct Case {
        const char* first;
        const char* command; // null: none
    };
    const Case cases[] = {{"-h", "--help"},
                          {"--help", "--help"},
                          {"--version", "--version"},
                          {"--build", "--build"},
                          {"--export-ini", "--export-ini"},
                          {"--bui", nullptr},
                          {"build", nullptr},
                          {"-v", nullptr}};
    for (const Case& c : cases) {
        // Only exact names match: the prefix "--bui", the bare word "build" and the short form
        // "-v" all give null.
        const gf::CliCommand* found = gf::findCliCommand(c.first);
        if (!c.command) {
            EXPECT_EQ(found, nullptr) << c.first;
            continue;
        }
        ASSERT_NE(found, nullptr) << c.first;
        EXPECT_STREQ(found->option, c.command);
    }
}

TEST_F(CommandLineTest, WithoutADesktopSessionOnlyTheCommandsOwnLinesArePrinted)
{
    // Without a runtime folder Qt notes that it chose one when the build asks for its working
    // folder; the command prints nothing of that.
    const QString ini = dirs.writeFile("in.ini", "[Picture]\r\nImageCount=0\r\n");
    const QString sca = dirs.path("p.sca");
    ASSERT_EQ(runProgram({"--import-ini", ini, sca}).code, 0);
    // With XDG_RUNTIME_DIR unset, Qt would report the runtime folder it picked; the build must
    // still leave stderr empty and print a "wrote" line.
    const ProgramRun run =
        runProgram({"--build", sca, "--output", dirs.path("out.scr")}, {"XDG_RUNTIME_DIR"});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(run.err, QString());
    EXPECT_TRUE(run.out.contains(QLatin1String("wrote"))) << run.out.toStdString();
}

TEST_F(CommandLineTest, ImportThenExportGivesTheSameText)
{
    // CRLF line ends are kept so that the round trip can be compared byte for byte; the .sca holds
    // the enciphered text, not the plain text.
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
    // Because `blocker` is a regular file, blocker/p.sca cannot be created, and the error must
    // name p.sca.
    QString blocker = dirs.writeFile("blocker", "a file, not a folder");
    ProgramRun unwritable = runProgram({"--import-ini", ini, blocker + "/p.sca"});
    EXPECT_NE(unwritable.code, 0);
    EXPECT_TRUE(unwritable.err.contains("p.sca")) << unwritable.err.toStdString();

    // A missing argument is a usage error, exit code 2, unlike the file failures above, which only
    // need a nonzero code.
    ProgramRun usage = runProgram({"--export-ini", "only-one"});
    EXPECT_EQ(usage.code, 2);
}

TEST_F(CommandLineTest, FrameAtDrawsTheShowsFrameIntoAPicture)
{
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString bmp = dirs.path("red.bmp");
    ASSERT_TRUE(picture.save(bmp));
    // One picture, the red 40x30 bitmap, with transition mode 1 and a background colour, so the
    // frame's centre shows either the background or the picture depending on the time asked for.
    const QString ini = dirs.writeFile(
        "in.ini", QStringLiteral("[Picture]\nImageCount=1\n[Pictures]\nFile0=%1\nFile0Size=2\n"
                                 "File0TransitionMode=1\n[Background]\nBackgroundColor=16711680\n")
                      .arg(bmp)
                      .toUtf8());
    const QString sca = dirs.path("p.sca");
    ASSERT_EQ(runProgram({"--import-ini", ini, sca}).code, 0);

    // As the first scene's wipe starts, the background (blue); after it, the scene stretched over
    // the frame.
    const QString out = dirs.path("frame.png");
    // Each time is drawn at 64x48 and only the centre pixel (32, 24) is checked: at 0 ms it shows
    // the background, and at 1500 ms the stretched red picture.
    for (const auto& [ms, colour] : {std::pair{"0", QColor(Qt::blue)}, {"1500", QColor(Qt::red)}}) {
        const ProgramRun r = runProgram({"--frame-at", ms, "--size", "64x48", "--out", out, sca});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        const QImage frame(out);
        ASSERT_EQ(frame.size(), QSize(64, 48)) << ms;
        EXPECT_EQ(frame.pixelColor(32, 24), colour) << ms;
    }

    // Each faulty invocation pairs an exit code with a piece of text that stderr must contain.
    const struct {
        QStringList args;
        int code;
        const char* said;
    } faults[] = {
        {{"--frame-at", "1500", "--size", "64x48", sca}, 2, "are needed"},
        {{"--frame-at", "--size", "64x48", "--out", out, sca}, 2, "needs a time"},
        {{"--frame-at", "soon", "--size", "64x48", "--out", out, sca}, 2, "soon"},
        {{"--frame-at", "1500", "--size", "64", "--out", out, sca}, 2, "WIDTHxHEIGHT"},
        {{"--frame-at", "1500", "--size", "64x48", "--out", dirs.path("f.gif"), sca}, 2, "f.gif"},
        {{"--frame-at", "1500", "--size", "64x48", "--out", out, dirs.path("none.sca")},
         1,
         "none.sca"},
    };
    // Argument faults (missing --out, a missing or non-numeric time, a size without "x", an
    // unsupported .gif output) exit with 2; a missing project file exits with 1. In both cases
    // stderr names the problem.
    for (const auto& f : faults) {
        const ProgramRun r = runProgram(f.args);
        EXPECT_EQ(r.code, f.code) << f.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(f.said)) << r.err.toStdString();
    }
}
