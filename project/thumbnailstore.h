#pragma once

#include <QImage>
#include <QList>
#include <QRect>

namespace gf
{

// The scenes' thumbnails, kept small. Every scene card is the same frame (background, bevels,
// the black box) around a picture of its own, so each thumbnail is kept as the rectangle in
// which it differs from the first thumbnail of its size and format (the reference), packed at 3
// bytes a pixel when it is opaque; the whole image comes back, pixel for pixel and in its own
// format, when it is asked for. A card of 120 x 120 takes about 23 KB instead of 57 KB.
class ThumbnailStore
{
public:
    int size() const { return int(m_entries.size()); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    // The thumbnail as it was stored; a null image for an index out of range.
    QImage at(int n) const;

    // The pixel memory held, the references counted apart from the thumbnails that share them.
    qint64 pixelBytes() const;

    // One stored thumbnail taken out as it is kept (small), to be put back by insert(), also
    // after the store was cleared and filled anew.
    struct Kept;
    Kept kept(int n) const;
    void insert(int n, const Kept& thumbnail);
    void replace(int n, const Kept& thumbnail);

    void append(const QImage& thumbnail);
    void replace(int n, const QImage& thumbnail);
    void move(int from, int to) { m_entries.move(from, to); }
    void removeAt(int n) { m_entries.removeAt(n); }
    void clear();

private:
    struct Entry {
        QImage whole;  // kept as it came: no reference of its size and format yet, or unlike it
        QRect patched; // else the part unlike the reference (empty: the reference itself)
        QImage patch;  // that part, at 3 bytes a pixel when the thumbnail is opaque
        int reference = -1; // in m_references, when not kept whole
    };
    Entry compact(const QImage& thumbnail);
    Entry restored(const Kept& thumbnail);

    QList<Entry> m_entries;
    QList<QImage> m_references; // one for each size and format met

public:
    struct Kept {
        Entry entry;
        QImage reference; // the image the entry is a patch on, if any
        // The pixel memory of the thumbnail's own part (the reference not counted).
        qint64 pixelBytes() const { return entry.whole.sizeInBytes() + entry.patch.sizeInBytes(); }
    };
};

} // namespace gf
