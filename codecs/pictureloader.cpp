#include "codecs/pictureloader.h"

#include "engine/error.h"
#include "platform/error.h"
#include "platform/pictureadapter.h"
#include "platform/qtreadablefile.h"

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

// "Cannot open file <path>. <reason>", with the path as the desktop writes it.
QString describeFileError(const char* verb, const QString& path, const QString& reason)
{
    return QStringLiteral("Cannot %1 file %2. %3")
        .arg(QLatin1String(verb), QDir::toNativeSeparators(path), reason);
}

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

    QtReadableFile file(path, describeFileError);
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

QSize checkPictureFile(const QString& path)
{
    QtReadableFile file(path, describeFileError);
    try {
        return toQSize(checkPicture(file, pictureKindOf(path)));
    } catch (const EngineError& e) {
        throwUndecodable(path, QString::fromStdString(e.text()));
    }
}

} // namespace gf
