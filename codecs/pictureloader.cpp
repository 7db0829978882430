#include "codecs/pictureloader.h"

#include "engine/decoders/heifdecoder.h"
#include "engine/decoders/jpegdecoder.h"
#include "engine/error.h"
#include "engine/exiforientation.h"
#include "platform/error.h"
#include "platform/pictureadapter.h"
#include "platform/qtreadablefile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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

void raiseQtAllocationLimit()
{
    // Qt code that is handed a decoded picture to read back (an image read from a drop or a
    // clipboard in the same size), and Qt's WebP and TIFF readers, take as much as the
    // engine's decoders do: Qt refuses pictures above 128 MB by default. The limit is one value
    // for the whole process; it is set once, before the first picture comes.
    static std::once_flag once;
    std::call_once(once, [] {
        const int limitMB = static_cast<int>(kMaxPictureBytes / (1024 * 1024));
        if (QImageReader::allocationLimit() < limitMB)
            QImageReader::setAllocationLimit(limitMB);
    });
}

std::string hexByte(unsigned char b)
{
    const char* digits = "0123456789abcdef";
    return std::string("0x") + digits[b >> 4] + digits[b & 15];
}

// WebP and TIFF are read by Qt's image plugins with the format forced; the signature is looked
// at first so that a file of another kind is refused as the engine's decoders refuse one.
const char* qtFormatOf(PictureKind kind)
{
    return kind == PictureKind::WebP ? "webp" : "tiff";
}

void checkQtSignature(const std::vector<unsigned char>& bytes, PictureKind kind)
{
    const unsigned char* b = bytes.data();
    const bool ok = kind == PictureKind::WebP
                        ? bytes.size() >= 12 && std::memcmp(b, "RIFF", 4) == 0 &&
                              std::memcmp(b + 8, "WEBP", 4) == 0
                        : bytes.size() >= 4 &&
                              (std::memcmp(b, "II*\0", 4) == 0 || std::memcmp(b, "MM\0*", 4) == 0);
    if (ok)
        return;
    const std::string name = pictureKindName(kind);
    if (bytes.size() < 2)
        throw EngineError("Not a " + name + " file: the file is too short");
    throw EngineError("Not a " + name + " file: starts with " + hexByte(bytes[0]) + " " +
                      hexByte(bytes[1]));
}

// Reads a WebP or TIFF picture through Qt, turned upright by its own orientation. The reader
// asks the budget for the pixels and the converted copy before it decodes.
QImage readWithQt(ReadableFile& file, PictureKind kind, Size* fullSize, bool headerOnly,
                  std::optional<PictureReservation>& reservation)
{
    raiseQtAllocationLimit();
    const std::vector<unsigned char> bytes = readWholeFile(file, kMaxPictureBytes);
    checkQtSignature(bytes, kind);
    QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                              qsizetype(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, qtFormatOf(kind));
    reader.setAutoDetectImageFormat(false);
    reader.setAutoTransform(true);
    QSize size = reader.size();
    // Qt's TIFF reader turns a picture by its orientation tag; its WebP reader does not look
    // at the file's EXIF chunk, so that is read here (unless a reader that does has turned it).
    const int orientation =
        kind == PictureKind::WebP && reader.transformation() == QImageIOHandler::TransformationNone
            ? webpExifOrientation(bytes.data(), bytes.size())
            : 1;
    if (size.isValid() && orientationSwapsSides(orientation))
        size.transpose();
    if (!size.isValid()) {
        if (!reader.canRead())
            throw EngineError(reader.errorString().toStdString());
        size = QSize();
    }
    if (headerOnly) {
        if (!size.isValid())
            throw EngineError(std::string("The ") + pictureKindName(kind) + " file gives no size");
        if (fullSize)
            *fullSize = toSize(size);
        return {};
    }
    if (size.isValid()) {
        const std::int64_t cost = pictureCost(size, reader.imageFormat());
        if (cost > kMaxPictureBytes)
            throw EngineError("Picture of " + std::to_string(size.width()) + " x " +
                              std::to_string(size.height()) + " pixels is too large to decode");
        reservation.emplace(cost);
    }
    QImage image = reader.read();
    if (image.isNull())
        throw EngineError(reader.errorString().toStdString());
    image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                          : QImage::Format_RGB32);
    if (orientation != 1) {
        const bool alpha = image.hasAlphaChannel();
        image = imageView(orientedPicture(pictureView(std::as_const(image)), orientation));
        if (image.isNull())
            throw EngineError("Not enough memory to turn the picture upright");
        if (alpha)
            image.reinterpretAsFormat(QImage::Format_ARGB32);
    }
    if (fullSize)
        *fullSize = toSize(image.size());
    return image;
}

