#include "platform/wholefile.h"

#include "platform/error.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace gf
{

namespace
{

// Every byte, or the system's reason (errno) for stopping.
int writeAll(int fd, const char* data, qint64 size)
{
    if (fd < 0)
        return EBADF;
    while (size > 0) {
        const ssize_t n = ::write(fd, data, std::size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return ENOSPC;
        data += n;
        size -= n;
    }
    return 0;
}

// Why a file could not be created: Qt's text, unless it is the folder that cannot be written.
// Then Qt only says "Permission denied", which sends the user looking at the file.
QString creationCause(const QString& path, const QString& qtText)
{
    const QByteArray file = QFile::encodeName(path);
    if (::access(file.constData(), F_OK) == 0 && ::access(file.constData(), W_OK) != 0)
        return qtText; // Qt names the file that cannot be written
    const QString folder = QFileInfo(path).absolutePath();
    if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0 &&
        (errno == EACCES || errno == EPERM || errno == EROFS))
        return QStringLiteral("the folder %1 cannot be written (%2)").arg(folder, qtText);
    return qtText;
}

} // namespace

QByteArray readWholeFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Cannot open file %1: %2").arg(path, f.errorString()));
    QByteArray data = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw Error(QStringLiteral("Cannot open file %1: %2").arg(path, f.errorString()));
    return data;
}

void writeWholeFile(const QString& path, const QByteArray& data)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw Error(QStringLiteral("Cannot create file %1: %2")
                        .arg(path, creationCause(path, f.errorString())));
    if (const int error = writeAll(f.handle(), data.constData(), data.size())) {
        // The new text goes with the discarded temporary file; the old file is untouched.
        f.cancelWriting();
        throw Error(QStringLiteral("Cannot create file %1: %2")
                        .arg(path, QString::fromLocal8Bit(std::strerror(error))));
    }
    if (!f.commit())
        throw Error(QStringLiteral("Cannot create file %1: %2").arg(path, f.errorString()));
}

void writeAllTo(int fd, const char* data, qint64 size, const QString& path)
{
    if (const int error = writeAll(fd, data, size))
        throw Error(QStringLiteral("Cannot write file %1: %2")
                        .arg(path, QString::fromLocal8Bit(std::strerror(error))));
}

} // namespace gf
