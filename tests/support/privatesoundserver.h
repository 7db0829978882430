#pragma once

// A private PulseAudio server with a null sink, for tests that listen for the streams of the
// desktop's media player, and a WAV to play on it.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

namespace gf::test
{

// A mono 16-bit WAV of `samples` samples of a quiet square wave at 8 kHz.
inline QByteArray wav(int samples)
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

} // namespace gf::test
