#include "codecs/qtpicturereader.h"

#include "platform/error.h"

#include <QImageReader>

#include <mutex>

namespace gf
{

QImage readWithQt(const QString& path, const char* format, qint64 maxBytes)
{
    // Qt refuses pictures above 128 MB by default; photos of 50 megapixels and more are common.
    // The limit is one value for the whole process; set it once, before any reader runs.
    static std::once_flag once;
    std::call_once(once, [maxBytes] {
        const int limitMB = static_cast<int>(maxBytes / (1024 * 1024));
        if (QImageReader::allocationLimit() < limitMB)
            QImageReader::setAllocationLimit(limitMB);
    });

    QImageReader reader(path, format);
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    QImage image;
    if (!reader.read(&image) || image.isNull())
        throw Error(reader.errorString());
    return image;
}

QSize readSizeWithQt(const QString& path, const char* format, QImage::Format* decoded)
{
    QImageReader reader(path, format);
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    if (decoded)
        *decoded = reader.imageFormat();
    return reader.size();
}

} // namespace gf
