// A signed Windows screen saver or installer ends in its certificate table: every reader finds
// what the build wrote before it, through the program's security directory.
#include "engine/container.h"
#include "engine/error.h"
#include "engine/files.h"
#include "engine/profileini.h"
#include "engine/programimage.h"
#include "engine/screensaverreader.h"
#include "tests/support/windowsprogram.h"

#include <gtest/gtest.h>

namespace gf::test
{
namespace
{

// Writes v as four little-endian bytes: 0x0102 becomes 02 01 00 00.
std::string le32(std::uint32_t v)
{
    std::string b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[std::size_t(i)] = char(v >> (8 * i) & 0xff);
    return b;
}

const std::string kPicture = "<scene 0 picture>";
// File0DiskSize gives the picture's length, which the reader uses to cut it out of the bytes that
// come before the INI.
const std::string kIni = "[Picture]\nImageCount=1\n[Pictures]\nFile0Type=.jpg\nFile0DiskSize=" +
                         std::to_string(kPicture.size()) + "\n";

// The program followed by one scene's picture, the INI, its length and the trailer 1.
std::string screenSaver(const std::string& program)
{
    // The layout is program | picture | INI | INI length | 1. The reader works back from the
    // trailer and the length at the end of the file.
    return program + kPicture + kIni + le32(std::uint32_t(kIni.size())) + le32(1);
}

void expectTheScene(const std::string& bytes, const std::string& program)
{
    MemoryFile file(bytes.data(), bytes.size());
    ScreenSaverReader r(file, "Show.scr");
    ASSERT_TRUE(r.embedded());
    EXPECT_EQ(r.iniText(), kIni);
    EXPECT_EQ(r.bytes(PieceRole::ScenePicture, 0), kPicture);
    // The player part must end exactly where the appended show begins, signed or not.
    EXPECT_EQ(r.container().playerLength(r.pieces()), std::int64_t(program.size()));
}

TEST(SignedScreenSaver, EveryReaderFindsTheShowBeforeTheCertificateTable)
{
    // Screen savers of every length modulo eight: one that ends at a multiple of eight bytes,
    // as Glimmerfold builds them, and ones that do not, which signing pads with zero bytes
    // after the trailer.
    for (std::size_t bodySize = 64; bodySize < 72; ++bodySize) {
        const std::string program = windowsProgram(std::string(bodySize, 'W'));
        const std::string plain = screenSaver(program);
        SCOPED_TRACE(plain.size() % 8);
        expectTheScene(plain, program);
        expectTheScene(signedLike(plain), program);
        // The second argument appears to be the size of the certificate table, as the 48 in
        // ProgramImage's test bears out.
        expectTheScene(signedLike(plain, 1000), program);
    }
}

TEST(SignedScreenSaver, ASignedInstallerCarriesASignedScreenSaver)
{
    const std::string program = windowsProgram();
    const std::string scr = signedLike(screenSaver(program));
    const std::string setupIni = "[Setup]\nScreenSaverSize=" + std::to_string(scr.size()) + "\n";
    const std::string setup = windowsProgram(std::string(80, 'S'));
    std::string exe = setup + scr + setupIni;
    // Newlines pad the file so that the file plus its 4-byte length ends on a multiple of eight. A
    // 1001-byte file gets (8 - 1005 % 8) % 8 = 3 of them, and 1004 + 4 = 1008.
    exe += std::string((8 - (exe.size() + 4) % 8) % 8, '\n');
    // The padding newlines become part of the INI text, so the length written next covers them.
    const std::string ini = exe.substr(setup.size() + scr.size());
    exe += le32(std::uint32_t(ini.size()));
    const std::string signedExe = signedLike(exe, 512);

    MemoryFile file(signedExe.data(), signedExe.size());
    InstallerLayout layout = readInstallerLayout(file, "Setup.exe");
    EXPECT_EQ(layout.iniText, ini);
    // The embedded screen saver is placed from the size that the installer's INI states.
    placeInstalledScreenSaver(layout, "Setup.exe",
                              ProfileIni(layout.iniText).readString("Setup", "ScreenSaverSize"));
    EXPECT_EQ(layout.screenSaverOffset, std::int64_t(setup.size()));
    EXPECT_EQ(layout.screenSaverSize, std::int64_t(scr.size()));
    // The screen saver inside is itself signed: read as the installer's stretch, it ends
    // before its own certificate table.
    ScreenSaverReader inner(file, "Setup.exe", layout.screenSaverOffset, layout.screenSaverSize);
    EXPECT_EQ(inner.iniText(), kIni);
    EXPECT_EQ(inner.bytes(PieceRole::ScenePicture, 0), kPicture);
}

TEST(SignedScreenSaver, ACertificateTableThatDoesNotEndTheFileIsNoSignature)
{
    const std::string program = windowsProgram();
    struct Case {
        const char* what;
        std::string bytes;
    };
    const std::string signedScr = signedLike(screenSaver(program));
    const std::vector<Case> cases = {
        {"bytes after the table", signedScr + "junk"},
        {"a table reaching past the end", signedScr.substr(0, signedScr.size() - 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryFile file(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(endBeforeCertificates(file, 0, std::int64_t(c.bytes.size())),
                  std::int64_t(c.bytes.size()));
        try {
            ScreenSaverReader r(file, "Show.scr");
            ADD_FAILURE() << "read as a screen saver";
        } catch (const EngineError& e) {
            EXPECT_NE(e.text().find("Show.scr is not a screen saver made by Glimmerfold"),
                      std::string::npos)
                << e.text();
        }
    }
}

TEST(ProgramImage, FindsTheChecksumAndTheCertificatesOfAWindowsProgramOnly)
{
    const std::string program = signedLike(windowsProgram(), 48);
    MemoryFile file(program.data(), program.size());
    // The checksum and the security directory sit at fixed offsets in the test program. The table
    // is the last 48 bytes.
    const std::optional<ProgramImage> image =
        readProgramImage(file, 0, std::int64_t(program.size()));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->checksumOffset, std::int64_t(kChecksumAt));
    EXPECT_EQ(image->securityDirectoryOffset, std::int64_t(kSecurityDirectoryAt));
    EXPECT_EQ(image->certificatesOffset, std::int64_t(program.size()) - 48);
    EXPECT_EQ(image->certificatesSize, 48);

    // An ELF header, a bare "MZ" and a Windows program cut to 0x60 bytes are each rejected. For
    // each of them, the end stays at the full length.
    for (const std::string& other : {std::string("\x7f"
                                                 "ELF and more bytes than a header"),
                                     std::string("MZ"), windowsProgram().substr(0, 0x60)}) {
        MemoryFile f(other.data(), other.size());
        EXPECT_FALSE(readProgramImage(f, 0, std::int64_t(other.size())));
        EXPECT_EQ(endBeforeCertificates(f, 0, std::int64_t(other.size())),
                  std::int64_t(other.size()));
    }
}

} // namespace
} // namespace gf::test
