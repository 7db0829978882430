#include "app/singleinstance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QThread>

namespace gf
{

namespace
{
const QByteArray kFront = "FRONT";
const QByteArray kOpen = "OPEN ";
const QByteArray kTaken = "TAKEN\n";
} // namespace

SingleInstance::SingleInstance(const QString& runtimeFolder, const QString& name, QObject* parent)
    : QObject(parent)
{
    QDir().mkpath(runtimeFolder);
    QString dir = QDir(runtimeFolder).absolutePath() + QLatin1Char('/');
    m_socketPath = dir + name + QStringLiteral(".socket");
    m_lock = std::make_unique<QLockFile>(dir + name + QStringLiteral(".lock"));
    // A lock is stale only when its process is gone, however long the tool has been running.
    m_lock->setStaleLockTime(0);
    connect(&m_server, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
}

SingleInstance::~SingleInstance()
{
    m_server.close();
}

SingleInstance::Role SingleInstance::start(const QString& path, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (true) {
        if (m_lock->tryLock(0)) {
            // We hold the lock, so no live instance listens here: whatever socket file is
            // left belongs to one that crashed.
            QLocalServer::removeServer(m_socketPath);
            m_server.setSocketOptions(QLocalServer::UserAccessOption);
            if (m_server.listen(m_socketPath))
                return Role::First;
            m_lock->unlock();
            return Role::Failed;
        }
        int left = timeoutMs - int(clock.elapsed());
        if (left <= 0)
            return Role::Failed;
        if (handOver(path, left))
            return Role::Handed;
        // The first instance holds the lock but is not listening yet; try again shortly.
        QThread::msleep(50);
        if (clock.elapsed() >= timeoutMs)
            return Role::Failed;
    }
}

bool SingleInstance::handOver(const QString& path, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(std::min(timeoutMs, 1000)))
        return false;
    QByteArray request = path.isEmpty() ? kFront : kOpen + path.toUtf8();
    socket.write(request + '\n');
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    QByteArray answer;
    QElapsedTimer clock;
    clock.start();
    while (!answer.contains('\n')) {
        int left = timeoutMs - int(clock.elapsed());
        if (left <= 0 || !socket.waitForReadyRead(left))
            break;
        answer += socket.readAll();
    }
    return answer == kTaken;
}

void SingleInstance::onNewConnection()
{
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket]() {
            QByteArray buffer = socket->property("gfBuffer").toByteArray() + socket->readAll();
            int end = buffer.indexOf('\n');
            if (end < 0) {
                socket->setProperty("gfBuffer", buffer);
                return;
            }
            QByteArray line = buffer.left(end);
            socket->setProperty("gfBuffer", QByteArray());
            // Answer first: the other process only needs to know the request was taken, and
            // opening the project may ask the user a question.
            socket->write(kTaken);
            socket->flush();
            QString path;
            if (line.startsWith(kOpen))
                path = QString::fromUtf8(line.mid(kOpen.size()));
            // Handled from the event loop, not inside this socket's signal.
            QMetaObject::invokeMethod(
                this,
                [this, path]() {
                    emit activateRequested();
                    if (!path.isEmpty())
                        emit openRequested(path);
                },
                Qt::QueuedConnection);
        });
    }
}

} // namespace gf
