/*
 * Lets the engine's Picture and Qt's QImage share pixels in both directions when the image is in
 * one of the three 32-bit formats, and falls back to a converted copy otherwise.
 */
#include "platform/pictureadapter.h"

namespace gf
{

bool hasEnginePixels(const QImage& image)
{
    switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return true;
    default:
        return false;
    }
}

Picture pictureView(QImage& image)
{
    if (image.isNull() || !hasEnginePixels(image))
        return Picture();
    return Picture::view(reinterpret_cast<Pixel*>(image.bits()), image.width(), image.height(),
                         image.bytesPerLine());
}

Picture pictureView(const QImage& image)
{
    if (image.isNull() || !hasEnginePixels(image))
        return Picture();
    // constBits does not detach the image, so this picture may show memory that other copies of
    // the image share.
    return Picture::view(const_cast<Pixel*>(reinterpret_cast<const Pixel*>(image.constBits())),
                         image.width(), image.height(), image.bytesPerLine());
}

QImage imageView(const Picture& picture)
{
    if (picture.isNull())
        return QImage();
    // The image holds a handle on the picture, which keeps owned pixels alive.
    auto* holder = new Picture(picture);
    // Every copy of the returned image shares the one heap holder; Qt runs the cleanup when the
    // last copy goes, deleting the holder and with it this handle on the pixels.
    return QImage(
        reinterpret_cast<uchar*>(holder->bits()), holder->width(), holder->height(),
        qsizetype(holder->stride()), QImage::Format_RGB32,
        [](void* info) { delete static_cast<Picture*>(info); }, holder);
}

Picture toPicture(const QImage& image)
{
    if (image.isNull())
        return Picture();
    const QImage converted =
        hasEnginePixels(image) ? image : image.convertToFormat(QImage::Format_RGB32);
    return pictureView(converted).copy();
}

} // namespace gf
