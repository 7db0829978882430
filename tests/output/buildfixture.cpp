#include "tests/output/buildfixture.h"

#include "output/stubfile.h"
#include "output/toolbuildrequest.h"
#include "platform/folders.h"
#include "project/projectkeys.h"
#include "project/workingfiles.h"

#include <QFile>

namespace gf::test
{

using namespace gf::ini;

void BuildFixture::SetUp()
{
    playerImage = QByteArray("\x7f"
                             "ELF-stand-in-player-image ") +
                  QByteArray(300, 'P');
    setupImage = QByteArray("\x7f"
                            "ELF-stand-in-setup-image ") +
                 QByteArray(200, 'S');
    dirs.writeFile(QStringLiteral("program/SS.dat"), packStub(playerImage));
    dirs.writeFile(QStringLiteral("program/ST.dat"), packStub(setupImage));
    IniStore::removeFile(workingProjectFile());
    readmeTextFile = dirs.path(QStringLiteral("program/1.txt"));
}

void BuildFixture::TearDown()
{
    IniStore::removeFile(workingProjectFile());
    IniStore::removeFile(setupIniFile());
}

IniStore BuildFixture::project() const
{
    return IniStore(workingProjectFile());
}

QString BuildFixture::media(const QString& name, const QByteArray& bytes) const
{
    return dirs.writeFile(QStringLiteral("media/") + name, bytes);
}

void BuildFixture::addScene(int n, const QString& picture, const QString& sound, int count)
{
    IniStore p = project();
    p.writeString(section::Pictures, sceneKey(n, SceneKey::Path), picture);
    p.writeString(section::Pictures, sceneKey(n, SceneKey::Sound), sound);
    p.writeInteger(section::Pictures, sceneKey(n, SceneKey::SceneDuration), 3);
    p.writeInteger(section::Picture, key::ImageCount, count >= 0 ? count : n + 1);
}

BuildRequest BuildFixture::request(const QString& output, OutputType type) const
{
    BuildRequest r =
        toolBuildRequest(readmeTextFile, output, type, QStringLiteral("Install Screen Saver"),
                         {QStringLiteral("Press OK "), QStringLiteral("to install.")});
    // These builds pin the container's layout byte by byte, and the player's handling of damaged
    // files, with stand-in bytes; the media check has its own table (buildroutine_test).
    r.checkMediaContent = false;
    return r;
}

QByteArray BuildFixture::build(const QString& output, OutputType type)
{
    const QString written = buildOutput(request(output, type), progress);
    return readFile(written);
}

QByteArray BuildFixture::embeddedIni(const QByteArray& scr)
{
    EXPECT_GE(scr.size(), 8);
    const qint32 length = le32At(scr, scr.size() - 8);
    EXPECT_GE(length, 0);
    EXPECT_LE(length, scr.size() - 8);
    return scr.mid(scr.size() - 8 - length, length);
}

IniStore BuildFixture::iniOf(const QByteArray& text, const QString& name)
{
    const QString path = dirs.path(QStringLiteral("check/") + name);
    IniStore::removeFile(path);
    dirs.writeFile(QStringLiteral("check/") + name, text);
    return IniStore(path);
}

} // namespace gf::test
