// The installer's side: reading what an installer carries and installing it for the user.
#include "project/projectkeys.h"
#include "setup/setuppackage.h"
#include "tests/output/buildfixture.h"
#include "tests/support/resourcelimits.h"

#include <QDir>
#include <QFileInfo>
#include <memory>
#include <unistd.h>

namespace gf::test
{
namespace
{

using namespace gf::ini;

// Builds self-installers whose embedded screen saver the setup side then reads, installs and
// uninstalls.
class SetupPackageTest : public BuildFixture
{
protected:
    // Two scenes and the given name, built as a SelfInstaller; the output path is returned for
    // readSetupPackage.
    std::string buildInstaller(const QString& name)
    {
        addScene(0, media("p0.jpg", "<scene0>"));
        addScene(1, media("p1.jpg", "<scene1>"));
        project().writeString(section::CustomizeSettingDlg, key::ScreensaverName, name);
        return buildOutput(request(dirs.path("out/install.exe"), OutputType::SelfInstaller),
                           progress)
            .toStdString();
    }
};

TEST_F(SetupPackageTest, ReadsTheSetupKeysAndFindsTheScreenSaver)
{
    const std::string exe = buildInstaller("Harbour Lights");
    const SetupPackage p = readSetupPackage(exe);
    EXPECT_EQ(p.installTitle, "Install Screen Saver");
    EXPECT_EQ(p.installMessage, "Press OK to install.");
    EXPECT_EQ(p.screensaverName, "Harbour Lights");
    // The screen saver starts right where the setup program's image ends, so the installer is the
    // setup program with the screen saver appended.
    EXPECT_EQ(p.layout.screenSaverOffset, setupImage.size());
    const QByteArray scr = readFile(QString::fromStdString(exe))
                               .mid(p.layout.screenSaverOffset, p.layout.screenSaverSize);
    EXPECT_TRUE(scr.startsWith(playerImage));
    // The embedded screen saver ends in the same trailer value of 1 that a plain build writes.
    EXPECT_EQ(le32At(scr, scr.size() - 4), 1);
}

TEST_F(SetupPackageTest, InstallsTheScreenSaverAndADesktopLauncher)
{
    const std::string exe = buildInstaller("Harbour Lights");
    const SetupPackage p = readSetupPackage(exe);
    const InstallPlace place{dirs.path("home/screensavers").toStdString(),
                             dirs.path("home/Desktop").toStdString()};
    // The install folder and desktop folder do not exist yet, so the install must create them.
    const Installed done = installScreenSaver(p, place);

    // The file name is the show's name with .scr, kept as it stands because it holds no slash.
    EXPECT_EQ(done.screenSaver, dirs.path("home/screensavers/Harbour Lights.scr").toStdString());
    EXPECT_EQ(readFile(QString::fromStdString(done.screenSaver)),
              readFile(QString::fromStdString(exe))
                  .mid(p.layout.screenSaverOffset, p.layout.screenSaverSize));
    // Both installed files must be executable: the screen saver runs directly and the launcher is
    // a desktop entry.
    EXPECT_EQ(::access(done.screenSaver.c_str(), X_OK), 0);

    EXPECT_EQ(done.launcher, dirs.path("home/Desktop/Harbour Lights.desktop").toStdString());
    const QString launcher = QString::fromUtf8(readFile(QString::fromStdString(done.launcher)));
    EXPECT_TRUE(launcher.startsWith("[Desktop Entry]\n"));
    EXPECT_TRUE(launcher.contains("\nName=Harbour Lights\n"));
    // The launcher runs the quoted installed path with /s.
    EXPECT_TRUE(
        launcher.contains("\nExec=\"" + QString::fromStdString(done.screenSaver) + "\" /s\n"))
        << launcher.toStdString();
    EXPECT_EQ(::access(done.launcher.c_str(), X_OK), 0);
}

TEST_F(SetupPackageTest, AFailedLauncherTakesTheInstalledScreenSaverAway)
{
    const SetupPackage p = readSetupPackage(buildInstaller("Harbour Lights"));
    // The launcher's place is taken by a folder, so no launcher can be written there once the
    // screen saver is copied.
    const QString desktop = dirs.path("home/Desktop");
    // A folder with something inside sits at the launcher's path, so writing the launcher fails
    // after the screen saver copy has succeeded.
    QDir().mkpath(desktop + "/Harbour Lights.desktop/in-the-way");
    try {
        installScreenSaver(
            p, InstallPlace{dirs.path("home/screensavers").toStdString(), desktop.toStdString()});
        ADD_FAILURE() << "no error";
    } catch (const SetupError& e) {
        const QString text = QString::fromStdString(e.text());
        EXPECT_TRUE(
            text.startsWith("Harbour Lights was not installed: Cannot create file " + desktop))
            << e.what();
        EXPECT_TRUE(text.contains("was removed again")) << e.what();
    }
    // The rollback removed the already copied screen saver.
    EXPECT_FALSE(QFileInfo::exists(dirs.path("home/screensavers/Harbour Lights.scr")));
}

TEST(SetupNamesTest, FileNamesAndLauncherQuoting)
{
    EXPECT_EQ(fileNameFor("Harbour Lights"), "Harbour Lights");
    // Slashes and backslashes become underscores, so a name cannot reach another folder.
    EXPECT_EQ(fileNameFor("a/b\\c"), "a_b_c");
    // A name that is blank or only dots gives no usable file name and falls back to Screen Saver.
    EXPECT_EQ(fileNameFor("  "), "Screen Saver");
    EXPECT_EQ(fileNameFor(".."), "Screen Saver");
    const QString text =
        QString::fromStdString(desktopLauncher("50% \"off\"", "/home/u/My \"Show\"$1\\x%.scr"));
    // Name= takes the text unchanged, percent and quotes included; only Exec gets the quoting.
    EXPECT_TRUE(text.contains("\nName=50% \"off\"\n")) << text.toStdString();
    // Quoted for the Exec rules (\" \$ \\), then backslashes doubled for the string, % as %%.
    EXPECT_TRUE(text.contains("\nExec=\"/home/u/My \\\\\"Show\\\\\"\\\\$1\\\\\\\\x%%.scr\" /s\n"))
        << text.toStdString();
}

TEST_F(SetupPackageTest, DamagedInstallersAreRefused)
{
    const std::string exe = buildInstaller("Name");
    const QByteArray bytes = readFile(QString::fromStdString(exe));
    const SetupPackage good = readSetupPackage(exe);
    QByteArray brokenInner = bytes;
    // The trailer of the screen saver inside.
    const qsizetype trailerAt = good.layout.screenSaverOffset + good.layout.screenSaverSize - 4;
    // The value 9 appears in the expected message, which reports what those bytes hold.
    brokenInner.replace(trailerAt, 4, le32(9));
    // The new setup text is 12 bytes ("[Setup]\n" is 8, "X=1\n" is 4). The appended le32(12)
    // matches its length, so only the missing screen-saver keys are wrong.
    QByteArray noSize = bytes.left(good.layout.iniOffset) + QByteArray("[Setup]\nX=1\n");
    noSize += le32(12);

    struct Case {
        const char* name;
        QByteArray bytes;
        const char* says;
    };
    // Each case names its failure by a fragment of the expected message.
    const Case cases[] = {
        {"cut short", bytes.left(bytes.size() - 1), "announces setup information"},
        {"tiny", QByteArray("ab"), "only 2 bytes"},
        {"broken screen saver inside", brokenInner,
         "is damaged: the screen saver inside it is damaged or truncated: its last four bytes "
         "hold 9"},
        {"no screen-saver size", noSize, "names no screen saver"},
    };
    for (const Case& c : cases) {
        // Every case overwrites the same path, and the error must name that path.
        const QString path = dirs.writeFile("out/damaged.exe", c.bytes);
        try {
            readSetupPackage(path.toStdString());
            ADD_FAILURE() << c.name << ": no error";
        } catch (const SetupError& e) {
            const QString text = QString::fromStdString(e.text());
            EXPECT_TRUE(text.contains(path)) << c.name << ": " << e.what();
            EXPECT_TRUE(text.contains(c.says)) << c.name << ": " << e.what();
        }
    }
}

TEST_F(SetupPackageTest, AFailedInstallLeavesNothingBehind)
{
    const std::string exe = buildInstaller("Harbour Lights");
    const SetupPackage p = readSetupPackage(exe);
    // A plain file where a folder is needed, so no folder can be created below it.
    const QString blocker = dirs.writeFile("home/blocker", "a file, not a folder");
    const QString folder = dirs.path("home/screensavers");
    const QString desktop = dirs.path("home/Desktop");
    // The launcher's place is taken by a folder with something in it.
    QDir().mkpath(dirs.path("home/taken/Harbour Lights.desktop/inside"));

    struct Place {
        QString folder, desktopFolder;
    };
    struct Case {
        const char* name;
        Place place;
        QString says;
        long long fileSizeLimit; // 0: none
    } cases[] = {
        {"install folder below a file",
         {blocker + "/screensavers", desktop},
         "Cannot create folder " + blocker + ": a file of that name is in the way",
         0},
        {"desktop folder below a file",
         {folder, blocker + "/Desktop"},
         "Cannot create folder " + blocker + ": a file of that name is in the way",
         0},
        {"launcher cannot be written",
         {folder, dirs.path("home/taken")},
         "Cannot create file " + dirs.path("home/taken/Harbour Lights.desktop"),
         0},
        {"disk full while copying",
         {folder, desktop},
         "Cannot write file " + folder + "/Harbour Lights.scr: File too large",
         p.layout.screenSaverSize - 1},
    };
    for (const Case& c : cases) {
        try {
            // The limit lives only for this case's try block and ends before the next case.
            std::unique_ptr<FileSizeLimit> limit;
            if (c.fileSizeLimit > 0)
                limit = std::make_unique<FileSizeLimit>(c.fileSizeLimit);
            installScreenSaver(p,
                               {c.place.folder.toStdString(), c.place.desktopFolder.toStdString()});
            ADD_FAILURE() << c.name << ": installed";
        } catch (const SetupError& e) {
            EXPECT_TRUE(QString::fromStdString(e.text()).contains(c.says))
                << c.name << ": " << e.what();
        }
        // The folders the install made went again with it.
        EXPECT_FALSE(QFileInfo::exists(folder)) << c.name;
        EXPECT_FALSE(QFileInfo::exists(desktop)) << c.name;
    }
    // With every place free the same install goes through.
    const Installed done = installScreenSaver(p, {folder.toStdString(), desktop.toStdString()});
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(done.screenSaver)));
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(done.launcher)));

    // Uninstalling takes both away, and the screen savers' folder with its last one; the
    // desktop stays.
    const Uninstalled gone =
        uninstallScreenSaver("Harbour Lights", {folder.toStdString(), desktop.toStdString()});
    // Removed files are listed launcher first, then screen saver.
    EXPECT_EQ(gone.removed, (std::vector<std::string>{done.launcher, done.screenSaver}));
    // The screen savers' folder held only this one, so it goes too.
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(QFileInfo::exists(desktop));
    // A second uninstall finds nothing and removes nothing, without an error.
    EXPECT_TRUE(
        uninstallScreenSaver("Harbour Lights", {folder.toStdString(), desktop.toStdString()})
            .removed.empty());
}

} // namespace
} // namespace gf::test
