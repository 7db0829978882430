// glimmerfold --build: a project file in, a screen saver or installer out, no window.
#include "output/buildcli.h"
#include "output/outputlisting.h"
#include "output/stubfile.h"
#include "project/projectcipher.h"
#include "project/workingfiles.h"
#include "tests/output/buildfixture.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QImage>

namespace gf::test
{
namespace
{

class BuildCliTest : public BuildFixture
{
protected:
    int run(QStringList args, int (*command)(CliContext&) = runBuild)
    {
        out.clear();
        err.clear();
        QTextStream o(&out), e(&err);
        CliContext cli{args, o, e};
        const int code = command(cli);
        o.flush();
        e.flush();
        return code;
    }

    // A small picture that decodes (the build embeds no picture that does not).
    QString bitmap(const QString& name, QColor colour)
    {
        QImage img(4, 3, QImage::Format_RGB32);
        img.fill(colour);
        const QString p = dirs.path("media/" + name);
        QDir().mkpath(QFileInfo(p).absolutePath());
        img.save(p, "BMP");
        return p;
    }

    QString saveProject(const QByteArray& iniText)
    {
        const QString ini = dirs.writeFile("proj/p.ini", iniText);
        const QString sca = dirs.path("proj/p.sca");
        encipherFile(ini, sca);
        return sca;
    }

    QString out, err;
};

// A JPEG cut short is built, and the terminal is warned on the error stream; the scenes are
// copied and reported from the first on.
TEST_F(BuildCliTest, ADamagedPictureIsBuiltWithAWarningAndScenesGoInOrder)
{
    QImage photo(160, 120, QImage::Format_RGB32);
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x)
            photo.setPixel(x, y, qRgb(x, y * 2, (x * y) & 255));
    const QString whole = dirs.path("media/whole.jpg");
    QDir().mkpath(QFileInfo(whole).absolutePath());
    ASSERT_TRUE(photo.save(whole, "JPG"));
    const QByteArray bytes = readFile(whole);
    const QString cut = dirs.writeFile("media/cut.jpg", bytes.left(bytes.size() / 2));
    const QString sca = saveProject("[Picture]\nImageCount=2\n[Pictures]\nFile0=" + whole.toUtf8() +
                                    "\nFile1=" + cut.toUtf8() + "\n");
    ASSERT_EQ(run({sca, "--output", dirs.path("out/cut.scr")}), CliOk) << err.toStdString();
    EXPECT_TRUE(err.contains("Warning: The picture of scene 2, " + cut + ", is damaged"))
        << err.toStdString();
    const qsizetype first = out.indexOf("picture of scene 1: " + whole);
    const qsizetype second = out.indexOf("picture of scene 2: " + cut);
    EXPECT_GE(first, 0) << out.toStdString();
    EXPECT_GT(second, first) << out.toStdString();
}

TEST_F(BuildCliTest, BuildsFromAProjectFileWithoutTouchingTheToolsFiles)
{
    const QString p0 = bitmap("a.bmp", Qt::red);
    const QString p1 = bitmap("b.bmp", Qt::blue);
    const QString readme = dirs.writeFile("program/7.txt", "<readme>");
    const QString sca =
        saveProject("[Picture]\nImageCount=2\n[Pictures]\nFile0=" + p0.toUtf8() +
                    "\nFile1=" + p1.toUtf8() + "\n[Readme]\nReadmeFile=" + readme.toUtf8() + "\n");
    // A running tool's working project file stays as it is.
    dirs.writeFile("working/globalscreensaverini.ini", "[Picture]\nImageCount=0\n");

    const QString scr = dirs.path("out/cli.scr");
    ASSERT_EQ(run({sca, "--output", scr}), CliOk) << err.toStdString();
    const QByteArray bytes = readFile(scr);
    const QByteArray media = readFile(p1) + readFile(p0) + "<readme>";
    EXPECT_EQ(bytes.mid(playerImage.size(), media.size()), media);
    EXPECT_EQ(le32At(bytes, bytes.size() - 4), 1);
    EXPECT_TRUE(out.contains("picture of scene 2: " + p1)) << out.toStdString();
    EXPECT_TRUE(out.contains("[100%] wrote " + scr)) << out.toStdString();
    EXPECT_EQ(readFile(workingProjectFile()), QByteArray("[Picture]\nImageCount=0\n"));
    EXPECT_FALSE(QFileInfo::exists(setupIniFile()));
    // Its private copies are gone.
    EXPECT_TRUE(
        QDir(dirs.path("tmp")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_EQ(QDir(workingFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"globalscreensaverini.ini"});
}

TEST_F(BuildCliTest, AReadmePathOutsideTheReadmeFolderIsNotEmbedded)
{
    const QString p0 = bitmap("a.bmp", Qt::red);
    const QString p1 = bitmap("b.bmp", Qt::blue);
    const QStringList refused = {dirs.writeFile("proj/1.txt", "<secret>"),
                                 dirs.writeFile("program/notes.txt", "<secret>"),
                                 dirs.path("program/sub/../../proj/1.txt"), "1.txt"};
    for (const QString& readme : refused) {
        const QString sca = saveProject(
            "[Picture]\nImageCount=2\n[Pictures]\nFile0=" + p0.toUtf8() + "\nFile1=" + p1.toUtf8() +
            "\n[Readme]\nReadmeFile=" + readme.toUtf8() + "\n");
        const QString scr = dirs.path("out/cli.scr");
        ASSERT_EQ(run({sca, "--output", scr}), CliOk) << err.toStdString();
        const QByteArray bytes = readFile(scr);
        EXPECT_FALSE(bytes.contains("<secret>")) << readme.toStdString();
        EXPECT_FALSE(embeddedIni(bytes).contains("TxtFileDiskSize")) << readme.toStdString();
    }
}

TEST_F(BuildCliTest, APrivateFileNamedAsASoundStopsTheBuild)
{
    const QString key = dirs.writeFile("home/.ssh/id_rsa", "-----BEGIN OPENSSH PRIVATE KEY-----\n");
    const QString sca = saveProject(
        "[Picture]\nImageCount=2\n[Pictures]\nFile0=" + bitmap("a.bmp", Qt::red).toUtf8() +
        "\nFile0Sound=" + key.toUtf8() + "\nFile1=" + bitmap("b.bmp", Qt::blue).toUtf8() + "\n");
    const QString scr = dirs.path("out/cli.scr");
    EXPECT_NE(run({sca, "--output", scr}), CliOk);
    EXPECT_TRUE(err.contains("the sound of scene 1, " + key + ", is not a sound"))
        << err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(scr));
}

TEST_F(BuildCliTest, SelfInstallerTakesTitleAndMessage)
{
    const QString sca = saveProject(
        "[Picture]\nImageCount=1\n[Pictures]\nFile0=" + bitmap("a.bmp", Qt::red).toUtf8() + "\n");
    const QString exe = dirs.path("out/cli.exe");
    ASSERT_EQ(run({sca, "--output", exe, "--title", "Hello", "--message", "Install me?"}), CliOk)
        << err.toStdString();
    const QByteArray bytes = readFile(exe);
    EXPECT_TRUE(bytes.startsWith(setupImage));
    const QByteArray tail = bytes.right(120);
    EXPECT_TRUE(tail.contains("InstallMessage=Install me?")) << tail.toStdString();
    EXPECT_TRUE(tail.contains("InstallTitle=Hello")) << tail.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dirs.path("out/cli.scr")));

