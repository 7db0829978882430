#include "output/outputfile.h"

#include "output/littleendian.h"
#include "platform/error.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gf
{

namespace
{
constexpr std::size_t kCopyBuffer = 1024 * 1024;

QString cause(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

// Closes a source file on every way out of appendFile.
struct SourceFd {
    int fd;
    ~SourceFd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};
} // namespace

OutputFile::OutputFile(const QString& path) : m_path(path)
{
    const QByteArray local = QFile::encodeName(path);
    m_fd = ::open(local.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (m_fd < 0)
        throw Error(QStringLiteral("Cannot create file %1: %2").arg(path, cause(errno)));
}

OutputFile::~OutputFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void OutputFile::writeRaw(const char* data, std::int64_t length, std::int64_t* offset) const
{
    while (length > 0) {
        ssize_t n = ::pwrite(m_fd, data, std::size_t(length), off_t(*offset));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw Error(QStringLiteral("Cannot write file %1: %2").arg(m_path, cause(errno)));
        }
        data += n;
        length -= n;
        *offset += n;
    }
}

void OutputFile::write(const QByteArray& bytes)
{
    writeRaw(bytes.constData(), bytes.size(), &m_size);
}

void OutputFile::writeAt(const char* data, std::int64_t length, std::int64_t offset) const
{
    writeRaw(data, length, &offset);
}

void OutputFile::writeInt32(std::int32_t value)
{
    write(int32LE(value));
}

std::int64_t OutputFile::appendFile(const QString& source)
{
    const std::int64_t copied = placeFile(source, m_size);
    m_size += copied;
    return copied;
}

std::int64_t OutputFile::placeFile(const QString& source, std::int64_t offset)
{
    std::int64_t at = offset;
    const QByteArray local = QFile::encodeName(source);
    SourceFd in{::open(local.constData(), O_RDONLY | O_CLOEXEC)};
    if (in.fd < 0)
        throw Error(QStringLiteral("Cannot open file %1: %2").arg(source, cause(errno)));
    struct stat st;
    bool regular = false;
    if (::fstat(in.fd, &st) == 0) {
        regular = S_ISREG(st.st_mode);
        if (S_ISDIR(st.st_mode))
            throw Error(QStringLiteral("Cannot open file %1: %2").arg(source, cause(EISDIR)));
        // Copying the output into itself would never end.
        struct stat self;
        if (::fstat(m_fd, &self) == 0 && self.st_dev == st.st_dev && self.st_ino == st.st_ino)
            throw Error(QStringLiteral("Cannot copy file %1 into itself: it is the file being "
                                       "written.")
                            .arg(source));
    }
    std::int64_t total = 0;
    // The kernel copies between two files without the bytes passing through this process,
    // and shares the blocks where the file system can (Btrfs, XFS, NFS). Where it cannot (two
    // file systems on an old kernel, a file system without the call), the buffered copy
    // below goes on from where it stopped.
    if (regular && copyInKernel(in.fd, source, &total, &at))
        return total;

    ::posix_fadvise(in.fd, total, 0, POSIX_FADV_SEQUENTIAL);
    if (m_buffer.empty())
        m_buffer.resize(kCopyBuffer);
    for (;;) {
        ssize_t n = ::read(in.fd, m_buffer.data(), m_buffer.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw Error(QStringLiteral("Cannot read file %1: %2").arg(source, cause(errno)));
        }
        if (n == 0)
            break;
        writeRaw(m_buffer.data(), n, &at);
        total += n;
    }
    return total;
}

bool OutputFile::copyInKernel(int sourceFd, const QString& source, std::int64_t* copied,
                              std::int64_t* offset)
{
    // The source is read from its start, the output written from *offset.
    off_t from = 0;
    for (;;) {
        off_t to = off_t(*offset);
        const ssize_t n = ::copy_file_range(sourceFd, &from, m_fd, &to, std::size_t(1) << 30, 0);
        if (n > 0) {
            *offset += n;
            *copied += n;
            continue;
        }
        if (n == 0) {
            // Some kernels report nothing at all for files whose length they do not know in
            // advance (those of /proc, for one): let the buffered copy read them (an empty
            // file costs it one read).
            return *copied > 0;
        }
        switch (errno) {
        case EINTR:
            continue;
        case EXDEV:
        case ENOSYS:
        case EINVAL:
        case EOPNOTSUPP:
        case EPERM:
        case ETXTBSY:
        case EBADF:
            // The call is not offered for these two files: copy through the buffer, from
            // the first byte not yet copied.
            if (::lseek(sourceFd, from, SEEK_SET) != from)
                throw Error(QStringLiteral("Cannot read file %1: %2").arg(source, cause(errno)));
            return false;
        case ENOSPC:
        case EFBIG:
        case EDQUOT:
            throw Error(QStringLiteral("Cannot write file %1: %2").arg(m_path, cause(errno)));
        default:
            throw Error(QStringLiteral("Cannot read file %1: %2").arg(source, cause(errno)));
        }
    }
}

void OutputFile::close()
{
    if (m_fd < 0)
        return;
    int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        throw Error(QStringLiteral("Cannot write file %1: %2").arg(m_path, cause(errno)));
}

std::int64_t fileSize(const QString& path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || S_ISDIR(st.st_mode))
        return -1;
    return st.st_size;
}

void makeExecutable(const QString& path)
{
    const QByteArray local = QFile::encodeName(path);
    struct stat st;
    if (::stat(local.constData(), &st) != 0)
        return;
    mode_t mode = st.st_mode & 07777;
    if (mode & S_IRUSR)
        mode |= S_IXUSR;
    if (mode & S_IRGRP)
        mode |= S_IXGRP;
    if (mode & S_IROTH)
        mode |= S_IXOTH;
    ::chmod(local.constData(), mode);
}

} // namespace gf
