// An installed tree: what `cmake --install` puts below the prefix, and the installed tool
// finding its stub files there and leaving the per-user registration alone.
#include "app/startupstate.h"
#include "glimmerfold/version.h"
#include "platform/folders.h"
#include "project/projectcipher.h"
#include "tests/support/testfolders.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>

namespace gf::test
{
namespace
{

struct ProgramRun {
    int code = -1;
    QString out, err;
};

class InstallTest : public FoldersTest
{
protected:
    void SetUp() override
    {
        prefix = dirs.path("prefix");
        const ProgramRun install = run(GF_CMAKE, {"--install", GF_BUILD_DIR, "--prefix", prefix});
        ASSERT_EQ(install.code, 0) << install.out.toStdString() << install.err.toStdString();
    }

    // Runs a program without a display, its temporary files below the test folder.
    ProgramRun run(const QString& program, const QStringList& args)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("TMPDIR", dirs.path("childtmp"));
        QDir().mkpath(dirs.path("childtmp"));
        p.setProcessEnvironment(env);
        p.start(program, args);
        ProgramRun r;
        if (!p.waitForFinished(60000)) {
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

    QString tool() const { return prefix + "/bin/glimmerfold"; }

    QString prefix;
};

TEST_F(InstallTest, ThePrefixHoldsTheToolItsStubFilesAndTheDesktopFiles)
{
    const char* const files[] = {
        "bin/glimmerfold",
        "share/glimmerfold/SS.dat",
        "share/glimmerfold/ST.dat",
        "share/applications/glimmerfold.desktop",
        "share/icons/hicolor/scalable/apps/glimmerfold.svg",
        "share/icons/hicolor/scalable/mimetypes/application-x-glimmerfold-project.svg",
        "share/icons/hicolor/48x48/apps/glimmerfold.png",
        "share/icons/hicolor/256x256/mimetypes/application-x-glimmerfold-project.png",
        "share/mime/packages/glimmerfold-sca.xml",
        "share/glimmerfold/tips.txt",
        "share/glimmerfold/help/index.html",
        "share/glimmerfold/help/commandline.html",
        "share/man/man1/glimmerfold.1.gz",
        "share/metainfo/org.example.glimmerfold.Glimmerfold.metainfo.xml",
        "share/doc/glimmerfold/copyright",
        "share/doc/glimmerfold/licences/libjpeg-turbo.txt",
    };
    for (const char* file : files)
        EXPECT_TRUE(QFileInfo(prefix + "/" + file).isFile()) << file;
    // Only the tool is a program of bin/: the stub files are data.
    EXPECT_EQ(QDir(prefix + "/bin").entryList(QDir::Files), QStringList{"glimmerfold"});

    const QByteArray entry = readFile(prefix + "/share/applications/glimmerfold.desktop");
    EXPECT_TRUE(entry.contains("\nIcon=glimmerfold\n"));
    EXPECT_TRUE(readFile(prefix + "/share/mime/packages/glimmerfold-sca.xml")
                    .contains("<icon name=\"application-x-glimmerfold-project\"/>"));
    EXPECT_TRUE(entry.contains("Exec=\"" + QFile::encodeName(tool()) + "\" %f\n"))
        << entry.toStdString();
    EXPECT_TRUE(entry.contains("MimeType=application/x-glimmerfold-project;\n"));
    EXPECT_TRUE(entry.contains("Icon=glimmerfold\n"));
    EXPECT_TRUE(readFile(prefix + "/share/mime/packages/glimmerfold-sca.xml")
                    .contains("<glob pattern=\"*.sca\"/>"));

    const ProgramRun version = run(tool(), {"--version"});
    EXPECT_EQ(version.code, 0) << version.err.toStdString();
    EXPECT_EQ(version.out, QString::fromLatin1(kDisplayName) + "\n");
}

TEST_F(InstallTest, TheInstalledToolBuildsFromItsDataFolderAndRegistersNothingPerUser)
{
    // A picture that decodes: the build embeds no other.
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString picture = dirs.path("media/a.bmp");
    QDir().mkpath(dirs.path("media"));
    ASSERT_TRUE(image.save(picture, "BMP"));
    const QString ini = dirs.writeFile(
        "show.ini", "[Picture]\nImageCount=1\n[Pictures]\nFile0=" + picture.toUtf8() + "\n");
    const QString sca = dirs.path("show.sca");
    encipherFile(ini, sca);
    const QString scr = dirs.path("out/show.scr");
    const ProgramRun build = run(tool(), {"--build", sca, "--output", scr});
    ASSERT_EQ(build.code, 0) << build.out.toStdString() << build.err.toStdString();

    // The screen saver starts from the installed player: it lists its one picture.
    const ProgramRun list = run(scr, {"--list"});
    EXPECT_EQ(list.code, 0) << list.err.toStdString();
    EXPECT_TRUE(list.out.contains("picture of scene 1")) << list.out.toStdString();

    EXPECT_TRUE(registerProjectFileType(tool()));
    EXPECT_TRUE(QDir(folders().userDesktop).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot));
}

// The Debian package, made by cpack from the build: the tool and its files below /usr, its
// dependencies found by dpkg-shlibdeps and the one it loads itself, and a desktop entry and
// AppStream file that their validators accept.
TEST_F(InstallTest, TheDebianPackageHoldsTheToolAndPassesTheDesktopChecks)
{
    const QString out = dirs.path("package");
    const ProgramRun cpack =
        run(QFileInfo(GF_CMAKE).absolutePath() + "/cpack",
            {"-G", "DEB", "--config", GF_BUILD_DIR "/CPackConfig.cmake", "-B", out});
    ASSERT_EQ(cpack.code, 0) << cpack.out.toStdString() << cpack.err.toStdString();
    const QStringList debs = QDir(out).entryList({"glimmerfold_*_*.deb"}, QDir::Files);
    ASSERT_EQ(debs.size(), 1) << QDir(out).entryList().join(' ').toStdString();
    const QString deb = out + "/" + debs[0];
    EXPECT_EQ(debs[0], QStringLiteral("glimmerfold_%1_amd64.deb").arg(kVersion));

    const ProgramRun fields = run("dpkg-deb", {"-f", deb, "Package", "Depends"});
    EXPECT_TRUE(fields.out.contains("Package: glimmerfold")) << fields.out.toStdString();
    // libheif is loaded by the tool itself, the first time it reads a HEIC or AVIF picture.
    for (const char* library :
         {"libqt6widgets6", "libqt6multimedia6", "libjpeg62-turbo", "libc6", "libheif1"})
        EXPECT_TRUE(fields.out.contains(library)) << library << " in " << fields.out.toStdString();

    const QString tree = dirs.path("unpacked");
    ASSERT_EQ(run("dpkg-deb", {"-x", deb, tree}).code, 0);
    for (const char* file :
         {"usr/bin/glimmerfold", "usr/share/glimmerfold/SS.dat", "usr/share/glimmerfold/ST.dat",
          "usr/share/man/man1/glimmerfold.1.gz", "usr/share/mime/packages/glimmerfold-sca.xml",
          "usr/share/icons/hicolor/scalable/apps/glimmerfold.svg",
          "usr/share/glimmerfold/help/index.html", "usr/share/doc/glimmerfold/copyright"})
        EXPECT_TRUE(QFileInfo(tree + "/" + file).isFile()) << file;
    const QByteArray entry = readFile(tree + "/usr/share/applications/glimmerfold.desktop");
    EXPECT_TRUE(entry.contains("Exec=\"/usr/bin/glimmerfold\" %f\n")) << entry.toStdString();

    const ProgramRun desktop =
        run("desktop-file-validate", {tree + "/usr/share/applications/glimmerfold.desktop"});
    EXPECT_EQ(desktop.code, 0) << desktop.out.toStdString() << desktop.err.toStdString();
    EXPECT_EQ(desktop.out + desktop.err, QString());
    const ProgramRun appstream =
        run("appstreamcli",
            {"validate", "--no-net",
             tree + "/usr/share/metainfo/org.example.glimmerfold.Glimmerfold.metainfo.xml"});
    EXPECT_EQ(appstream.code, 0) << appstream.out.toStdString() << appstream.err.toStdString();
}

} // namespace
} // namespace gf::test
