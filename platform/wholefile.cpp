#include "platform/wholefile.h"

#include "platform/error.h"

#include <QFile>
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
        throw Error(QStringLiteral("Cannot create file %1: %2").arg(path, f.errorString()));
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
