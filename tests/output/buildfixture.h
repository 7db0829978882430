#pragma once

#include "output/buildroutine.h"
#include "project/inistore.h"
#include "tests/support/testfolders.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace gf::test
{

// Records what a build reports.
struct RecordingProgress : BuildProgress {
    int maximum = -1;
    std::vector<int> positions;
    std::vector<std::pair<PieceRole, int>> appended;
    QStringList warnings;
    void setMaximum(int m) override { maximum = m; }
    void warning(const QString& text) override { warnings << text; }
    void setPosition(int p) override { positions.push_back(p); }
    void appending(PieceRole role, int index, const QString&) override
    {
        appended.emplace_back(role, index);
    }
};

// Fresh folders with small stand-in stub files (a packed "player" and "installer" image) beside
// the program, a working project file and media files made on demand.
class BuildFixture : public FoldersTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The project's readme text file handed to every build.
    QString readmeTextFile;

    // The working project file's store.
    IniStore project() const;
    // Writes a media file below the test folder and returns its path.
    QString media(const QString& name, const QByteArray& bytes) const;
    // Scene n with its picture (and sound); ImageCount becomes count.
    void addScene(int n, const QString& picture, const QString& sound = QString(), int count = -1);
    // A build request for stand-in media files: their content is not checked.
    BuildRequest request(const QString& output, OutputType type = OutputType::ScreenSaver) const;
    // Builds and returns the output's bytes.
    QByteArray build(const QString& output, OutputType type = OutputType::ScreenSaver);

    // The embedded INI of a built screen saver, checked against its length field.
    static QByteArray embeddedIni(const QByteArray& scr);
    // A store on a copy of the INI text.
    IniStore iniOf(const QByteArray& text, const QString& name = QStringLiteral("check.ini"));

    QByteArray playerImage;
    QByteArray setupImage;
    RecordingProgress progress;
};

inline QByteArray le32(qint32 v)
{
    QByteArray b(4, 0);
    for (int i = 0; i < 4; ++i)
        b[i] = char((quint32(v) >> (8 * i)) & 0xff);
    return b;
}

inline qint32 le32At(const QByteArray& bytes, qsizetype offset)
{
    quint32 v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | quint8(bytes[offset + i]);
    return qint32(v);
}

} // namespace gf::test
