/*
 * Holds the scene thumbnails compactly. The first image of each kind (size, format, colour space
 * and pixel ratio) becomes a shared reference. Each later image of that kind is stored as the
 * reference index, the rectangle where it differs and a copy of just those pixels. at() rebuilds
 * an image by copying the reference and writing the patch back row by row. kept() packs an entry
 * with its reference image so it can live outside the store, and restored() finds that reference
 * again by cacheKey or adds it.
 */
#include "project/thumbnailstore.h"

#include <QColorSpace>

#include <algorithm>
#include <cstring>

namespace gf
{

namespace
{

bool sameKind(const QImage& a, const QImage& b)
{
    // All four must match for raw row bytes to compare and for patch offsets to line up.
    return a.size() == b.size() && a.format() == b.format() && a.colorSpace() == b.colorSpace() &&
           a.devicePixelRatio() == b.devicePixelRatio();
}

// The smallest rectangle outside which the two images (of one size and format) are alike.
QRect differingRect(const QImage& a, const QImage& b)
{
    // Only the pixel bytes of a row, rounded up, leaving out scanline padding: width 160 at 32
    // bits gives 640.
    const qsizetype rowBytes = (qsizetype(a.width()) * a.depth() + 7) / 8;
    int top = -1, bottom = -1;
    for (int y = 0; y < a.height(); ++y) {
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), size_t(rowBytes)) != 0) {
            if (top < 0)
                top = y;
            bottom = y;
        }
    }
    // Identical images give an empty rectangle, which means no patch.
    if (top < 0)
        return QRect();
    // Columns by pixel, for 32-bit images (the thumbnails); other depths keep whole rows.
    if (a.depth() != 32)
        return QRect(0, top, a.width(), bottom - top + 1);
    // Each row's scans stop at the bounds found so far, so later rows only look beyond them.
    int left = a.width(), right = -1;
    for (int y = top; y <= bottom; ++y) {
        const auto* pa = reinterpret_cast<const quint32*>(a.constScanLine(y));
        const auto* pb = reinterpret_cast<const quint32*>(b.constScanLine(y));
        for (int x = 0; x < left; ++x)
            if (pa[x] != pb[x]) {
                left = x;
                break;
            }
        for (int x = a.width() - 1; x > right; --x)
            if (pa[x] != pb[x]) {
                right = x;
                break;
            }
    }
    // With left 10 and right 19 the width is 10.
    return QRect(left, top, right - left + 1, bottom - top + 1);
}

} // namespace

ThumbnailStore::Entry ThumbnailStore::compact(const QImage& thumbnail)
{
    Entry e;
    // A null image is stored as it is.
    if (thumbnail.isNull()) {
        e.whole = thumbnail;
        return e;
    }
    const auto reference = std::find_if(m_references.cbegin(), m_references.cend(),
                                        [&](const QImage& r) { return sameKind(r, thumbnail); });
    if (reference == m_references.cend()) {
        // The first of its kind becomes the reference and is kept whole (shared with it).
        m_references.append(thumbnail);
        e.whole = thumbnail;
        return e;
    }
    e.reference = int(reference - m_references.cbegin());
    e.patched = differingRect(*reference, thumbnail);
    // An image identical to its reference is stored as the index alone.
    if (e.patched.isEmpty())
        return e;
    const QImage part = thumbnail.copy(e.patched);
    // 3 bytes a pixel keep an opaque 32-bit pixel exactly (its alpha byte is 255).
    e.patch = thumbnail.format() == QImage::Format_RGB32
                  ? part.convertToFormat(QImage::Format_RGB888)
                  : part;
    // A patch no smaller than the whole image saves nothing, so the entry falls back to the whole
    // image.
    if (e.patch.sizeInBytes() >= thumbnail.sizeInBytes()) {
        e.whole = thumbnail;
        e.patch = QImage();
        e.patched = QRect();
        e.reference = -1;
    }
    return e;
}

QImage ThumbnailStore::at(int n) const
{
    if (n < 0 || n >= m_entries.size())
        return QImage();
    const Entry& e = m_entries[n];
    if (e.reference < 0)
        return e.whole;
    const QImage& reference = m_references[e.reference];
    if (e.patched.isEmpty())
        return reference;
    QImage image = reference.copy();
    // An RGB888 patch is converted back to the image's format before its bytes are copied.
    const QImage patch =
        e.patch.format() == image.format() ? e.patch : e.patch.convertToFormat(image.format());
    const int bytes = (patch.width() * patch.depth() + 7) / 8;
    // The byte offset of the patch's left column; for 32-bit images this is left × 4.
    const int offset = (e.patched.left() * image.depth()) / 8;
    for (int y = 0; y < patch.height(); ++y)
        std::memcpy(image.scanLine(e.patched.top() + y) + offset, patch.constScanLine(y),
                    size_t(bytes));
    return image;
}

ThumbnailStore::Kept ThumbnailStore::kept(int n) const
{
    Kept k;
    // An out-of-range n gives a default Entry.
    k.entry = m_entries.value(n);
    if (k.entry.reference >= 0)
        k.reference = m_references[k.entry.reference];
    return k;
}

ThumbnailStore::Entry ThumbnailStore::restored(const Kept& thumbnail)
{
    Entry e = thumbnail.entry;
    if (e.reference < 0)
        return e;
    // The reference it was a patch on, found again by its pixels' identity (or kept anew).
    const qint64 key = thumbnail.reference.cacheKey();
    const auto found = std::find_if(m_references.cbegin(), m_references.cend(),
                                    [&](const QImage& r) { return r.cacheKey() == key; });
    if (found != m_references.cend()) {
        e.reference = int(found - m_references.cbegin());
    } else {
        m_references.append(thumbnail.reference);
        e.reference = int(m_references.size()) - 1;
    }
    return e;
}

void ThumbnailStore::insert(int n, const Kept& thumbnail)
{
    m_entries.insert(n, restored(thumbnail));
}

void ThumbnailStore::replace(int n, const Kept& thumbnail)
{
    m_entries[n] = restored(thumbnail);
}

void ThumbnailStore::append(const QImage& thumbnail)
{
    m_entries.append(compact(thumbnail));
}

void ThumbnailStore::replace(int n, const QImage& thumbnail)
{
    m_entries[n] = compact(thumbnail);
}

qint64 ThumbnailStore::pixelBytes() const
{
    qint64 bytes = 0;
    // Patches, whole images and references are all counted.
    for (const Entry& e : m_entries)
        bytes += e.whole.sizeInBytes() + e.patch.sizeInBytes();
    for (const QImage& r : m_references)
        bytes += r.sizeInBytes();
    return bytes;
}

void ThumbnailStore::clear()
{
    m_entries.clear();
    m_references.clear();
}

} // namespace gf
