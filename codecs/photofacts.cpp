#include "codecs/photofacts.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QStringDecoder>
#include <libexif/exif-data.h>

#include <memory>

namespace gf
{

namespace
{

// Where the facts lie: EXIF in a JPEG's, PNG's, WebP's or HEIC's first blocks, XMP and IPTC
// beside it. A TIFF file is an EXIF block itself, its tags anywhere in it.
constexpr qint64 kHeadBytes = 256 << 10;
constexpr qint64 kTiffBytes = 16 << 20;

bool isTiffHeader(const QByteArray& b, qsizetype at)
{
    return b.size() >= at + 4 &&
           (b.mid(at, 4) == QByteArray("II*\0", 4) || b.mid(at, 4) == QByteArray("MM\0*", 4));
}

// The EXIF block (a TIFF structure) in the file's first bytes; empty when there is none.
QByteArray exifBlock(const QByteArray& head)
{
    if (isTiffHeader(head, 0))
        return head;
    const QByteArray marker("Exif\0\0", 6);
    for (qsizetype at = head.indexOf(marker); at >= 0; at = head.indexOf(marker, at + 1))
        if (isTiffHeader(head, at + 6))
            return head.mid(at + 6);
    // PNG's eXIf chunk and WebP's EXIF chunk hold the TIFF structure without that marker.
    for (const char* chunk : {"eXIf", "EXIF"}) {
        const qsizetype at = head.indexOf(chunk);
        if (at < 0)
            continue;
        const qsizetype data = chunk[0] == 'e' ? at + 4 : at + 8;
        if (isTiffHeader(head, data))
            return head.mid(data);
    }
    return QByteArray();
}

// The metadata segments of a JPEG (APP0 to APP15: EXIF, XMP, IPTC), back to back, up to its
// picture data; the head itself for other kinds, whose blocks lie elsewhere.
QByteArray metadataOf(const QByteArray& head)
{
    if (!head.startsWith("\xff\xd8"))
        return head;
    QByteArray meta;
    qsizetype at = 2;
    while (at + 4 <= head.size() && static_cast<unsigned char>(head[at]) == 0xff) {
        const int marker = static_cast<unsigned char>(head[at + 1]);
        if (marker == 0xda || marker == 0xd9) // the picture data, or the end
            break;
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) {
            at += 2;
            continue;
        }
        const int length = (int(static_cast<unsigned char>(head[at + 2])) << 8) |
                           int(static_cast<unsigned char>(head[at + 3]));
        if (marker >= 0xe0 && marker <= 0xef)
            meta += head.mid(at + 4, length - 2);
        at += 2 + length;
    }
    return meta;
}

// Text as photos write it: UTF-8 where it is valid, else Latin-1; up to the first NUL.
QString textOf(const QByteArray& bytes)
{
    QByteArray b = bytes;
    const qsizetype nul = b.indexOf('\0');
    if (nul >= 0)
        b.truncate(nul);
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(b);
    return (utf8.hasError() ? QString::fromLatin1(b) : text).trimmed();
}

QString exifText(ExifData* data, ExifIfd ifd, ExifTag tag)
{
    ExifEntry* entry = exif_content_get_entry(data->ifd[ifd], tag);
    if (!entry || !entry->data || entry->size == 0)
        return QString();
    return textOf(QByteArray(reinterpret_cast<const char*>(entry->data), int(entry->size)));
}

struct ExifFacts {
    QDateTime taken;
    QString description;
};

ExifFacts readExif(const QByteArray& block)
{
    ExifFacts facts;
    if (block.isEmpty())
        return facts;
    const QByteArray data = QByteArray("Exif\0\0", 6) + block;
    std::unique_ptr<ExifData, void (*)(ExifData*)> exif(
        exif_data_new_from_data(reinterpret_cast<const unsigned char*>(data.constData()),
                                unsigned(data.size())),
        exif_data_unref);
    if (!exif)
        return facts;
    const QString taken = exifText(exif.get(), EXIF_IFD_EXIF, EXIF_TAG_DATE_TIME_ORIGINAL);
    facts.taken = QDateTime::fromString(taken, QStringLiteral("yyyy:MM:dd HH:mm:ss"));
    facts.description = exifText(exif.get(), EXIF_IFD_0, EXIF_TAG_IMAGE_DESCRIPTION);
    return facts;
}

QString xmlText(QString text)
{
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    text.replace(QLatin1String("&quot;"), QLatin1String("\""));
    text.replace(QLatin1String("&apos;"), QLatin1String("'"));
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return text.trimmed();
}

// The first item of an XMP Dublin Core property ("dc:description"): its rdf:li text.
QString xmpItem(const QByteArray& head, const char* property)
{
    const qsizetype at = head.indexOf(QByteArray("<") + property);
    if (at < 0)
        return QString();
    const qsizetype end = head.indexOf(QByteArray("</") + property, at);
    const qsizetype item = head.indexOf("<rdf:li", at);
    if (item < 0 || (end >= 0 && item > end))
        return QString();
    const qsizetype open = head.indexOf('>', item);
    const qsizetype close = head.indexOf("</rdf:li>", open);
    if (open < 0 || close < 0)
        return QString();
    return xmlText(QString::fromUtf8(head.mid(open + 1, close - open - 1)));
}

// An IPTC dataset of record 2 (120 Caption-Abstract, 5 Object Name).
QString iptcText(const QByteArray& head, int dataset)
{
    const QByteArray tag = QByteArray("\x1c\x02", 2) + char(dataset);
    const qsizetype at = head.indexOf(tag);
    if (at < 0 || at + 5 > head.size())
        return QString();
    const int length = (int(static_cast<unsigned char>(head[at + 3])) << 8) |
                       int(static_cast<unsigned char>(head[at + 4]));
    if (length & 0x8000 || at + 5 + length > head.size())
        return QString();
    return textOf(head.mid(at + 5, length));
}

} // namespace

