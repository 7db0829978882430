// A Windows screen saver and installer as the build hands them out: a multiple of eight bytes
// long with their checksum set, and, given a certificate, signed through osslsigncode (the screen
// saver before it goes into the installer, then the installer) and still read as before.
#include "engine/programimage.h"
#include "output/builtscreensaver.h"
#include "output/programsigning.h"
#include "output/stubfile.h"
#include "platform/error.h"
#include "project/projectkeys.h"
#include "tests/output/buildfixture.h"
#include "tests/support/testcertificate.h"
#include "tests/support/windowsprogram.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace gf::test
{
namespace
{

// Tests for the build's Windows output: its size and checksum, its signing, and its signing
// failures. SetUp writes packed player and setup stubs, one scene and a screen saver name into the
// fixture's folders. Each test then builds into out/ with a SigningRequest made by one of the two
// helpers. verify runs osslsigncode and returns its text for the checks. The failure tests also
// check what is left on disk: the file that was already there stays, and a build that was not
// there stays absent.
SigningRequest withPkcs12(const QString& file, const QString& passwordFile)
{
    SigningRequest s;
    s.pkcs12 = file;
    s.passwordFile = passwordFile;
    return s;
}

// Names a separate certificate and key file instead of a PKCS#12 bundle; the failure test passes
// the CA certificate as the key to get a pair that does not match.
SigningRequest withCertificate(const QString& certificate, const QString& key)
{
    SigningRequest s;
    s.certificate = certificate;
    s.key = key;
    return s;
}

class BuildSigningTest : public BuildFixture
{
protected:
    void SetUp() override
    {
        BuildFixture::SetUp();
        // Different lengths and fill letters give the player and installer programs different
        // contents.
        playerImage = QByteArray::fromStdString(windowsProgram(std::string(300, 'P')));
        setupImage = QByteArray::fromStdString(windowsProgram(std::string(201, 'S')));
        // The Windows-only test later overwrites SS.dat with a non-Windows stub.
        dirs.writeFile(QStringLiteral("program/SS.dat"), packStub(playerImage));
        dirs.writeFile(QStringLiteral("program/ST.dat"), packStub(setupImage));
        addScene(0, media("zero.jpg", "picture of scene zero"));
        // The signing test expects this name in osslsigncode's verify output.
        project().writeString(ini::section::CustomizeSettingDlg, ini::key::ScreensaverName,
                              QStringLiteral("Harbour Lights"));
    }

    // The folder must exist before makeTestCertificate writes into it; callers treat an empty
    // pkcs12 path as a certificate that could not be made.
    TestCertificate certificate()
    {
        const QString folder = dirs.path(QStringLiteral("certificate"));
        QDir().mkpath(folder);
        return makeTestCertificate(folder);
    }

    // What `osslsigncode verify` says of the file, and whether it passed.
    static QString verify(const QString& path, const QString& ca, bool* passed)
    {
        QStringList a{QStringLiteral("verify")};
        // With an empty CA, no -CAfile is passed, as for unsigned builds where only the checksum
        // lines are read.
        if (!ca.isEmpty())
            a << QStringLiteral("-CAfile") << ca;
        a << QStringLiteral("-in") << path;
        int code = 0;
        const QString said = runProgram(QStringLiteral("osslsigncode"), a, &code);
        *passed = code == 0;
        return said;
    }

    static QString write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        // WriteOnly truncates the file, and a failed write is a non-fatal expectation. The path is
        // returned so a call can name the file it made.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
        return path;
    }
};

TEST_F(BuildSigningTest, AWindowsBuildEndsAtAMultipleOfEightWithItsChecksumSet)
{
    for (OutputType type : {OutputType::ScreenSaver, OutputType::SelfInstaller}) {
        const QString out =
            dirs.path(type == OutputType::ScreenSaver ? "out/Show.scr" : "out/Setup.exe");
        const QByteArray bytes = build(out, type);
        SCOPED_TRACE(out.toStdString());
        // A multiple of kCertificateAlignment, so a signature can be appended without moving any
        // bytes.
        EXPECT_EQ(bytes.size() % kCertificateAlignment, 0);
        bool passed = false;
        // No signature is expected, but osslsigncode still reports a PE checksum, and it must not
        // be called invalid.
        const QString said = verify(out, QString(), &passed);
        EXPECT_TRUE(said.contains("No signature found")) << said.toStdString();
        EXPECT_FALSE(said.contains("invalid PE checksum")) << said.toStdString();
        EXPECT_TRUE(said.contains("PE checksum")) << said.toStdString();
    }
    // The screen saver still reads as one: the padding is blank lines at the end of its INI.
    BuiltScreenSaver scr(dirs.path("out/Show.scr"));
    EXPECT_TRUE(scr.reader().embedded());
    // The INI key must still be found after the blank-line padding.
    EXPECT_TRUE(QByteArray::fromStdString(scr.reader().iniText()).contains("File0DiskSize="));
}

TEST_F(BuildSigningTest, SignedScreenSaverAndInstallerVerifyAndStillRead)
{
    const TestCertificate c = certificate();
    ASSERT_FALSE(c.pkcs12.isEmpty());
    struct Way {
        const char* what;
        SigningRequest signing;
    };
    // Both forms of key material must give outputs that verify against the test CA.
    const std::vector<Way> ways = {
        {"a .pfx and its password", withPkcs12(c.pkcs12, c.passwordFile)},
        {"a certificate and its key", withCertificate(c.certificate, c.key)},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        for (OutputType type : {OutputType::ScreenSaver, OutputType::SelfInstaller}) {
            const QString out =
                dirs.path(type == OutputType::ScreenSaver ? "out/Show.scr" : "out/Setup.exe");
            BuildRequest r = request(out, type);
            r.signing = way.signing;
            // Signing happens inside buildOutput, so a throw here fails this way and output type
            // at once.
            ASSERT_NO_THROW(buildOutput(r, progress));
            bool passed = false;
            const QString said = verify(out, c.caCertificate, &passed);
            EXPECT_TRUE(passed) << said.toStdString();
            EXPECT_TRUE(said.contains("Signature verification: ok")) << said.toStdString();
            EXPECT_TRUE(said.contains("Harbour Lights")) << said.toStdString();
            if (type == OutputType::ScreenSaver) {
                BuiltScreenSaver scr(out);
                EXPECT_TRUE(scr.reader().embedded());
                // Signing must not move the embedded scene picture.
                EXPECT_EQ(scr.reader().bytes(PieceRole::ScenePicture, 0),
                          real("picture of scene zero").toStdString());
                continue;
            }
            // The installer carries a signed screen saver, found before its own signature.
            SelfInstallerLayout layout = readSelfInstaller(out);
            // The screen saver's size is taken from the installer's own INI, under Setup, and
            // gives placeScreenSaver what it needs to fill in the offset.
            placeScreenSaver(
                layout, out,
                iniOf(layout.iniText).readString(ini::section::Setup, ini::key::ScreenSaverSize));
            QFile exe(out);
            ASSERT_TRUE(exe.open(QIODevice::ReadOnly));
            // The embedded bytes are copied out to inside.scr so osslsigncode can verify the inner
            // screen saver on its own.
            exe.seek(layout.screenSaverOffset);
            const QString inside =
                write(dirs.path("out/inside.scr"), exe.read(layout.screenSaverSize));
            const QString insideSaid = verify(inside, c.caCertificate, &passed);
            EXPECT_TRUE(passed) << insideSaid.toStdString();
            // Also reads the screen saver in place, by offset and size, to show that the
            // installer's signature did not disturb it.
            BuiltScreenSaver inner(out, layout.screenSaverOffset, layout.screenSaverSize);
            EXPECT_EQ(inner.reader().bytes(PieceRole::ScenePicture, 0),
                      real("picture of scene zero").toStdString());
        }
    }
}

TEST_F(BuildSigningTest, ACertificateThatCannotSignStopsTheBuildAndWritesNothing)
{
    const TestCertificate c = certificate();
    ASSERT_FALSE(c.pkcs12.isEmpty());
    const QString missing = dirs.path("certificate/missing.pfx");
    struct Case {
        const char* what;
        SigningRequest signing;
        QString reason;
    };
    // The mismatched key checks only a prefix, since the rest of that message comes from the
    // signing tool.
    const std::vector<Case> cases = {
        {"a wrong password", withPkcs12(c.pkcs12, c.wrongPasswordFile),
         QStringLiteral("Cannot sign with %1: Failed to parse PKCS#12 file: %1 (Wrong password?)")
             .arg(c.pkcs12)},
        {"a key that is not the certificate's", withCertificate(c.certificate, c.caCertificate),
         QStringLiteral("Cannot sign with %1: ").arg(c.certificate)},
        {"a .pfx that is not there", withPkcs12(missing, c.passwordFile),
         QStringLiteral("Cannot open file %1: No such file").arg(missing)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        for (OutputType type : {OutputType::ScreenSaver, OutputType::SelfInstaller}) {
            const QString out =
                dirs.path(type == OutputType::ScreenSaver ? "out/Show.scr" : "out/Setup.exe");
            // A file already at the output path shows whether a failed build replaced it.
            write(out, "the file that was there");
            BuildRequest r = request(out, type);
            r.signing = k.signing;
            try {
                buildOutput(r, progress);
                ADD_FAILURE() << "the build succeeded";
            } catch (const Error& e) {
                EXPECT_TRUE(e.text().startsWith(k.reason)) << e.what();
            }
            // The old contents must remain, and out/ must hold only this file, with no partial or
            // temporary output.
            EXPECT_EQ(readFile(out), "the file that was there");
            EXPECT_EQ(QDir(dirs.path("out")).entryList(QDir::Files | QDir::NoDotAndDotDot),
                      QStringList{QFileInfo(out).fileName()});
            // Removed so that the next type's out/ listing expects only its own file name.
            QFile::remove(out);
        }
    }
}

TEST_F(BuildSigningTest, WithoutOsslsigncodeTheMessageNamesIt)
{
    const TestCertificate c = certificate();
    ASSERT_FALSE(c.pkcs12.isEmpty());
    const QByteArray path = qgetenv("PATH");
    // An empty folder as PATH hides osslsigncode from the build.
    qputenv("PATH", dirs.path("no-programs").toLocal8Bit());
    QDir().mkpath(dirs.path("no-programs"));
    BuildRequest r = request(dirs.path("out/Show.scr"));
    r.signing = withPkcs12(c.pkcs12, c.passwordFile);
    try {
        buildOutput(r, progress);
        ADD_FAILURE() << "the build succeeded";
    } catch (const Error& e) {
        // The text must match osslsigncodeMissingText exactly and name the program.
        EXPECT_EQ(e.text(), osslsigncodeMissingText());
        EXPECT_TRUE(e.text().contains("osslsigncode"));
    }
    // PATH is restored before the remaining check; the build must not have created the screen
    // saver.
    qputenv("PATH", path);
    EXPECT_FALSE(QFileInfo::exists(dirs.path("out/Show.scr")));
}

TEST_F(BuildSigningTest, OnlyAWindowsBuildIsSigned)
{
    const TestCertificate c = certificate();
    ASSERT_FALSE(c.pkcs12.isEmpty());
    // The string is split because E and F are hex digits and would otherwise extend the \x7f
    // escape. The stub starts with the ELF magic, not a Windows program.
    dirs.writeFile(QStringLiteral("program/SS.dat"), packStub(QByteArray("\x7f"
                                                                         "ELF player")));
    BuildRequest r = request(dirs.path("out/Show.scr"));
    r.signing = withPkcs12(c.pkcs12, c.passwordFile);
    try {
        buildOutput(r, progress);
        ADD_FAILURE() << "the build succeeded";
    } catch (const Error& e) {
        // Signing is refused with this exact message, and no output file is created.
        EXPECT_EQ(e.text(), QStringLiteral("Cannot sign the screen saver: only a screen saver for "
                                           "Windows can be signed."));
    }
    EXPECT_FALSE(QFileInfo::exists(dirs.path("out/Show.scr")));
}

} // namespace
} // namespace gf::test
