#include "codecs/pictureloader.h"

#include "engine/error.h"
#include "platform/error.h"
#include "platform/pictureadapter.h"

#include <QDir>
#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <mutex>

namespace gf
{

namespace
{

[[noreturn]] void throwUndecodable(const QString& path, const QString& message)
{
    throw Error(
        QStringLiteral("Cannot decode %1: %2").arg(QDir::toNativeSeparators(path), message));
}

// A file opened with Qt, read by the engine's decoders.
class QtReadableFile : public ReadableFile
{
public:
    explicit QtReadableFile(const QString& path) : m_file(path)
    {
        if (!m_file.open(QIODevice::ReadOnly))
            throw Error(QStringLiteral("Cannot open file %1. %2")
                            .arg(QDir::toNativeSeparators(path), m_file.errorString()));
    }

    std::int64_t size() override { return m_file.size(); }

    std::size_t readAt(std::int64_t offset, void* buffer, std::size_t n) override
    {
        if (offset < 0 || offset >= m_file.size() || n == 0)
            return 0;
        qint64 got = -1;
        if (m_file.seek(offset))
            got = m_file.read(static_cast<char*>(buffer), static_cast<qint64>(n));
        if (got < 0)
            throw Error(
                QStringLiteral("Cannot read file %1. %2")
                    .arg(QDir::toNativeSeparators(m_file.fileName()), m_file.errorString()));
        return static_cast<std::size_t>(got);
    }

private:
    QFile m_file;
};

QImage load(const QString& path, const QSize& box, QSize* fullSize)
{
    // The pictures are decoded by the engine, but Qt code that is handed one of them to read
    // back (an image read from a drop or a clipboard in the same size) should take as much as
    // the decoders do: Qt refuses pictures above 128 MB by default. The limit is one value for
    // the whole process; it is set once, before the first picture comes.
    static std::once_flag once;
    std::call_once(once, [] {
        const int limitMB = static_cast<int>(kMaxPictureBytes / (1024 * 1024));
        if (QImageReader::allocationLimit() < limitMB)
            QImageReader::setAllocationLimit(limitMB);
    });

    QtReadableFile file(path);
    Size full;
    Picture picture;
    try {
        picture = decodePicture(file, pictureKindOf(path), toSize(box), &full);
    } catch (const EngineError& e) {
        throwUndecodable(path, QString::fromStdString(e.text()));
    }
    if (fullSize)
        *fullSize = toQSize(full);
    // The image shares the decoded pixels.
    return imageView(picture);
}

} // namespace

qint64 pictureCost(const QSize& size, QImage::Format decoded)
{
    const qint64 width = std::max(size.width(), 0), height = std::max(size.height(), 0);
    if (decoded == QImage::Format_Invalid)
        decoded = QImage::Format_ARGB32;
    const qint64 depth = QImage::toPixelFormat(decoded).bitsPerPixel();
    const qint64 decodedBytes = (width * depth + 31) / 32 * 4 * height;
    return decoded == QImage::Format_RGB32 ? decodedBytes : decodedBytes + width * height * 4;
}

PictureKind pictureKindOf(const QString& path)
{
    return pictureKindOfName(path.toStdString());
}

QImage loadPicture(const QString& path)
{
    return load(path, QSize(), nullptr);
}

QImage loadShowablePicture(const QString& path)
{
    QImage picture = loadPicture(path);
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0)
        throw Error(QStringLiteral("Cannot open file %1: the picture is empty").arg(path));
    return picture;
}

QImage loadPictureForBox(const QString& path, int boxWidth, int boxHeight, QSize* fullSize)
{
    return load(path, QSize(boxWidth, boxHeight), fullSize);
}

} // namespace gf