CaptionFacts photoFacts(const QString& path, int scene, int count)
{
    CaptionFacts facts;
    const QFileInfo info(path);
    facts.fileName = info.completeBaseName();
    facts.scene = scene;
    facts.count = count;
    QFile file(path);
    QByteArray head;
    if (file.open(QIODevice::ReadOnly)) {
        head = file.read(kHeadBytes);
        if (isTiffHeader(head, 0) && file.size() > head.size())
            head += file.read(kTiffBytes - head.size());
    }
    // A PNG keeps its XMP and its words in text chunks, often compressed: Qt's reader reads them.
    QString pngDescription, pngTitle;
    if (head.startsWith("\x89PNG")) {
        QImageReader reader(path);
        // Qt names a chunk by its keyword up to a colon ("XML" for "XML:com.adobe.xmp").
        for (const QString& key : reader.textKeys())
            head += reader.text(key).toUtf8();
        pngDescription = reader.text(QStringLiteral("Description")).trimmed();
        pngTitle = reader.text(QStringLiteral("Title")).trimmed();
    }
    head = metadataOf(head);
    const ExifFacts exif = readExif(exifBlock(head));
    facts.taken = exif.taken.isValid() ? exif.taken : info.lastModified();
    facts.description = exif.description;
    if (facts.description.isEmpty())
        facts.description = xmpItem(head, "dc:description");
    if (facts.description.isEmpty())
        facts.description = iptcText(head, 120);
    if (facts.description.isEmpty())
        facts.description = pngDescription;
    facts.title = xmpItem(head, "dc:title");
    if (facts.title.isEmpty())
        facts.title = iptcText(head, 5);
    if (facts.title.isEmpty())
        facts.title = pngTitle;
    return facts;
}

QString filledCaption(const QString& caption, const QString& path, int scene, int count)
{
    if (!hasCaptionFields(caption))
        return caption;
    return fillCaptionFields(caption, photoFacts(path, scene + 1, count));
}

} // namespace gf
