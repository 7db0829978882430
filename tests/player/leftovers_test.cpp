// A built screen saver with music and a scene sound leaves nothing behind, however it ends: a
// key, Escape, the desktop's signals, or the X server going away. Its sounds are played from
// memory while the show runs, never from a copy on a disk.
#include "tests/player/x11player.h"

#include "tests/support/privatesoundserver.h"

#include <QDir>
#include <csignal>
#include <memory>
#include <unistd.h>

namespace gf::test
{
namespace
{

using LeftoversTest = X11PlayerTest;

// The names of the in-memory files the process holds open ("memfd:music1.wav ...").
QStringList memoryFilesOf(qint64 pid)
{
    QStringList names;
    const QString folder = QStringLiteral("/proc/%1/fd").arg(pid);
    for (const QString& fd :
         QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        char target[512];
        const ssize_t n =
            ::readlink(QFile::encodeName(folder + "/" + fd).constData(), target, sizeof target - 1);
        if (n > 0 && QByteArray(target, int(n)).startsWith("/memfd:"))
            names << QString::fromUtf8(target, int(n));
    }
    return names;
}

TEST_F(LeftoversTest, NothingIsLeftInTheTemporaryFolderHoweverTheShowEnds)
{
    using namespace gf::ini;
    QImage image(120, 90, QImage::Format_RGB32);
    image.fill(kScene);
    ASSERT_TRUE(image.save(dirs.path("media/red.bmp"), "BMP"));
    addScene(0, dirs.path("media/red.bmp"), dirs.writeFile("media/bell.wav", wav(400000)));
    IniStore p = project();
    p.writeInteger(section::Pictures, sceneKey(0, SceneKey::TransitionMode), -2);
    p.writeInteger(section::Pictures, sceneKey(0, SceneKey::Size), 2);
    p.writeInteger(section::Pictures, sceneKey(0, SceneKey::SceneDuration), 120);
    p.writeInteger(section::Music, key::MusicCount, 1);
    p.writeString(section::Musics, musicKey(1), dirs.writeFile("media/tune.wav", wav(400000)));
    BuildRequest r = request(dirs.path("out/sounds.scr"));
    r.playerStubFile = QStringLiteral(GF_PLAYER_STUB);
    const QString scr = buildOutput(r, progress);
    const QString tmp = dirs.path("childtmp");

    enum class End { Key, Escape, Signal, LostServer };
    struct Case {
        const char* name;
        End end;
        int signal;
    };
    const Case cases[] = {
        {"a key", End::Key, 0},
        {"Escape", End::Escape, 0},
        {"SIGTERM", End::Signal, SIGTERM},
        {"SIGINT", End::Signal, SIGINT},
        {"SIGHUP", End::Signal, SIGHUP},
        {"the X server going", End::LostServer, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto display = std::make_unique<PrivateDisplay>();
        GF_NEEDS_DISPLAY(*display);
        QProcess player;
        start(player, scr, {"/s"}, display->environment());

        // The show is on screen and its sounds have been made playable, in memory.
        QStringList inMemory;
        ASSERT_TRUE(pollUntil(
            [&] {
                inMemory = memoryFilesOf(player.processId());
                return sameColour(display->pixel(display->root(), {512, 384}), kScene) &&
                       !inMemory.filter("music1.wav").isEmpty() &&
                       !inMemory.filter("scene0-sound.wav").isEmpty();
            },
            player))
            << inMemory.join(", ").toStdString() << " "
            << display->pixel(display->root(), {512, 384}).name().toStdString() << stop(player);
        EXPECT_TRUE(QDir(tmp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());

        const std::vector<xcb_window_t> windows = display->viewableTopLevels();
        ASSERT_FALSE(windows.empty()) << stop(player);
        switch (c.end) {
        case End::Key:
            display->pressKey(windows.front(), 38); // "a"
            break;
        case End::Escape:
            display->pressKey(windows.front(), kEscapeKey);
            break;
        case End::Signal:
            ::kill(pid_t(player.processId()), c.signal);
            break;
        case End::LostServer:
            display.reset();
            break;
        }
        ASSERT_TRUE(player.waitForFinished(60000)) << stop(player);
        EXPECT_EQ(player.exitStatus(), QProcess::NormalExit);
        const QStringList left = QDir(tmp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot |
                                                     QDir::Hidden | QDir::System);
        EXPECT_TRUE(left.isEmpty()) << left.join(", ").toStdString();
        // Quiet: nothing on the terminal, or the one line that says there is no sound.
        const QStringList said =
            QString::fromUtf8(player.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
        EXPECT_TRUE(said.isEmpty() ||
                    (said.size() == 1 && said[0].startsWith("Sound is not available")))
            << said.join('\n').toStdString();
    }
}

} // namespace
} // namespace gf::test
