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

class SetupPackageTest : public BuildFixture
{
};

TEST_F(SetupPackageTest, ReadsTheTextsAndFindsTheScreenSaver)
{
    addScene(0, media("pics/beach.jpg", "<beach>"));
    IniStore(workingProjectFile())
        .writeString(section::CustomizeSettingDlg, key::ScreensaverName, "Sea Side");
    const QByteArray exe = build(dirs.path("out/Setup.exe"), OutputType::SelfInstaller);
    MemoryFile file(exe.constData(), std::size_t(exe.size()));

    const SetupPackage p = readSetupPackage(file, "Setup.exe");
    EXPECT_EQ(p.installTitle, "Install Screen Saver");
    EXPECT_EQ(p.installMessage, "Press OK to install.");
    EXPECT_EQ(p.screensaverName, "Sea Side");
    EXPECT_EQ(p.layout.screenSaverOffset, setupImage.size());
    const QByteArray scr = exe.mid(p.layout.screenSaverOffset, p.layout.screenSaverSize);
    EXPECT_TRUE(scr.startsWith(playerImage));
    EXPECT_EQ(le32At(scr, scr.size() - 4), 1);
    const std::string listing = setupListing(p);
    EXPECT_NE(listing.find("InstallTitle: Install Screen Saver\n"), std::string::npos);

    // A cut file is damage, named.
    const QByteArray cut = exe.left(exe.size() - 1);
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

} // namespace
} // namespace gf::test