    // Without them, the wizard's first texts.
    ASSERT_EQ(run({sca, "--output", exe}), CliOk) << err.toStdString();
    const QByteArray plain = readFile(exe);
    EXPECT_TRUE(plain.contains("InstallMessage=Press OK to install this screen saver on your "
                               "computer. Press Cancel if you do not want to install this "
                               "screen saver."));
    EXPECT_TRUE(plain.contains("InstallTitle=Install Screen Saver"));
}

TEST_F(BuildCliTest, FailuresExitNonZeroWithTheError)
{
    const QString missing = dirs.path("media/missing.jpg");
    const QString sca =
        saveProject("[Picture]\nImageCount=1\n[Pictures]\nFile0=" + missing.toUtf8() + "\n");
    const QString scr = dirs.path("out/f.scr");
    EXPECT_EQ(run({sca, "--output", scr}), CliFailed);
    EXPECT_TRUE(err.startsWith("Build failed: Cannot open file " + missing)) << err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(scr));

    EXPECT_EQ(run({dirs.path("proj/none.sca"), "--output", scr}), CliFailed);
    EXPECT_TRUE(err.contains("none.sca")) << err.toStdString();

    struct Usage {
        QStringList args;
        const char* says;
    };
    const Usage usages[] = {{{}, "A project and an output are needed."},
                            {{sca}, "A project and an output are needed."},
                            {{sca, "--output"}, "--output needs a value."},
                            {{sca, "--output", dirs.path("out/x.zip")}, "must end in .scr"},
                            {{sca, "--output", scr, "--frobnicate"}, "Unexpected argument"}};
    for (const Usage& u : usages) {
        EXPECT_EQ(run(u.args), CliUsage) << u.says;
        EXPECT_TRUE(err.contains(u.says)) << err.toStdString();
        EXPECT_TRUE(err.contains("Usage: glimmerfold --build")) << err.toStdString();
    }
}

} // namespace
} // namespace gf::test

