#include "codecs/pictureloader.h"

#include "codecs/exiforientation.h"
#include "codecs/jpegdecoder.h"
#include "codecs/qtpicturereader.h"
#include "platform/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>

namespace gf
{

namespace
{

[[noreturn]] void throwUndecodable(const QString& path, const QString& message)
{
    throw Error(
        QStringLiteral("Cannot decode %1: %2").arg(QDir::toNativeSeparators(path), message));
}

QImage decodeJpegFile(const QString& path, const QSize& box, QSize* fullSize)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Cannot open file %1. %2")
                        .arg(QDir::toNativeSeparators(path), file.errorString()));
    // Read, not mapped: a mapped file that shrinks or fails on a network share while being
    // decoded would end the process with a bus error.
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Error(QStringLiteral("Cannot read file %1. %2")
                        .arg(QDir::toNativeSeparators(path), file.errorString()));
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const auto size = static_cast<std::size_t>(bytes.size());
    // A photo taken with the camera turned is stored sideways; its EXIF data says how to turn
    // it upright. The decoder's reduction is chosen for the box as the stored picture sees it.
    const int orientation = jpegExifOrientation(data, size);
    const bool swaps = orientationSwapsSides(orientation);
    QImage picture;
    try {
        picture =
            decodeJpeg(data, size, swaps ? box.transposed() : box, fullSize, kMaxPictureBytes);
    } catch (const Error& e) {
        throwUndecodable(path, e.text());
    }
    if (fullSize && swaps)
        fullSize->transpose();
    return orientedPicture(picture, orientation);
}

QImage readQtFile(const QString& path, const char* format)
{
    if (!QFileInfo(path).isFile()) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        throw Error(QStringLiteral("Cannot open file %1. %2")
                        .arg(QDir::toNativeSeparators(path), file.errorString()));
    }
    try {
        return readWithQt(path, format, kMaxPictureBytes);
    } catch (const Error& e) {
        throwUndecodable(path, e.text());
    }
}

// A plain 32-bit bitmap without transparency: transparent parts lie on white, as on a fresh
// bitmap.
QImage toPlainBitmap(QImage image)
{
    if (image.format() == QImage::Format_RGB32)
        return image;
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_RGB32);
    QImage plain(image.size(), QImage::Format_RGB32);
    plain.fill(Qt::white);
    QPainter painter(&plain);
    painter.drawImage(0, 0, image);
    painter.end();
    return plain;
}

// A GIF or bitmap through Qt's reader; these are always decoded at full size.
QImage loadWithQt(const QString& path, const char* format, QSize* fullSize)
{
    QImage image = toPlainBitmap(readQtFile(path, format));
    if (fullSize)
        *fullSize = image.size();
    return image;
}

QImage load(const QString& path, const QSize& box, QSize* fullSize)
{
    switch (pictureKindOf(path)) {
    case PictureKind::Jpeg:
        return decodeJpegFile(path, box, fullSize);
    case PictureKind::Gif:
        return loadWithQt(path, "gif", fullSize);
    case PictureKind::Bitmap:
        return loadWithQt(path, "bmp", fullSize);
    }
    return {};
}

} // namespace

PictureKind pictureKindOf(const QString& path)
{
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg"))
        return PictureKind::Jpeg;
    if (ext == QLatin1String("gif"))
        return PictureKind::Gif;
    return PictureKind::Bitmap;
}

QImage loadPicture(const QString& path)
{
    return load(path, QSize(), nullptr);
}

QImage loadPictureForBox(const QString& path, int boxWidth, int boxHeight, QSize* fullSize)
{
    return load(path, QSize(boxWidth, boxHeight), fullSize);
}

} // namespace gf
