#include "scenes/picturefolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <libexif/exif-data.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace gf
{

namespace
{

// The extensions of the picture dialogs' "All Formats" entry, and the JPEG names the decoders
// also take.
const QStringList kPictureExtensions = {
    QStringLiteral("gif"),  QStringLiteral("jpg"),  QStringLiteral("jpeg"), QStringLiteral("jpe"),
    QStringLiteral("jfif"), QStringLiteral("bmp"),  QStringLiteral("png"),  QStringLiteral("webp"),
    QStringLiteral("tif"),  QStringLiteral("tiff"), QStringLiteral("heic"), QStringLiteral("heif"),
    QStringLiteral("avif"),
};

bool isJpegName(const QString& path)
{
    const QString ext = QFileInfo(path).suffix().toLower();
    return ext == QLatin1String("jpg") || ext == QLatin1String("jpeg") ||
           ext == QLatin1String("jpe") || ext == QLatin1String("jfif");
}

struct ExifDataDeleter {
    void operator()(ExifData* d) const { exif_data_unref(d); }
};

// "YYYY:MM:DD HH:MM:SS" as EXIF writes dates; invalid for anything else (cameras without a
// clock write blanks or zeros).
QDateTime exifDate(const QString& text)
{
    QDateTime date = QDateTime::fromString(text.trimmed(), QStringLiteral("yyyy:MM:dd HH:mm:ss"));
    return date.isValid() && date.date().year() > 1900 ? date : QDateTime();
}

QDateTime exifDateTimeOriginal(const QString& path)
{
    const QByteArray local = QFile::encodeName(path);
    const std::unique_ptr<ExifData, ExifDataDeleter> data(
        exif_data_new_from_file(local.constData()));
    if (!data)
        return QDateTime();
    for (ExifIfd ifd : {EXIF_IFD_EXIF, EXIF_IFD_0}) {
        const ExifTag tag = ifd == EXIF_IFD_EXIF ? EXIF_TAG_DATE_TIME_ORIGINAL : EXIF_TAG_DATE_TIME;
        ExifEntry* entry = exif_content_get_entry(data->ifd[ifd], tag);
        if (!entry)
            continue;
        char text[64] = {};
        exif_entry_get_value(entry, text, sizeof text);
        const QDateTime date = exifDate(QString::fromLatin1(text));
        if (date.isValid())
            return date;
    }
    return QDateTime();
}

struct Found {
    QString path;
    QDateTime taken;
};

// Collects the pictures below `dir`, depth first, each folder's entries by name.
bool collect(const QString& dir, std::vector<Found>& found, int& looked,
             const std::function<bool(int)>& progress)
{
    const QFileInfoList entries = QDir(dir).entryInfoList(
        QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::DirsLast);
    for (const QFileInfo& entry : entries) {
        // Hidden by name on every system; QDir leaves out what the system calls hidden.
        if (entry.fileName().startsWith(QLatin1Char('.')))
            continue;
        if (entry.isDir()) {
            if (entry.isSymLink())
                continue; // never round a loop of links
            if (!collect(entry.filePath(), found, looked, progress))
                return false;
            continue;
        }
        ++looked;
        if (progress && looked % 16 == 0 && !progress(looked))
            return false;
        if (isPictureFileName(entry.filePath()))
            found.push_back({entry.filePath(), pictureDateTaken(entry.filePath())});
    }
    return true;
}

} // namespace

bool isPictureFileName(const QString& path)
{
    return kPictureExtensions.contains(QFileInfo(path).suffix().toLower());
}

QDateTime pictureDateTaken(const QString& path)
{
    if (isJpegName(path)) {
        const QDateTime taken = exifDateTimeOriginal(path);
        if (taken.isValid())
            return taken;
    }
    return QFileInfo(path).lastModified();
}

QStringList picturesBelowFolder(const QString& folder, const std::function<bool(int)>& progress,
                                bool* stopped)
{
    std::vector<Found> found;
    int looked = 0;
    const bool complete = collect(folder, found, looked, progress);
    if (stopped)
        *stopped = !complete;
    if (!complete)
        return {};
    // Pictures without any date come last; equal dates keep the order of their paths.
    std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        if (a.taken.isValid() != b.taken.isValid())
            return a.taken.isValid();
        return a.taken < b.taken;
    });
    QStringList paths;
    paths.reserve(qsizetype(found.size()));
    for (const Found& f : found)
        paths << f.path;
    return paths;
}

} // namespace gf
