/*
 * Describes a built show as runs, each a whole file or bytes in memory, and reads any byte range
 * straight from those sources. ShowLayout only records the runs and their total size.
 * ShowLayoutReader opens every file run once, notes where each run starts and serves reads with
 * pread, which uses no shared file position, so reads at the same time do not disturb one another.
 * checkUnchanged compares each open file's current length with the recorded one.
 */
#include "output/showlayout.h"

#include "platform/error.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gf
{

namespace
{
QString cause(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

std::int64_t lengthOf(int fd)
{
    struct stat st;
    // Gives -1 when fstat fails, which never equals a recorded length.
    return ::fstat(fd, &st) == 0 ? std::int64_t(st.st_size) : -1;
}

Error changed(const QString& path, std::int64_t before, std::int64_t now)
{
    return Error(QStringLiteral("Cannot embed file %1: it changed from %2 to %3 bytes while it "
                                "was copied.")
                     .arg(path)
                     .arg(before)
                     .arg(now));
}
} // namespace

void ShowLayout::addFile(const QString& path, std::int64_t length)
{
    m_runs.push_back({path, QByteArray(), length});
    m_size += length;
}

void ShowLayout::addBytes(const QByteArray& bytes)
{
    m_runs.push_back({QString(), bytes, bytes.size()});
    m_size += bytes.size();
}

ShowLayoutReader::ShowLayoutReader(const ShowLayout& layout) : m_layout(layout)
{
    std::int64_t start = 0;
    for (const ShowLayout::Run& run : layout.runs()) {
        // A start is recorded for every run, memory or file, so m_starts, m_fds and the layout's
        // runs share one index.
        m_starts.push_back(start);
        start += run.length;
        if (run.path.isEmpty()) {
            m_fds.push_back(-1);
            continue;
        }
        const int fd = ::open(QFile::encodeName(run.path).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            // errno is kept before the closes below can overwrite it; the files already opened are
            // closed here because a constructor that throws never runs the destructor.
            const int err = errno;
            for (int open : m_fds)
                if (open >= 0)
                    ::close(open);
            throw Error(QStringLiteral("Cannot open file %1: %2").arg(run.path, cause(err)));
        }
        m_fds.push_back(fd);
    }
}

ShowLayoutReader::~ShowLayoutReader()
{
    for (int fd : m_fds)
        if (fd >= 0)
            ::close(fd);
}

void ShowLayoutReader::readFile(std::size_t run, std::int64_t from, std::int64_t length,
                                char* into) const
{
    const ShowLayout::Run& r = m_layout.runs()[run];
    // pread may return fewer bytes than asked, so this loops, and a call cut short by a signal is
    // retried.
    while (length > 0) {
        const ssize_t n = ::pread(m_fds[run], into, std::size_t(length), off_t(from));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw Error(QStringLiteral("Cannot read file %1: %2").arg(r.path, cause(errno)));
        }
        // Zero bytes before the range is done means the file is now shorter than the layout says.
        if (n == 0)
            throw changed(r.path, r.length, lengthOf(m_fds[run]));
        into += n;
        from += n;
        length -= n;
    }
}

void ShowLayoutReader::read(std::int64_t offset, std::int64_t length, char* into) const
{
    if (offset < 0 || length < 0 || offset + length > m_layout.size())
        throw Error(QStringLiteral("Cannot read bytes %1 to %2 of a show of %3 bytes.")
                        .arg(offset)
                        .arg(offset + length)
                        .arg(m_layout.size()));
    // The last run that starts at or before the offset (empty runs are passed over).
    std::size_t run =
        std::size_t(std::upper_bound(m_starts.begin(), m_starts.end(), offset) - m_starts.begin());
    // With starts {0, 100, 100, 250} and run 1 empty, offset 100 makes upper_bound give index 3,
    // so reading starts at run 2 and passes over the empty run.
    run = run > 0 ? run - 1 : 0;
    while (length > 0) {
        const ShowLayout::Run& r = m_layout.runs()[run];
        const std::int64_t from = offset - m_starts[run];
        const std::int64_t n = std::min(length, r.length - from);
        // An empty run gives n of zero and is only stepped over.
        if (n > 0) {
            if (r.path.isEmpty())
                std::memcpy(into, r.bytes.constData() + from, std::size_t(n));
            else
                readFile(run, from, n, into);
            into += n;
            offset += n;
            length -= n;
        }
        ++run;
    }
}

void ShowLayoutReader::checkUnchanged() const
{
    for (std::size_t i = 0; i < m_fds.size(); ++i) {
        if (m_fds[i] < 0)
            continue;
        const ShowLayout::Run& r = m_layout.runs()[i];
        const std::int64_t now = lengthOf(m_fds[i]);
        if (now != r.length)
            throw changed(r.path, r.length, now);
    }
}

} // namespace gf
