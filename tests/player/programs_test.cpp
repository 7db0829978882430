// The player and installer programs, run on files built with the real stub files beside the
// tool: what they list and extract, how they install, and how they meet damaged files.
#include "output/bareplayer.h"
#include "output/buildroutine.h"
#include "output/outputfile.h"
#include "project/projectkeys.h"
#include "tests/output/buildfixture.h"
#include "tests/support/privatedisplay.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <unistd.h>

namespace gf::test
{
namespace
{

using namespace gf::ini;

// Outcome of one child process. code stays -1 when the run timed out and was killed, is -2 when
// the process did not exit normally, and is the exit code otherwise.
struct ProgramRun {
    int code = -1;
    QString out, err;
};

// Builds outputs from the real stub files next to the tool, so the results can be executed and
// their output checked.
class ProgramsTest : public BuildFixture
{
protected:
    // Takes the fixture's request and swaps in the stubs: GF_PLAYER_STUB as the player and ST.dat
    // as the setup program for self-installers.
    BuildRequest realRequest(const QString& output, OutputType type)
    {
        BuildRequest r = request(output, type);
        r.playerStubFile = QStringLiteral(GF_PLAYER_STUB);
        r.setupStubFile = QStringLiteral(GF_PROGRAM_DIR "/ST.dat");
        return r;
    }

    // Two scenes (one with a sound), a splash and a music entry.
    QString buildReal(OutputType type = OutputType::ScreenSaver)
    {
        // Pieces are short marker strings, compared later through real() with the same marker.
        // Scene 0 has a picture and a sound; scene 1 has only a picture, whose upper-case ".JPG"
        // is kept by both the listing and the extraction.
        addScene(0, media("p0.jpg", "<scene zero>"), media("bell.wav", "<bell>"));
        addScene(1, media("PHOTO.JPG", "<scene one>"));
        IniStore p = project();
        p.writeString(section::Splash, key::SplashScreenImage, media("s.gif", "<splash>"));
        p.writeInteger(section::Music, key::MusicCount, 1);
        p.writeString(section::Musics, musicKey(1), media("tune.mp3", "<tune>"));
        // "Lights" becomes the installed file name Lights.scr and the launcher Lights.desktop in
        // the setup tests.
        p.writeString(section::CustomizeSettingDlg, key::ScreensaverName, "Lights");
        const QString out =
            dirs.path(type == OutputType::ScreenSaver ? "out/real.scr" : "out/real.exe");
        return buildOutput(realRequest(out, type), progress);
    }

    // Runs a program with the system environment and waits up to 30 seconds; display=false makes
    // sure the program finds no display.
    ProgramRun run(const QString& program, const QStringList& args, bool display = true)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets windows be created without any display server.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        if (!display) {
            // Without a display, xcb is chosen and DISPLAY and WAYLAND_DISPLAY are removed, so the
            // program meets the "no display is set" case.
            env.insert("QT_QPA_PLATFORM", "xcb");
            env.remove("DISPLAY");
            env.remove("WAYLAND_DISPLAY");
        }
        // Keeps the child's temporary files inside the test's own folder; mkpath is needed because
        // the folder may not exist yet.
        env.insert("TMPDIR", dirs.path("childtmp"));
        QDir().mkpath(dirs.path("childtmp"));
        p.setProcessEnvironment(env);
        p.start(program, args);
        ProgramRun r;
        // On timeout the process is killed and reaped so it cannot outlive the test, and r is
        // returned with code -1.
        if (!p.waitForFinished(30000)) {
            p.kill();
            p.waitForFinished();
            ADD_FAILURE() << program.toStdString() << " did not finish";
            return r;
        }
        r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

