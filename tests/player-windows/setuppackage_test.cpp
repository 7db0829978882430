// The Windows installer reads what it carries: the setup texts and the screen saver inside.
#include "engine/error.h"
#include "engine/files.h"
#include "project/projectkeys.h"
#include "project/workingfiles.h"
#include "setuppackage.h"
#include "tests/output/buildfixture.h"

#include <gtest/gtest.h>

namespace gf::test
{
namespace
{

using namespace gf::ini;

// Adds nothing to BuildFixture; it gives these tests their own suite name.
class SetupPackageTest : public BuildFixture
{
};

TEST_F(SetupPackageTest, ReadsTheTextsAndFindsTheScreenSaver)
{
    // The installer is built from a project with one scene and a screen saver name written into
    // the working project file, and that name must come back out of the package.
    addScene(0, media("pics/beach.jpg", "<beach>"));
    IniStore(workingProjectFile())
        .writeString(section::CustomizeSettingDlg, key::ScreensaverName, "Sea Side");
    const QByteArray exe = build(dirs.path("out/Setup.exe"), OutputType::SelfInstaller);
    MemoryFile file(exe.constData(), std::size_t(exe.size()));

    const SetupPackage p = readSetupPackage(file, "Setup.exe");
    EXPECT_EQ(p.installTitle, "Install Screen Saver");
    EXPECT_EQ(p.installMessage, "Press OK to install.");
    EXPECT_EQ(p.screensaverName, "Sea Side");
    // The screen saver starts right after the installer's own image, so its offset equals the size
    // of setupImage.
    EXPECT_EQ(p.layout.screenSaverOffset, setupImage.size());
    const QByteArray scr = exe.mid(p.layout.screenSaverOffset, p.layout.screenSaverSize);
    EXPECT_TRUE(scr.startsWith(playerImage));
    // The last four bytes of the embedded screen saver, read as a little-endian 32-bit number,
    // must be 1.
    EXPECT_EQ(le32At(scr, scr.size() - 4), 1);
    const std::string listing = setupListing(p);
    EXPECT_NE(listing.find("InstallTitle: Install Screen Saver\n"), std::string::npos);

    // A cut file is damage, named.
    const QByteArray cut = exe.left(exe.size() - 1);
    // One byte short of the real installer: reading it must throw EngineError rather than return a
    // package.
    MemoryFile damaged(cut.constData(), std::size_t(cut.size()));
    EXPECT_THROW(readSetupPackage(damaged, "Setup.exe"), EngineError);
}

TEST(WindowsFileName, KeepsWhatWindowsAllows)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Untitled Screen Saver", "Untitled Screen Saver"},
        {"  Sea: Side?  ", "Sea_ Side_"},
        {"a/b\\c*d\"e<f>g|h", "a_b_c_d_e_f_g_h"},
        {"Dots...", "Dots"},
        {"", "Screen Saver"},
        {"...", "Screen Saver"},
        {"Zo\xc3\xab", "Zo\xc3\xab"},
    };
    for (const auto& [name, file] : cases)
        EXPECT_EQ(fileNameFor(name), file) << name;
}

// Each name Windows does not take as it stands is installed under one it takes, with the
// sentence that says why.
TEST(WindowsFileName, NamesWindowsRefusesAreChangedWithTheirReason)
{
    // The usual folder: C:\Users\NAME\AppData\Local\Glimmerfold\Screen Savers.
    const std::size_t folder = 50;
    const std::string longName(300, 'x');
    // The longest base the test expects: kMaxWindowsPath less the 50-character folder and a
    // further 1 + 4 + 5. The 300-character name must be cut to exactly this many 'x's.
    const std::string room(kMaxWindowsPath - folder - 1 - 4 - 5, 'x');
    struct Case {
        std::string name;
        std::string base;
        std::string reason; // empty: no note
    };
    // Device names count in any case, either alone or before a dot ("NUL.show"); "COM10" and
    // "Console" are left alone. Trailing dots are dropped before the device check, so "CON..."
    // still becomes "CON_" and carries the note about dots.
    const std::vector<Case> cases = {
        {"Harbour Lights", "Harbour Lights", ""},
        {"CON", "CON_", "Windows keeps the name \"CON\" for a device."},
        {"prn", "prn_", "Windows keeps the name \"prn\" for a device."},
        {"Aux", "Aux_", "Windows keeps the name \"Aux\" for a device."},
        {"NUL.show", "NUL_.show", "Windows keeps the name \"NUL\" for a device."},
        {"com1", "com1_", "Windows keeps the name \"com1\" for a device."},
        {"COM9", "COM9_", "Windows keeps the name \"COM9\" for a device."},
        {"LPT1", "LPT1_", "Windows keeps the name \"LPT1\" for a device."},
        {"lpt9", "lpt9_", "Windows keeps the name \"lpt9\" for a device."},
        {"COM10", "COM10", ""},
        {"Console", "Console", ""},
        {"CON...", "CON_", "Windows drops dots and blanks at the end of a file name."},
        {"Dots. . .", "Dots", "Windows drops dots and blanks at the end of a file name."},
        {"Sea: Side?", "Sea_ Side_", "A file name in Windows cannot hold the characters"},
        {"...", "Screen Saver", "\"...\" leaves no file name."},
        {longName, room,
         "The name is longer than Windows takes for a file in the screen "
         "savers' folder."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder's length is passed in, and the room left for the name depends on it.
        const InstallName n = installNameFor(c.name, folder);
        EXPECT_EQ(n.base, c.base);
        // An empty reason means the name is kept as it is and the note must be empty as well.
        if (c.reason.empty()) {
            EXPECT_EQ(n.note, "");
            continue;
        }
        EXPECT_NE(n.note.find(c.reason), std::string::npos) << n.note;
        // Each changed name's note also gives the file it is installed as, its base plus ".scr".
        EXPECT_NE(n.note.find("The screen saver is installed as \"" + c.base + ".scr\"."),
                  std::string::npos)
            << n.note;
    }
    // A name cut to fit is never cut inside a character: 'é' is two bytes, one UTF-16 unit.
    std::string accents;
    // 200 copies of 'é' make 400 bytes but only 200 UTF-16 units. A base of 2 × room bytes shows
    // the cut is counted in UTF-16 units and falls between characters.
    for (int i = 0; i < 200; ++i)
        accents += "\xc3\xa9";
    const InstallName cut = installNameFor(accents, folder);
    EXPECT_EQ(cut.base.size(), 2 * room.size());
    // A folder that leaves no room is an error.
    EXPECT_THROW(installNameFor("Harbour Lights", kMaxWindowsPath - 10), EngineError);
}

} // namespace
} // namespace gf::test
