// The real music player, heard on a private PulseAudio server with a sink that goes nowhere.
#include "platform/qtmusicplayer.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace gf;

namespace
{

// A mono 16-bit WAV of `samples` samples of a quiet square wave at 8 kHz.
QByteArray wav(int samples)
{
    QByteArray data;
    for (int i = 0; i < samples; ++i) {
        const qint16 v = (i / 20) % 2 ? 3000 : -3000;
        data.append(reinterpret_cast<const char*>(&v), 2);
    }
    auto le32 = [](quint32 v) {
        v = qToLittleEndian(v);
        return QByteArray(reinterpret_cast<const char*>(&v), 4);
    };
    auto le16 = [](quint16 v) {
        v = qToLittleEndian(v);
        return QByteArray(reinterpret_cast<const char*>(&v), 2);
    };
    return "RIFF" + le32(36 + quint32(data.size())) + "WAVEfmt " + le32(16) + le16(1) + le16(1) +
           le32(8000) + le32(16000) + le16(2) + le16(16) + "data" + le32(quint32(data.size())) +
           data;
}

// A PulseAudio server of the test's own, with one null sink, for as long as the object lives.
class PrivateSoundServer
{
public:
    PrivateSoundServer()
    {
        const QString pulseaudio = QStandardPaths::findExecutable("pulseaudio");
        if (pulseaudio.isEmpty() || !m_dir.isValid()) {
            m_why = "pulseaudio is not installed";
            return;
        }
        QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_RUNTIME_DIR", m_dir.path());
        env.insert("HOME", m_dir.path());
        m_server.setProcessEnvironment(env);
        m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_server.start(pulseaudio,
                       {"-n", "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit", "-L",
                        "module-null-sink sink_name=null", "-L", "module-native-protocol-unix"});
        if (!m_server.waitForStarted(10000)) {
            m_why = "pulseaudio did not start";
            return;
        }
        m_address = "unix:" + m_dir.path() + "/pulse/native";
        // Ready once it answers.
        for (int attempt = 0; attempt < 100; ++attempt) {
            if (pactl({"info"}).first == 0)
                return;
            if (m_server.waitForFinished(100)) {
                m_why = "pulseaudio ended at once";
                return;
            }
        }
        m_why = "pulseaudio does not answer";
    }
    ~PrivateSoundServer()
    {
        m_server.kill();
        m_server.waitForFinished(5000);
    }
    bool running() const { return m_why.isEmpty(); }
    QString why() const { return m_why; }
    QString address() const { return m_address; }
    std::pair<int, QString> pactl(const QStringList& args)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PULSE_SERVER", m_address);
        p.setProcessEnvironment(env);
        p.start("pactl", args);
        if (!p.waitForFinished(5000))
            return {-1, QString()};
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput())};
    }

private:
    QTemporaryDir m_dir;
    QProcess m_server;
    QString m_address;
    QString m_why;
};

TEST(Sound, AShortWavPlaysToItsEndOnTheDesktopsPlayer)
{
    PrivateSoundServer server;
    if (!server.running())
        GTEST_SKIP() << "no audio server could be started: " << server.why().toStdString();
    qputenv("PULSE_SERVER", server.address().toUtf8());

    QTemporaryDir dir;
    const QString file = dir.filePath("beep.wav");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(wav(2400)); // 0.3 seconds
    f.close();

    QtMusicPlayer player;
    QEventLoop loop;
    bool finished = false;
    bool streamSeen = false;
    QString error;
    player.onFinished = [&]() {
        finished = true;
        loop.quit();
    };
    player.onError = [&](const QString& text) {
        error = text;
        loop.quit();
    };
    // While it plays, the server carries its stream.
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&]() {
        if (!streamSeen)
            streamSeen = !server.pactl({"list", "short", "sink-inputs"}).second.trimmed().isEmpty();
    });
    probe.start(20);
    QTimer::singleShot(20000, &loop, &QEventLoop::quit); // a guard, not a measurement
    player.setFileName(file);
    player.play();
    loop.exec();
    qunsetenv("PULSE_SERVER");

    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_TRUE(finished);
    EXPECT_TRUE(streamSeen);
}

TEST(Sound, AFileThatIsNoSoundReportsThePlayersText)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("noise.wav");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("this is not a sound at all");
    f.close();

    QtMusicPlayer player;
    QEventLoop loop;
    QString error;
    player.onError = [&](const QString& text) {
        error = text;
        loop.quit();
    };
    player.onFinished = [&]() { loop.quit(); };
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    player.setFileName(file);
    player.play();
    loop.exec();
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