    // A copy of a file with changed bytes, executable.
    QString damagedCopy(const QString& name, const QByteArray& bytes)
    {
        // Every case writes to the same name under out/, overwriting the previous copy; the copy
        // is made executable because the file itself is the program that is run.
        const QString path = dirs.writeFile("out/" + name, bytes);
        makeExecutable(path);
        return path;
    }
};

TEST_F(ProgramsTest, PlayerListsItsPieces)
{
    const QString scr = buildReal();
    const ProgramRun r = run(scr, {"--list"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QByteArray bytes = readFile(scr);
    // The file ends with two little-endian 32-bit words, the INI length M at size-8 and then a
    // trailer value that the listing prints as "Trailer: 1". The INI fills the M bytes before
    // them, so end is where the last piece stops.
    const qint32 M = le32At(bytes, bytes.size() - 8);
    const qint64 end = bytes.size() - 8 - M;
    const qint64 p1 = real("<scene one>").size(), s0 = real("<bell>").size(),
                 p0 = real("<scene zero>").size(), splash = real("<splash>").size(),
                 m1 = real("<tune>").size();
    // Pieces follow the player in this order: scene 2's picture, scene 1's sound, scene 1's
    // picture, the splash, then the music. The player is whatever comes before them from offset 0.
    // For example, with end 1000 and 100 bytes of pieces, the player is 900 bytes and the first
    // piece starts at 900.
    const qint64 player = end - m1 - splash - p0 - s0 - p1;
    // Offset and size are right-justified to 12 columns, the role is left-justified to 20, fields
    // are separated by two spaces, and the stored extension comes last.
    auto row = [](qint64 offset, qint64 size, const QString& role, const QString& type) {
        return QStringLiteral("%1  %2  %3  %4\n")
            .arg(QString::number(offset).rightJustified(12),
                 QString::number(size).rightJustified(12), role.leftJustified(20), type);
    };
    // The listing counts scenes from 1, while addScene counts from 0, so index 1 appears as "scene
    // 2".
    const QString expected = QStringLiteral("%1  %2  player program\n")
                                 .arg(QString::number(0).rightJustified(12),
                                      QString::number(player).rightJustified(12)) +
                             row(player, p1, "picture of scene 2", ".JPG") +
                             row(player + p1, s0, "sound of scene 1", ".wav") +
                             row(player + p1 + s0, p0, "picture of scene 1", ".jpg") +
                             row(player + p1 + s0 + p0, splash, "splash", ".gif") +
                             row(player + p1 + s0 + p0 + splash, m1, "music 1", ".mp3");
    EXPECT_TRUE(r.out.contains(expected)) << r.out.toStdString();
    // The rows are followed by the INI length, which equals M, and the trailer value 1.
    EXPECT_TRUE(r.out.contains(QStringLiteral("INI length: %1\nTrailer: 1\n").arg(M)))
        << r.out.toStdString();
}

TEST_F(ProgramsTest, PlayerExtractsTheIniAndEveryFile)
{
    const QString scr = buildReal();
    const QString into = dirs.path("extracted");
    const ProgramRun r = run(scr, {"--extract", into});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // Extracted names use the 0-based scene index and the stored extension, and sit beside
    // project.ini; entryList sorts them by name.
    EXPECT_EQ(QDir(into).entryList(QDir::Files, QDir::Name),
              (QStringList{"music1.mp3", "project.ini", "scene0-picture.jpg", "scene0-sound.wav",
                           "scene1-picture.JPG", "splash.gif"}));
    EXPECT_EQ(readFile(into + "/scene1-picture.JPG"), real("<scene one>"));
    EXPECT_EQ(readFile(into + "/scene0-picture.jpg"), real("<scene zero>"));
    EXPECT_EQ(readFile(into + "/scene0-sound.wav"), real("<bell>"));
    EXPECT_EQ(readFile(into + "/splash.gif"), real("<splash>"));
    EXPECT_EQ(readFile(into + "/music1.mp3"), real("<tune>"));
    // The extracted project.ini must match the embedded INI byte for byte.
    EXPECT_EQ(readFile(into + "/project.ini"), embeddedIni(readFile(scr)));
}

TEST_F(ProgramsTest, PlayerMeetsDamagedFilesWithAClearMessage)
{
    const QByteArray bytes = readFile(buildReal());
    const qint32 M = le32At(bytes, bytes.size() - 8);
    // Changes File1DiskSize in the embedded INI to 99999999, then writes a new trailer whose
    // length M is adjusted by the difference in text length. The file stays well-formed and only
    // the size is impossible. For example, if the picture is 11 bytes, "File1DiskSize=11" (16
    // characters) becomes 22 characters, so M grows by 6.
    QByteArray hugeSize = bytes;
    const QByteArray size1 = "File1DiskSize=" + QByteArray::number(real("<scene one>").size());
    const qsizetype at = hugeSize.indexOf(size1);
    ASSERT_GT(at, 0);
    QByteArray sized = "File1DiskSize=99999999";
    const qsizetype n = size1.size();
    // The mid() length stops 8 bytes before the end, so the old trailer is dropped before the new
    // one is appended.
    hugeSize = bytes.left(at) + sized + bytes.mid(at + n, bytes.size() - 8 - at - n);
    hugeSize += le32(M + qint32(sized.size() - n)) + le32(1);

    struct Case {
        const char* name;
        QByteArray bytes;
        const char* says;
    };
    // Each case must produce its own message: 5 missing bytes break the trailer, an INI length of
    // 2147483392 cannot fit, a piece size is too large, and appended zeros cannot be read as a
    // show.
    const Case cases[] = {
        {"truncated", bytes.left(bytes.size() - 5), "is not a screen saver made by Glimmerfold"},
        {"INI length beyond the start", bytes.left(bytes.size() - 8) + le32(0x7fffff00) + le32(1),
         "announces a project of 2147483392 bytes"},
        {"sizes beyond the start", hugeSize, "add up to more than the file holds"},
        // Not taken for the tool's preview player, which ends with 0 too.
        {"zeros appended", bytes + QByteArray(4096, '\0'),
         "bytes follow its player program and hold no show"},
    };
    for (const Case& c : cases) {
        const QString path = damagedCopy("damaged.scr", c.bytes);
        // Every damaged file is tried with --list, /s and --extract. Each must exit with 1, give
        // the expected message, and never mention "globalscreensaverini".
        for (const QStringList& args :
             {QStringList{"--list"}, QStringList{"/s"}, QStringList{"--extract", dirs.path("x")}}) {
            const ProgramRun r = run(path, args);
            EXPECT_EQ(r.code, 1) << c.name << " " << args.join(' ').toStdString();
            EXPECT_TRUE(r.err.contains(c.says)) << c.name << ": " << r.err.toStdString();
            EXPECT_FALSE(r.err.contains("globalscreensaverini")) << c.name;
        }
    }
    // After all cases the extraction folder holds no project.ini, so --extract writes nothing from
    // a damaged file.
    EXPECT_FALSE(QFileInfo::exists(dirs.path("x/project.ini")));
}

TEST_F(ProgramsTest, PlayerPrintsTheLicencesOfWhatItHolds)
{
    const ProgramRun r = run(buildReal(), {"--licenses"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    // Headings are matched as a name followed by a newline and "===", so a bare mention in another
    // licence text does not count.
    for (const char* text :
         {"Glimmerfold\n===", "MIT License", "libjpeg-turbo\n===", "Independent JPEG Group",
          "giflib\n===", "libpng\n===", "zlib\n===", "stb_truetype\n===", "DejaVu fonts\n===",
          "Bitstream", "libxcb\n===", "GCC Runtime Library Exception"})
        EXPECT_TRUE(r.out.contains(text)) << text;
    // Nor what it does not hold: no EXIF library, no font library of the desktop.
    for (const char* text : {"libexif", "FreeType\n===", "fontconfig\n==="})
        EXPECT_FALSE(r.out.contains(text)) << text;
}

TEST_F(ProgramsTest, BarePlayerListsTrailerZero)
{
    const QString bare = dirs.path("out/bare.scr");
    BuildRequest r = realRequest(bare, OutputType::ScreenSaver);
    // writeBarePlayer writes the player stub with no show appended; --list still exits 0 and
    // reports trailer 0.
    writeBarePlayer(r.playerStubFile, bare);
    const ProgramRun list = run(bare, {"--list"});
    EXPECT_EQ(list.code, 0) << list.err.toStdString();
    EXPECT_TRUE(list.out.contains("Trailer: 0")) << list.out.toStdString();
}

TEST_F(ProgramsTest, SetupInstallsOnYesAndNothingOnNo)
{
    const QString exe = buildReal(OutputType::SelfInstaller);
    const QString home = dirs.path("home");
    // Passed to every run so that installing and removing stay inside the test's home folder.
    const QStringList places = {"--install-dir", home + "/savers", "--desktop-dir",
                                home + "/Desktop"};

    const ProgramRun list = run(exe, {"--list"});
    ASSERT_EQ(list.code, 0) << list.err.toStdString();
    EXPECT_TRUE(list.out.contains("ScreensaverName: Lights\n")) << list.out.toStdString();
    EXPECT_TRUE(list.out.contains("InstallTitle: Install Screen Saver\n"));

    // With --no the program still exits 0, and home is never even created.
    const ProgramRun no = run(exe, QStringList{"/s", "--no"} + places);
    EXPECT_EQ(no.code, 0) << no.err.toStdString();
    EXPECT_TRUE(no.out.contains("Nothing was installed.")) << no.out.toStdString();
    EXPECT_FALSE(QFileInfo::exists(home));

    // --yes installs an executable <install-dir>/<ScreensaverName>.scr and a
    // <ScreensaverName>.desktop launcher in the desktop folder.
    const ProgramRun yes = run(exe, QStringList{"/s", "--yes"} + places);
    ASSERT_EQ(yes.code, 0) << yes.err.toStdString();
    const QString installed = home + "/savers/Lights.scr";
    EXPECT_TRUE(yes.out.contains("Lights was installed as " + installed)) << yes.out.toStdString();
    EXPECT_EQ(::access(QFile::encodeName(installed).constData(), X_OK), 0);
    EXPECT_TRUE(QFileInfo::exists(home + "/Desktop/Lights.desktop"));

    // The installed screen saver is a whole player: it lists its own pieces.
    const ProgramRun again = run(installed, {"--list"});
    EXPECT_EQ(again.code, 0) << again.err.toStdString();
    EXPECT_TRUE(again.out.contains("picture of scene 2")) << again.out.toStdString();

    // --uninstall takes the screen saver and its launcher away again.
    const ProgramRun gone = run(exe, QStringList{"--uninstall"} + places);
    ASSERT_EQ(gone.code, 0) << gone.err.toStdString();
    EXPECT_TRUE(gone.out.contains("Lights was removed: " + home + "/Desktop/Lights.desktop " +
                                  installed + "."))
        << gone.out.toStdString();
    EXPECT_FALSE(QFileInfo::exists(installed));
    EXPECT_FALSE(QFileInfo::exists(home + "/Desktop/Lights.desktop"));
    const ProgramRun twice = run(exe, QStringList{"--uninstall"} + places);
    EXPECT_EQ(twice.code, 0);
    EXPECT_TRUE(twice.out.contains("Lights is not installed in " + installed))
        << twice.out.toStdString();

    const QByteArray bytes = readFile(exe);
    // An installer missing its last 3 bytes exits 1 with the installer's own message, not the
    // player's.
    const ProgramRun cut = run(damagedCopy("cut.exe", bytes.left(bytes.size() - 3)), {"--yes"});
    EXPECT_EQ(cut.code, 1);
    EXPECT_TRUE(cut.err.contains("is not an installer made by Glimmerfold"))
        << cut.err.toStdString();
}

TEST_F(ProgramsTest, WithoutADisplayPlayerAndInstallerSaySoInOneLine)
{
    const QString scr = buildReal();
    const QString exe = buildReal(OutputType::SelfInstaller);
    struct Case {
        QString program;
        QStringList args;
    };
    // /s, /c and /p of the player and /s of the installer all need a display.
    const Case cases[] = {{scr, {"/s"}}, {scr, {"/c"}}, {scr, {"/p"}}, {exe, {"/s"}}};
    for (const Case& c : cases) {
        const ProgramRun r = run(c.program, c.args, false);
        const std::string name = (c.program + " " + c.args.join(' ')).toStdString();
        EXPECT_EQ(r.code, 1) << name;
        // Only stderr lines mentioning "display" are counted. Exactly one is allowed, with the
        // fixed ending, and no line may mention "plugin".
        const QStringList lines = r.err.split('\n', Qt::SkipEmptyParts).filter("display");
        ASSERT_EQ(lines.size(), 1) << name << ": " << r.err.toStdString();
        EXPECT_TRUE(lines[0].endsWith(": cannot show anything: no display is set (DISPLAY is "
                                      "empty)."))
            << r.err.toStdString();
        EXPECT_FALSE(r.err.contains("plugin")) << r.err.toStdString();
    }
}

TEST_F(ProgramsTest, SetupRefusesWhatItDoesNotKnowWithItsUsage)
{
    // The usage is checked before the installer reads what it carries, so the bare program
    // answers as a built installer would.
    const QString setup = QStringLiteral(GF_PROGRAM_DIR "/glimmerfold-setup");
    struct Case {
        QStringList args;
        const char* rejected;
    };
    // The rows cover an unknown option, an extra word, --install-dir without its folder, and the
    // malformed switches -sx and /x.
    const Case cases[] = {{{"--frobnicate"}, "--frobnicate"},
                          {{"/s", "--yes", "stray"}, "stray"},
                          {{"--no", "--install-dir"}, "--install-dir"},
                          {{"-sx"}, "-sx"},
                          {{"/x"}, "/x"}};
    for (const Case& c : cases) {
        const ProgramRun r = run(setup, c.args);
        // A usage error exits with 2, unlike a damaged file, which exits with 1. The message is
        // followed by the usage on stderr, and stdout stays empty.
        EXPECT_EQ(r.code, 2) << c.rejected;
        EXPECT_TRUE(r.err.startsWith(QString("Unknown argument %1.\nUsage: ").arg(c.rejected)))
            << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("[/s] [--list] [--yes|--no|--uninstall] [--install-dir DIR] "
                                   "[--desktop-dir DIR]\n"))
            << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    }
}

TEST_F(ProgramsTest, SetupTakesTheWizardSwitchInEveryForm)
{
    const QString exe = buildReal(OutputType::SelfInstaller);
    // Every form of the switch, with either prefix and in either case, is followed by a working
    // --list.
    for (const char* form : {"/s", "/S", "\\s", "-s", "-S"}) {
        const ProgramRun r = run(exe, {form, "--list"});
        EXPECT_EQ(r.code, 0) << form << r.err.toStdString();
        EXPECT_TRUE(r.out.contains("ScreensaverName: Lights\n")) << form;
    }
    // Of --yes and --no, the last one answers.
    const ProgramRun no = run(exe, {"--yes", "--no", "--install-dir", dirs.path("none"),
                                    "--desktop-dir", dirs.path("desk")});
    EXPECT_EQ(no.code, 0) << no.err.toStdString();
    EXPECT_TRUE(no.out.contains("Nothing was installed.")) << no.out.toStdString();
}

TEST_F(ProgramsTest, SetupAsksInAWindowOfItsOwnAndAddsItselfToXscreensaver)
{
    PrivateDisplay display;
    if (!display.running())
        GTEST_SKIP() << "no X server: " << display.why().toStdString();
    const QString exe = buildReal(OutputType::SelfInstaller);
    const QString home = dirs.path("home");
    // An existing programs list that holds maze, written with the tab, backslash and "\n"
    // continuations of that file.
    const QByteArray settings = "mode:\trandom\nprograms:\t\\\n\t\tmaze -root\t\\n\\\n\n";
    dirs.writeFile("home/.xscreensaver", settings);
    constexpr xcb_keycode_t kEscape = 9;
    constexpr xcb_keycode_t kReturn = 36;

    // Folders are given through HOME, GLIMMERFOLD_INSTALL_DIR and GLIMMERFOLD_DESKTOP_DIR rather
    // than options, and the wizard is started with /s.
    auto start = [&](QProcess& setup) {
        QProcessEnvironment env = display.environment();
        env.insert("HOME", home);
        env.insert("GLIMMERFOLD_INSTALL_DIR", home + "/savers");
        env.insert("GLIMMERFOLD_DESKTOP_DIR", home + "/Desktop");
        setup.setProcessEnvironment(env);
        setup.start(exe, {"/s"});
    };
    // The one window the installer shows, once it has drawn its text: dark pixels on the face.
    auto shownWindow = [&](QProcess& setup) {
        // shown stays 0 if pollUntil gives up after 30 seconds.
        xcb_window_t shown = 0;
        pollUntil(
            [&] {
                const std::vector<xcb_window_t> windows = display.viewableTopLevels();
                // A window counts only when it is the single viewable top-level window and at
                // least one of its pixels has a gray value below 60.
                if (windows.size() != 1)
                    return false;
                const QRect area(QPoint(0, 0), display.geometry(windows[0]).size());
                const QImage image = display.grab(windows[0], area);
                for (int y = 0; y < image.height(); ++y)
                    for (int x = 0; x < image.width(); ++x)
                        if (qGray(image.pixel(x, y)) < 60) {
                            shown = windows[0];
                            return true;
                        }
                return false;
            },
            setup, 30000);
        return shown;
    };

    // Escape answers Cancel: nothing is installed and the window goes.
    QProcess cancel;
    start(cancel);
    const xcb_window_t question = shownWindow(cancel);
    ASSERT_NE(question, 0u) << cancel.readAllStandardError().toStdString();
    // Escape ends the installer with exit code 0, and no savers folder is created.
    display.pressKey(question, kEscape);
    ASSERT_TRUE(cancel.waitForFinished(30000));
    EXPECT_EQ(cancel.exitCode(), 0) << cancel.readAllStandardError().toStdString();
    EXPECT_FALSE(QFileInfo::exists(home + "/savers"));

    // Enter answers OK: the screen saver is installed, then the answer shows until Enter.
    QProcess install;
    start(install);
    const xcb_window_t asked = shownWindow(install);
    ASSERT_NE(asked, 0u);
    display.pressKey(asked, kReturn);
    // The launcher file appearing shows that installation has finished; the answer window is then
    // found as a shown window other than the question window.
    ASSERT_TRUE(pollUntil([&] { return QFileInfo::exists(home + "/Desktop/Lights.desktop"); },
                          install, 30000));
    xcb_window_t answer = 0;
    ASSERT_TRUE(pollUntil(
        [&] {
            answer = shownWindow(install);
            // The question window's id is excluded, so the loop waits until the answer window has
            // replaced it.
            return answer != 0 && answer != asked;
        },
        install, 30000));
    display.pressKey(answer, kReturn);
    ASSERT_TRUE(install.waitForFinished(30000));
    EXPECT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();
    EXPECT_EQ(::access(QFile::encodeName(home + "/savers/Lights.scr").constData(), X_OK), 0);

    // xscreensaver lists it first, and keeps the file as it was beside it.
    const QByteArray listed = readFile(home + "/.xscreensaver");
    // The new entry goes first in programs, with the name in double quotes and the path in single
    // quotes followed by -root. The old entries stay at the end, and the original file is kept as
    // .xscreensaver.before-glimmerfold.
    EXPECT_TRUE(listed.startsWith("mode:\trandom\nprograms:\t\\\n\t\t  \"Lights\"  '" +
                                  QFile::encodeName(home) + "/savers/Lights.scr' -root"))
        << listed.toStdString();
    EXPECT_TRUE(listed.endsWith("\t\tmaze -root\t\\n\\\n\n")) << listed.toStdString();
    EXPECT_EQ(readFile(home + "/.xscreensaver.before-glimmerfold"), settings);
}

} // namespace
} // namespace gf::test
