/*
 * Checks whether bytes form a Windows program, works out the zero padding a program needs for
 * signing, and writes a program's PE checksum. setProgramChecksum reads the file in 1 MiB chunks,
 * sums its 16-bit little-endian words with end-around carry, skipping the four bytes of the
 * checksum field, and adds the file length. It then reopens the file and writes the four checksum
 * bytes in place.
 */
#include "output/programchecksum.h"

#include "engine/programimage.h"
#include "platform/error.h"
#include "platform/qtreadablefile.h"

#include <QFile>
#include <optional>
#include <vector>

namespace gf
{

namespace
{

QString describe(const char* verb, const QString& path, const QString& reason)
{
    return QStringLiteral("Cannot %1 file %2: %3").arg(QLatin1String(verb), path, reason);
}

// Folds carries above bit 15 back into the low 16 bits. For example, 0x2FFFF becomes 0xFFFF + 2 =
// 0x10001, then 0x0001 + 1 = 0x2.
std::uint32_t fold(std::uint64_t sum)
{
    while (sum >> 16)
        sum = (sum & 0xffff) + (sum >> 16);
    return std::uint32_t(sum);
}

} // namespace

// Wraps the bytes in a MemoryFile and hands the whole range to readProgramImage; the image counts
// as a Windows program when a parsed image comes back.
bool isWindowsProgram(const QByteArray& image)
{
    MemoryFile file(image.constData(), std::size_t(image.size()));
    return readProgramImage(file, 0, image.size()).has_value();
}

int signingPadding(std::int64_t length)
{
    // The outer modulo turns a full alignment step into zero. With an alignment of 8, a length of
    // 1001 gives (8 − 1) % 8 = 7, and a length of 1000 gives 8 % 8 = 0.
    return int((kCertificateAlignment - length % kCertificateAlignment) % kCertificateAlignment);
}

void setProgramChecksum(const QString& path)
{
    std::int64_t checksumAt = 0;
    std::int64_t length = 0;
    std::uint64_t sum = 0;
    {
        // The reader lives only inside this block, so it is gone before QFile opens the same path
        // for writing.
        QtReadableFile file(path, describe);
        length = file.size();
        const std::optional<ProgramImage> image = readProgramImage(file, 0, length);
        if (!image)
            throw Error(QStringLiteral("Cannot set the checksum of %1: it is no Windows program.")
                            .arg(path));
        checksumAt = image->checksumOffset;
        // The checksum field lies at an even offset; it counts as zero.
        std::vector<unsigned char> buffer(std::size_t(1) << 20);
        for (std::int64_t at = 0; at < length;) {
            const std::size_t got = file.readAt(at, buffer.data(), buffer.size());
            if (got == 0)
                throw Error(describe("read", path, QStringLiteral("it ended early")));
            for (std::size_t i = 0; i < got; i += 2) {
                const std::int64_t word = at + std::int64_t(i);
                // Because the field starts at an even offset, this skips exactly the two words at
                // checksumAt and checksumAt + 2.
                if (word >= checksumAt && word < checksumAt + 4)
                    continue;
                std::uint32_t value = buffer[i];
                // An odd last byte of the file counts as a word whose high byte is zero.
                if (i + 1 < got)
                    value |= std::uint32_t(buffer[i + 1]) << 8;
                sum = fold(sum + value);
            }
            at += std::int64_t(got);
            // An odd-sized chunk that is not the file's end would put the next chunk's words off
            // by one byte, so it is treated as a short read.
            if (got % 2 != 0 && at < length)
                throw Error(describe("read", path, QStringLiteral("it ended early")));
        }
    }
    // The length is added as a 32-bit value. For example, a folded sum of 0x1234 and a length of
    // 0x20000 give 0x21234.
    const std::uint32_t checksum = fold(sum) + std::uint32_t(length);
    QFile out(path);
    const char bytes[4] = {char(checksum & 0xff), char(checksum >> 8 & 0xff),
                           char(checksum >> 16 & 0xff), char(checksum >> 24 & 0xff)};
    // ReadWrite opens the file without truncating it, so only the four checksum bytes change.
    if (!out.open(QIODevice::ReadWrite) || !out.seek(checksumAt) || out.write(bytes, 4) != 4 ||
        !out.flush())
        throw Error(describe("write", path, out.errorString()));
}

} // namespace gf
