/*
 * Opens a file through QFile at construction and serves positioned reads from it, turning each
 * failure to open, seek or read into a gf::Error.
 */
#include "platform/qtreadablefile.h"

#include "platform/error.h"

namespace gf
{

QtReadableFile::QtReadableFile(const QString& path, Describe describe)
    : m_file(path), m_describe(describe)
{
    if (!m_file.open(QIODevice::ReadOnly))
        throw Error(m_describe("open", path, m_file.errorString()));
}

std::size_t QtReadableFile::readAt(std::int64_t offset, void* buffer, std::size_t n)
{
    // Reads across the end are short: 20 bytes asked at offset 90 of a 100-byte file give 10.
    if (offset < 0 || offset >= m_file.size() || n == 0)
        return 0;
    qint64 got = -1;
    if (m_file.seek(offset))
        got = m_file.read(static_cast<char*>(buffer), qint64(n));
    if (got < 0)
        throw Error(m_describe("read", m_file.fileName(), m_file.errorString()));
    return std::size_t(got);
}

} // namespace gf
