#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

namespace gf
{

// Keeps the tool to one running instance per user. The first start holds a lock file in the
// per-user runtime folder and listens on a local socket beside it; a later start connects,
// asks the first to come to the front and, with a path, to open that project, waits until
// the first has taken the request, and ends. Only the holder of the lock listens, so a stale
// socket left by a crashed instance is removed safely and two starts at the same moment never
// both become the first.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    enum class Role { First, Handed, Failed };

    // name: "Ambervane"; runtimeFolder: where the lock and the socket live.
    SingleInstance(const QString& runtimeFolder, const QString& name = QStringLiteral("Ambervane"),
                   QObject* parent = nullptr);
    ~SingleInstance() override;

    // Becomes the first instance, or hands `path` (absolute, may be empty) to the running one.
    // Failed when neither worked within timeoutMs.
    Role start(const QString& path, int timeoutMs = 10000);

    QString socketPath() const { return m_socketPath; }

signals:
    // Bring the window to the front (every request).
    void activateRequested();
    // Open this project (requests that carry a path).
    void openRequested(const QString& path);

private:
    void onNewConnection();
    bool handOver(const QString& path, int timeoutMs);

    QString m_socketPath;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer m_server;
};

} // namespace gf
