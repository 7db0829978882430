/*
 * Reads and writes stub files: a 4-byte little-endian length followed by a zlib stream. packStub
 * compresses the image at the best level behind its length. unpackStub checks that length,
 * inflates into a buffer that doubles as output arrives, and replaces the stream with the image
 * only when exactly the announced number of bytes came out.
 */
#include "output/stubfile.h"

#include "output/littleendian.h"
#include "platform/error.h"
#include "platform/folders.h"
#include "platform/wholefile.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <zlib.h>

namespace gf
{

namespace
{
// No program image comes near this; a larger announced length means a damaged file, and
// refusing it keeps a damaged file from asking for gigabytes of memory.
constexpr std::int64_t kMaxImageLength = 1024ll * 1024 * 1024;
} // namespace

QString playerStubFile()
{
    return toolDataPath(QStringLiteral("SS.dat"));
}

QString setupStubFile()
{
    return toolDataPath(QStringLiteral("ST.dat"));
}

QByteArray packStub(const QByteArray& image)
{
    // compressBound gives the worst-case packed size; the buffer is shrunk to the real size once
    // compression is done.
    uLongf packedLength = compressBound(uLong(image.size()));
    QByteArray out = int32LE(std::int32_t(image.size()));
    out.resize(4 + qsizetype(packedLength));
    int rc = compress2(reinterpret_cast<Bytef*>(out.data() + 4), &packedLength,
                       reinterpret_cast<const Bytef*>(image.constData()), uLong(image.size()),
                       Z_BEST_COMPRESSION);
    if (rc != Z_OK)
        throw Error(QStringLiteral("Cannot pack the program image: zlib error %1").arg(rc));
    out.resize(4 + qsizetype(packedLength));
    return out;
}

void unpackStub(QByteArray& stream, const QString& name)
{
    if (stream.size() < 4)
        throw Error(QStringLiteral("The stub file %1 is damaged: it is only %2 bytes long.")
                        .arg(name)
                        .arg(stream.size()));
    // The length is read as signed, so a high bit shows as a negative length and is refused.
    const std::int64_t length = readInt32LE(stream.constData());
    if (length < 0 || length > kMaxImageLength)
        throw Error(QStringLiteral("The stub file %1 is damaged: it announces a program of %2 "
                                   "bytes.")
                        .arg(name)
                        .arg(length));

    // The buffer grows as data arrives: a damaged length costs memory only when the packed
    // data really unpacks that far.
    const qsizetype packed = stream.size() - 4;
    // Example: 100 KB packed announcing 1 MB starts at min(1 MB, max(64 KB, 400 KB)) = 400 KB.
    qsizetype capacity = qsizetype(std::min<std::int64_t>(
        length, std::max<std::int64_t>(64 * 1024, std::int64_t(packed) * 4)));
    QByteArray image(capacity, Qt::Uninitialized);
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        throw Error(QStringLiteral("Cannot unpack the stub file %1: out of memory.").arg(name));
    z.next_in = reinterpret_cast<Bytef*>(stream.data() + 4);
    z.avail_in = uInt(packed);
    z.next_out = reinterpret_cast<Bytef*>(image.data());
    z.avail_out = uInt(capacity);
    int rc = Z_OK;
    std::int64_t produced = 0;
    for (;;) {
        rc = inflate(&z, Z_NO_FLUSH);
        produced = std::int64_t(capacity) - z.avail_out;
        // Capacity never exceeds the length, so produced can reach but never pass it. Any rc other
        // than Z_OK, including the stream's end, stops the loop.
        if (rc != Z_OK || produced >= length)
            break;
        if (z.avail_out == 0) {
            try {
                // The buffer doubles but is capped at the length: 400 KB, then 800 KB, then 1 MB.
                capacity = qsizetype(std::min<std::int64_t>(length, std::int64_t(capacity) * 2));
                image.resize(capacity);
            } catch (...) {
                inflateEnd(&z);
                throw;
            }
            z.next_out = reinterpret_cast<Bytef*>(image.data() + produced);
            z.avail_out = uInt(capacity - produced);
        }
    }
    // The message is copied because inflateEnd releases the stream.
    const QString zmsg = z.msg ? QString::fromLatin1(z.msg) : QString();
    inflateEnd(&z);

    if (rc == Z_DATA_ERROR || rc == Z_STREAM_ERROR || rc == Z_NEED_DICT || rc == Z_MEM_ERROR)
        throw Error(
            QStringLiteral("The stub file %1 is damaged: its packed data cannot be "
                           "unpacked (%2).")
                .arg(name, zmsg.isEmpty() ? QStringLiteral("zlib error %1").arg(rc) : zmsg));
    // A stream that ended early, or a Z_BUF_ERROR with no progress, comes out here as too short.
    if (produced < length)
        throw Error(QStringLiteral("The stub file %1 is damaged: it unpacks to %2 bytes, but "
                                   "announces %3.")
                        .arg(name)
                        .arg(produced)
                        .arg(length));
    image.resize(qsizetype(produced));
    stream = image;
}

QByteArray loadStub(const QString& path)
{
    QByteArray stream = readWholeFile(path);
    unpackStub(stream, path);
    return stream;
}

} // namespace gf