namespace gf::test
{
namespace
{

// Only a web page's build does without the offscreen platform (it draws nothing of its own);
// a command line the build cannot read keeps it, so its error is told as before.
TEST(BuildDraws, OnlyAWebPageIsBuiltWithoutDrawing)
{
    struct Case {
        QStringList args;
        bool draws;
    };
    const Case cases[] = {
        {{"show.sca", "--output", "show.html"}, false},
        {{"show.sca", "--output", "Show.HTML"}, false},
        {{"show.sca", "--output", "show.scr"}, true},
        {{"show.sca", "--output", "show.exe", "--target", "windows"}, true},
        {{"show.sca", "--output", "show.mp4", "--size", "640x360"}, true},
        {{"show.sca", "--output"}, true},
        {{"show.sca", "--output", "show.html", "--fps"}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(buildDraws(c.args), c.draws) << c.args.join(' ').toStdString();
}

// --target windows takes the Windows stub files; the default and --target linux the Linux ones;
// what comes after the player is the same bytes.
TEST_F(BuildCliTest, TheTargetChoosesTheStubFiles)
{
    const QByteArray windowsPlayer =
        QByteArray("MZ-stand-in-windows-player ") + QByteArray(90, 'W');
    const QByteArray windowsSetup = QByteArray("MZ-stand-in-windows-setup ") + QByteArray(70, 'V');
    dirs.writeFile(QStringLiteral("program/SSW.dat"), packStub(windowsPlayer));
    dirs.writeFile(QStringLiteral("program/STW.dat"), packStub(windowsSetup));
    const QString sca = saveProject(
        "[Picture]\nImageCount=1\n[Pictures]\nFile0=" + bitmap("a.bmp", Qt::red).toUtf8() + "\n");

    struct Case {
        QStringList extra;
        QString output;
        QByteArray program;
    };
    const Case cases[] = {
        {{}, "linux.scr", playerImage},
        {{"--target", "linux"}, "linux2.scr", playerImage},
        {{"--target", "windows"}, "windows.scr", windowsPlayer},
        {{"--target", "Windows"}, "windows2.scr", windowsPlayer},
        {{"--target", "windows"}, "windows.exe", windowsSetup},
        {{}, "linux.exe", setupImage},
    };
    QByteArray tail;
    for (const Case& c : cases) {
        const QString path = dirs.path("out/" + c.output);
        ASSERT_EQ(run(QStringList{sca, "--output", path} + c.extra), CliOk) << err.toStdString();
        const QByteArray bytes = readFile(path);
        EXPECT_TRUE(bytes.startsWith(c.program)) << c.output.toStdString();
        if (c.output.endsWith(".scr")) {
            // The project's part is the same for both systems.
            const QByteArray after = bytes.mid(c.program.size());
            if (tail.isEmpty())
                tail = after;
            EXPECT_EQ(after.size(), tail.size()) << c.output.toStdString();
        }
    }
    EXPECT_EQ(run({sca, "--output", dirs.path("out/x.scr"), "--target", "macos"}), CliUsage);
    EXPECT_TRUE(err.contains("--target is linux or windows, not macos.")) << err.toStdString();
}

} // namespace
} // namespace gf::test

namespace gf::test
{
namespace
{

// --list and --extract read what the tool built for either system, screen saver or installer.
TEST_F(BuildCliTest, ListAndExtractReadBothSystemsAndBothKinds)
{
    dirs.writeFile(QStringLiteral("program/SSW.dat"), packStub("MZ-windows-player"));
    dirs.writeFile(QStringLiteral("program/STW.dat"), packStub("MZ-windows-setup"));
    const QString picture = bitmap("a.bmp", Qt::red);
    const QString sca =
        saveProject("[Picture]\nImageCount=1\n[Pictures]\nFile0=" + picture.toUtf8() + "\n");

    struct Case {
        QString target;
        QString output;
        QStringList lines;
    };
    const Case cases[] = {
        {"windows", "w.scr", {"Screen saver for Windows", "player program", "Trailer: 1"}},
        {"linux", "l.scr", {"Screen saver for Linux", "picture of scene 1", "project INI"}},
        {"windows",
         "w.exe",
         {"Self-installing executable for Windows",
          "The screen saver inside, for Windows:", "picture of scene 1"}},
        {"linux", "l.exe", {"Self-installing executable for Linux", "Trailer: 1"}},
    };
    for (const Case& c : cases) {
        const QString file = dirs.path("out/" + c.output);
        ASSERT_EQ(run({sca, "--output", file, "--target", c.target}), CliOk) << err.toStdString();
        ASSERT_EQ(run({file}, runList), CliOk) << err.toStdString();
        for (const QString& line : c.lines)
            EXPECT_TRUE(out.contains(line)) << c.output.toStdString() << ":\n" << out.toStdString();

        const QString folder = dirs.path("extract/" + c.output);
        ASSERT_EQ(run({file, folder}, runExtract), CliOk) << err.toStdString();
        EXPECT_EQ(readFile(folder + "/scene0-picture.bmp"), readFile(picture));
        EXPECT_TRUE(readFile(folder + "/project.ini").contains("ImageCount=1"));
        EXPECT_EQ(QFileInfo::exists(folder + "/setup.ini"), c.output.endsWith(".exe"));
    }
    // Anything else is refused with the reason.
    const QString other = dirs.writeFile("out/other.bin", "just some bytes");
    EXPECT_EQ(run({other}, runList), CliFailed);
    EXPECT_TRUE(err.contains("other.bin")) << err.toStdString();
}

// A project in the author's home folder: the built file names its files by their names alone,
// and nothing in its whole embedded INI holds a folder of the author's computer (the home, the
// project's folder, the tool's own folder).
TEST_F(BuildCliTest, TheBuiltFileHoldsNoFolderOfTheAuthorsComputer)
{
    const QString home = dirs.path("home/alice.walker/");
    const QString project = home + "Pictures/Holiday 2024/";
    QDir().mkpath(project + "sounds");
    const auto picture = [&](const QString& name, QColor colour) {
        QImage img(4, 3, QImage::Format_RGB32);
        img.fill(colour);
        img.save(project + name, "BMP");
        return project + name;
    };
    const auto sound = [&](const QString& name) {
        QFile f(project + name);
        f.open(QIODevice::WriteOnly);
        f.write(realMedia(name, name.toUtf8()));
        return project + name;
    };
    const QString readme = dirs.writeFile("program/3.txt", "<readme>");
    const QByteArray ini =
        "[Picture]\nImageCount=2\n[Pictures]\nFile0=" + picture("beach.bmp", Qt::red).toUtf8() +
        "\nFile0Sound=" + sound("sounds/waves.wav").toUtf8() +
        "\nFile1=" + picture("hills.bmp", Qt::green).toUtf8() +
        "\n[PicturesDefault]\nDefaultSound=" + sound("sounds/bell.wav").toUtf8() +
        "\n[Splash]\nSplashScreenImage=" + picture("splash.bmp", Qt::blue).toUtf8() +
        "\n[Background]\nBackgroundMod=2\nBackgroundImage=" +
        picture("sand.bmp", Qt::yellow).toUtf8() +
        "\n[Music]\nMusicCount=2\n[Musics]\nMusic1=" + sound("sounds/tune.mp3").toUtf8() +
        "\nMusic2=" + sound("sounds/song.wav").toUtf8() +
        "\n[CustomizeSettingDlg]\nBannerFile=" + picture("banner.bmp", Qt::cyan).toUtf8() +
        "\n[CustomizePreviewDlg]\nPreviewImage=" + picture("preview.bmp", Qt::gray).toUtf8() +
        "\n[Readme]\nReadmeFile=" + readme.toUtf8() + "\n";
    const QString sca = project + "holiday.sca";
    encipherFile(dirs.writeFile("proj/holiday.ini", ini), sca);

    const QString scr = dirs.path("out/holiday.scr");
    ASSERT_EQ(run({sca, "--output", scr}), CliOk) << err.toStdString();
    const QByteArray embedded = embeddedIni(readFile(scr));
    for (const QString& folder :
         {QString("alice.walker"), QString("Holiday 2024"), QString("sounds/"), dirs.root()})
        EXPECT_FALSE(embedded.contains(folder.toUtf8())) << folder.toStdString() << " in\n"
                                                         << embedded.toStdString();

    // What the players and --extract name the files by is still there.
    const IniStore e = iniOf(embedded);
    struct Key {
        QString section, key, value;
    };
    const Key names[] = {
        {"Pictures", "File0Name", "beach.bmp"},
        {"Pictures", "File0Sound", "waves.wav"},
        {"PicturesDefault", "DefaultSound", "bell.wav"},
        {"Splash", "SplashScreenImage", "splash.bmp"},
        {"Background", "BackgroundImage", "sand.bmp"},
        {"Musics", "Music1", "tune.mp3"},
        {"Musics", "Music2", "song.wav"},
        {"CustomizeSettingDlg", "BannerFile", "banner.bmp"},
        {"CustomizePreviewDlg", "PreviewImage", "preview.bmp"},
        {"Readme", "ReadmeFile", "3.txt"},
    };
    for (const Key& k : names)
        EXPECT_EQ(e.readString(k.section, k.key), k.value) << k.key.toStdString();
    const QString folder = dirs.path("extract/holiday");
    ASSERT_EQ(run({scr, folder}, runExtract), CliOk) << err.toStdString();
    const QStringList extracted = QDir(folder).entryList(QDir::Files);
    EXPECT_TRUE(extracted.contains("music1.mp3")) << extracted.join(' ').toStdString();
}

} // namespace
} // namespace gf::test
