/*
 * Draws one scene card and maps between scene numbers and positions in the card grid. drawCard
 * paints the thumbnail on a white 120 x 120 bitmap, then the frame, label, duration and icons at
 * fixed points. The label passes through labelText and fitLabel, measured with the card font.
 * cellOrigin and indexAt share the 122-pixel cell: the card fills its top-left 120 x 120, and the
 * last 2 pixels right and below are gutter.
 */
#include "scenes/cardlayout.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <algorithm>

namespace gf::card
{

QString durationText(int seconds)
{
    // Worked case: 125 gives 125 / 60 = 2 and 125 % 60 = 5, padded to "05", so "2:05".
    seconds = std::max(0, seconds);
    return QString::number(seconds / 60) + QLatin1Char(':') +
           QStringLiteral("%1").arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString labelText(int index, const QString& path)
{
    return QString::number(index + 1) + QStringLiteral(": ") + QFileInfo(path).fileName();
}

QString fitLabel(const QString& label, const std::function<int(const QString&)>& width)
{
    if (width(label) <= kMaxLabelWidth)
        return label;
    // Characters, not UTF-16 units: a character outside the basic plane is never split.
    qsizetype end = 0;
    // Counts 12 characters, where a high surrogate followed by a low one counts as one. With one
    // such pair among them, left(end) keeps 13 UTF-16 units. A lone surrogate counts as a single
    // unit.
    for (int n = 0; n < kCutLength && end < label.size(); ++n) {
        const bool pair = label.at(end).isHighSurrogate() && end + 1 < label.size() &&
                          label.at(end + 1).isLowSurrogate();
        end += pair ? 2 : 1;
    }
    return label.left(end) + QStringLiteral("...");
}

int centredLeft(int textWidth)
{
    // Width 80 gives 20. Width 121 gives -1 / 2, which truncates to 0.
    return (kCardSize - textWidth) / 2;
}

QFont cardFont()
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(8);
    return f;
}

QImage drawCard(const QImage& thumbnail, const CardState& s, const CardBitmaps& b)
{
    QImage card(kCardSize, kCardSize, QImage::Format_RGB32);
    card.fill(Qt::white);
    QPainter p(&card);
    p.drawImage(0, 0, thumbnail);

    if (s.selected) {
        QPen pen(QColor::fromRgb(kSelectionColour), 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
        p.setPen(pen);
        // The last point (1, 0) runs the left edge up past the start, so the top-left corner is
        // closed.
        const QPoint frame[] = {{1, 1}, {119, 1}, {119, 119}, {1, 119}, {1, 0}};
        p.drawPolyline(frame, int(std::size(frame)));
    }

    const QFont font = cardFont();
    p.setFont(font);
    p.setPen(Qt::black);
    const QFontMetrics fm(font, &card);
    const auto width = [&fm](const QString& t) { return fm.horizontalAdvance(t); };
    const QString label = fitLabel(labelText(s.index, s.path), width);
    // drawText takes a baseline, so adding the ascent puts the top of the text at kLabelTop.
    p.drawText(centredLeft(width(label)), kLabelTop + fm.ascent(), label);
    p.drawText(kDurationPos.x(), kDurationPos.y() + fm.ascent(), durationText(s.duration));

    // The left marker is drawn only when a scene comes before this one, and the right marker only
    // when one follows. A lone scene shows neither.
    if (s.index > 0)
        p.drawImage(kLeftMarkerPos, b.pointer);
    if (s.index < s.count - 1)
        p.drawImage(kRightMarkerPos, b.pointer);
    p.drawImage(kClockPos, b.clock);
    p.drawImage(kCameraPos, b.camera);
    if (s.transition != kNoTransition)
        p.drawImage(kTransitionPos, b.transition);
    return card;
}

QPoint cellOrigin(int n, int columns)
{
    columns = std::max(1, columns);
    // Scene 5 in 3 columns lies at column 2, row 1, so its origin is (244, 122). Columns below 1
    // count as 1.
    return QPoint((n % columns) * kCellSize, (n / columns) * kCellSize);
}

int indexAt(const QPoint& pos, int columns, int count)
{
    columns = std::max(1, columns);
    if (pos.x() < 0 || pos.y() < 0)
        return -1;
    const int col = pos.x() / kCellSize;
    const int row = pos.y() / kCellSize;
    // x = 121 falls in column 0, but 121 % 122 = 121 is at least 120, so it is gutter and gives
    // -1. A column at or past `columns` lies beyond the grid's right edge.
    if (col >= columns || pos.x() % kCellSize >= kCardSize || pos.y() % kCellSize >= kCardSize)
        return -1;
    const int n = row * columns + col;
    return n < count ? n : -1;
}

int columnsFor(int listWidth)
{
    // Width 300 gives 2 columns; widths below 122 still give 1.
    return std::max(1, listWidth / kCellSize);
}

} // namespace gf::card
