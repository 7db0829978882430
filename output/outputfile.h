#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

namespace gf
{

// An output file written from front to back: bytes, 32-bit values and whole files, copied by
// the kernel where it can (copy_file_range) and else streamed through one large buffer, so no
// media file is ever held in memory. Whole files can also be placed further on, at offsets
// worked out in advance, and the writing then carries on after them (placeFile, skipTo). Every
// failure throws gf::Error naming the file and the cause. The file is closed by close() or the
// destructor. The path must be free (callers delete what stood there): the file is created
// exclusively, so nothing placed there meanwhile, such as a link in a shared temporary folder, is
// written through.
class OutputFile
{
public:
    // Creates the file; throws when anything, a link included, already stands at the path.
    explicit OutputFile(const QString& path);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    const QString& path() const { return m_path; }
    // Bytes written so far.
    std::int64_t size() const { return m_size; }

    void write(const QByteArray& bytes);
    void writeInt32(std::int32_t value);
    // Appends the whole content of the file at `source` and returns its length.
    std::int64_t appendFile(const QString& source);
    // Writes the whole content of the file at `source` from `offset` on, which may lie beyond
    // what is written so far, and returns its length; size() stays as it is.
    std::int64_t placeFile(const QString& source, std::int64_t offset);
    // Writes `length` bytes at `offset`, which may lie beyond what is written so far; size()
    // stays as it is. Several threads may write so at once.
    void writeAt(const char* data, std::int64_t length, std::int64_t offset) const;
    // Goes on writing at `offset` (size() becomes it): past files placed there.
    void skipTo(std::int64_t offset) { m_size = offset; }
    // Closes the file; throws when the last writes cannot reach the disk.
    void close();

private:
    // Writes at `offset`, moving it on.
    void writeRaw(const char* data, std::int64_t length, std::int64_t* offset) const;
    // Copies the source with copy_file_range(2) to *offset, adding what it copied to *copied
    // and to *offset. False when the kernel does not offer it for these files; the source is
    // then positioned after what was copied.
    bool copyInKernel(int sourceFd, const QString& source, std::int64_t* copied,
                      std::int64_t* offset);

    QString m_path;
    int m_fd = -1;
    std::int64_t m_size = 0;
    std::vector<char> m_buffer;
};

// The length of a file, or -1 when it does not exist or cannot be examined.
std::int64_t fileSize(const QString& path);

// Gives a written program file its executable bits wherever it can be read.
void makeExecutable(const QString& path);

} // namespace gf