QImage load(const QString& path, const QSize& box, QSize* fullSize)
{
    raiseQtAllocationLimit();
    QtReadableFile file(path, describeFileError);
    const PictureKind kind = pictureKindOf(path);
    Size full;
    Picture picture;
    bool transparent = false;
    try {
        std::optional<PictureReservation> reservation;
        switch (kind) {
        case PictureKind::WebP:
        case PictureKind::Tiff: {
            QImage image = readWithQt(file, kind, &full, false, reservation);
            if (fullSize)
                *fullSize = toQSize(full);
            return image;
        }
        case PictureKind::Heic:
        case PictureKind::Avif:
            picture = decodeHeif(
                file, kind == PictureKind::Avif ? HeifFlavour::Avif : HeifFlavour::Heic,
                toSize(box), &full, kMaxPictureBytes,
                [&](std::int64_t cost) { reservation.emplace(cost); }, &transparent);
            break;
        default:
            picture = decodePicture(file, kind, toSize(box), &full, &transparent);
            break;
        }
    } catch (const EngineError& e) {
        throwUndecodable(path, QString::fromStdString(e.text()));
    }
    if (fullSize)
        *fullSize = toQSize(full);
    // The image shares the decoded pixels; a picture that may be transparent keeps its alpha.
    QImage image = imageView(picture);
    if (transparent)
        image.reinterpretAsFormat(QImage::Format_ARGB32);
    return image;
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

namespace
{
// What a thread keeps of the buffer it checks photos in.
constexpr std::size_t kKeptCheckBytes = std::size_t(64) << 20;
// What is read first of a JPEG to be checked: enough for the header of most photos (their Exif
// data with its thumbnail, colour profile and tables); then, where the header goes on, up to
// enough for nearly every photo.
constexpr std::size_t kFirstHeadBytes = std::size_t(64) << 10;
constexpr std::size_t kCheckedHeadBytes = std::size_t(256) << 10;
} // namespace

QSize checkPictureFile(const QString& path, bool* cutShort)
{
    if (cutShort)
        *cutShort = false;
    QtReadableFile file(path, describeFileError);
    const PictureKind kind = pictureKindOf(path);
    try {
        if (kind == PictureKind::WebP || kind == PictureKind::Tiff) {
            std::optional<PictureReservation> none;
            Size full;
            readWithQt(file, kind, &full, true, none);
            return toQSize(full);
        }
        if (kind == PictureKind::Heic || kind == PictureKind::Avif)
            return toQSize(readHeifSize(
                file, kind == PictureKind::Avif ? HeifFlavour::Avif : HeifFlavour::Heic,
                kMaxPictureBytes));
        if (kind == PictureKind::Jpeg && file.size() <= kMaxPictureBytes) {
            // A build checks every photo of a show: each thread reads into one buffer of its own
            // that stays (up to the size of a large photo), rather than into fresh memory for
            // each. A photo that ends with the end marker is checked from its header alone.
            thread_local std::vector<unsigned char> bytes;
            struct Trim {
                ~Trim()
                {
                    if (bytes.capacity() > kKeptCheckBytes)
                        std::vector<unsigned char>().swap(bytes);
                }
            } trim;
            const std::size_t size = std::size_t(std::max<std::int64_t>(file.size(), 0));
            // Reads the file on to `end` bytes, after the `have` read so far.
            std::size_t have = 0;
            auto readTo = [&](std::size_t end) {
                bytes.resize(end);
                readExactly(file, std::int64_t(have), bytes.data() + have, end - have);
                have = end;
            };
            readTo(std::min(size, kFirstHeadBytes));
            std::size_t header = jpegHeaderLength(bytes.data(), have);
            if (header == 0 && size > have) {
                readTo(std::min(size, kCheckedHeadBytes));
                header = jpegHeaderLength(bytes.data(), have);
            }
            unsigned char end[2] = {0, 0};
            if (size >= 2)
                readExactly(file, std::int64_t(size - 2), end, 2);
            if (header > 0 && end[0] == 0xff && end[1] == 0xd9)
                return toQSize(readJpegSize(bytes.data(), header));
            readTo(size);
            const Size full = readJpegSize(bytes.data(), bytes.size());
            if (cutShort)
                *cutShort = !jpegEndsWhole(bytes.data(), bytes.size());
            return toQSize(full);
        }
        return toQSize(checkPicture(file, kind, cutShort));
    } catch (const EngineError& e) {
        throwUndecodable(path, QString::fromStdString(e.text()));
    }
}

} // namespace gf
