/*
 * Draws the scenes as a grid of cards and turns mouse and keyboard input into selection changes
 * and move requests. The view only reads the scene list and writes the shared selection. Signals
 * from both repaint the cards they touch, and scenesChanged drops a selection or drag start that
 * fell past the end of the list. Painting fills the exposed area with the grid, then draws only
 * the cards of the exposed rows, each card image rebuilt from the scene's current state. A left
 * press on a card arms a drag; a release over another card emits moveRequested.
 */
#include "scenes/scenelistview.h"

#include "project/scenelist.h"
#include "project/sceneselection.h"
#include "scenes/cardlayout.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

namespace gf
{

using namespace gf::card;

SceneListView::SceneListView(const SceneList& scenes, SceneSelection& selection, QWidget* parent)
    : QWidget(parent), m_scenes(scenes), m_selection(selection), m_bitmaps(loadCardBitmaps())
{
    setObjectName(QStringLiteral("ListView1"));
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // drawGrid fills the whole exposed rectangle itself, so Qt need not erase the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);

    // The cards follow the list and the selection, whoever changes them.
    connect(&m_scenes, &SceneList::reset, this, &SceneListView::scenesChanged);
    // Inserts and removals go through scenesChanged so a selection or drag start past the new end
    // is dropped.
    connect(&m_scenes, &SceneList::inserted, this, &SceneListView::scenesChanged);
    connect(&m_scenes, &SceneList::removed, this, &SceneListView::scenesChanged);
    connect(&m_scenes, &SceneList::moved, this, [this]() { update(); });
    // Only card n is repainted, not the whole list.
    connect(&m_scenes, &SceneList::changed, this, [this](int n) { update(cardRect(n)); });
    connect(&m_selection, &SceneSelection::changed, this, [this](int previous, int current) {
        // -1 on either side means no selection then, so there is nothing to repaint.
        if (previous >= 0)
            update(cardRect(previous));
        if (current >= 0)
            update(cardRect(current));
    });
}

int SceneListView::count() const
{
    return m_scenes.count();
}

int SceneListView::selectedIndex() const
{
    return m_selection.index();
}

int SceneListView::columns() const
{
    return columnsFor(width());
}

void SceneListView::setSelectedIndex(int n)
{
    // An out-of-range index clears the selection: with 5 scenes, n = 5 gives -1.
    m_selection.setIndex(n < 0 || n >= count() ? -1 : n);
}

int SceneListView::indexAt(const QPoint& pos) const
{
    return card::indexAt(pos, columns(), count());
}

QRect SceneListView::cardRect(int n) const
{
    // The rectangle covers the 120-pixel card only, not the grid lines after it in the cell.
    return QRect(cellOrigin(n, columns()), QSize(kCardSize, kCardSize));
}

void SceneListView::scenesChanged()
{
    if (m_selection.index() >= count())
        m_selection.setIndex(-1);
    // A drag that started on a scene that no longer exists is disarmed, so a later release cannot
    // request a move from a missing index.
    if (m_dragStart >= count()) {
        m_dragging = false;
        m_dragStart = -1;
    }
    update();
}

QImage SceneListView::cardImage(int n) const
{
    CardState s;
    s.index = n;
    s.count = count();
    s.path = m_scenes.path(n);
    s.duration = m_scenes.duration(n);
    s.transition = m_scenes.transitionMode(n);
    s.selected = n == m_selection.index();
    return drawCard(m_scenes.thumbnail(n), s, m_bitmaps);
}

void SceneListView::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    drawGrid(p, event->rect());
    const int n = count();
    const int cols = columns();
    // Only the rows that the exposed rectangle touches.
    const int firstRow = std::max(0, event->rect().top() / kCellSize);
    const int lastRow = event->rect().bottom() / kCellSize;
    for (int i = firstRow * cols; i < n && i < (lastRow + 1) * cols; ++i)
        drawCardAt(p, i);
}

// The engraved grid: a light and a dark line after every 120-pixel card, across and down.
// The lines reach at least 1500 x 1200 pixels and always the whole list.
void SceneListView::drawGrid(QPainter& p, const QRect& exposed)
{
    p.fillRect(exposed, palette().color(QPalette::Button));
    const QColor light = palette().color(QPalette::Light);
    const QColor dark = palette().color(QPalette::Dark);
    const int bottom = std::max(1200, height());
    const int right = std::max(1500, width());
    // Lines fall at 120, 242, 364 and so on. A pair at y and y+1 is skipped when neither pixel
    // lies in the exposed area.
    for (int y = kCardSize; y <= bottom; y += kCellSize) {
        if (y + 1 < exposed.top() || y > exposed.bottom())
            continue;
        p.setPen(light);
        p.drawLine(0, y, right, y);
        p.setPen(dark);
        p.drawLine(0, y + 1, right, y + 1);
    }
    for (int x = kCardSize; x <= right; x += kCellSize) {
        if (x + 1 < exposed.left() || x > exposed.right())
            continue;
        p.setPen(light);
        p.drawLine(x, 0, x, bottom);
        p.setPen(dark);
        p.drawLine(x + 1, 0, x + 1, bottom);
    }
}

void SceneListView::drawCardAt(QPainter& p, int n)
{
    p.drawImage(cellOrigin(n, columns()), cardImage(n));
}

void SceneListView::mousePressEvent(QMouseEvent* event)
{
    // Taking focus on a click lets the arrow keys work right after it.
    setFocus(Qt::MouseFocusReason);
    pressAt(event->button(), event->position().toPoint());
}

void SceneListView::mouseMoveEvent(QMouseEvent* event)
{
    moveOver(event->buttons(), event->position().toPoint());
}

void SceneListView::mouseReleaseEvent(QMouseEvent* event)
{
    releaseAt(event->button(), event->position().toPoint());
}

void SceneListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}

void SceneListView::contextMenuEvent(QContextMenuEvent* event)
{
    emit contextMenuRequested(event->globalPos());
}

void SceneListView::pressAt(Qt::MouseButton button, const QPoint& pos)
{
    // As in any icon list, a press on a card selects it and a press on empty space clears the
    // selection.
    const int n = indexAt(pos);
    // A right press also selects, so the card under the pointer is selected before
    // contextMenuRequested; other buttons change nothing.
    if (button == Qt::LeftButton || button == Qt::RightButton)
        setSelectedIndex(n);
    if (button == Qt::LeftButton && n >= 0) {
        m_dragging = true;
        m_dragStart = n;
        m_dragEnd = -1;
    }
    updateCursor(pos);
}

void SceneListView::moveOver(Qt::MouseButtons buttons, const QPoint& pos)
{
    // A move with the left button up disarms the drag, as when the button was released outside the
    // widget.
    if (!(buttons & Qt::LeftButton))
        m_dragging = false;
    updateCursor(pos);
}

void SceneListView::releaseAt(Qt::MouseButton button, const QPoint& pos)
{
    if (button != Qt::LeftButton && button != Qt::RightButton)
        return;
    const int n = indexAt(pos);
    // Only a drop on a different card moves: a drag from 2 to 5 emits moveRequested(2, 5), while a
    // drop on card 2 itself or on empty space emits nothing.
    const bool move = button == Qt::LeftButton && m_dragging && n >= 0 && n != m_dragStart;
    const int from = m_dragStart;
    m_dragging = false;
    if (move) {
        m_dragEnd = n;
        emit moveRequested(from, n);
    }
    updateCursor(pos);
    // Every left or right release emits this, even when the selection stayed the same.
    emit userSelected();
}

void SceneListView::updateCursor(const QPoint& pos)
{
    const bool overCard = indexAt(pos) >= 0;
    if (overCard)
        setCursor(m_dragging ? Qt::DragMoveCursor : Qt::PointingHandCursor);
    else
        setCursor(m_dragging ? Qt::ForbiddenCursor : Qt::ArrowCursor);
}

void SceneListView::keyPressEvent(QKeyEvent* event)
{
    const int n = count();
    // An empty list has nothing to select, so every key goes to QWidget.
    if (n == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    const int cols = columns();
    const int s = m_selection.index();
    // -2 never reaches selectByUser, since the default case returns first.
    int target = -2;
    switch (event->key()) {
    case Qt::Key_Left:
        // With no selection, any arrow picks the first card.
        target = s < 0 ? 0 : std::max(0, s - 1);
        break;
    case Qt::Key_Right:
        target = s < 0 ? 0 : std::min(n - 1, s + 1);
        break;
    case Qt::Key_Up:
        target = s < 0 ? 0 : (s - cols >= 0 ? s - cols : s);
        break;
    case Qt::Key_Down:
        // Movement stops at the edges: with 10 scenes in 4 columns, Down from 7 would reach 11,
        // past the end, so the selection stays at 7.
        target = s < 0 ? 0 : (s + cols < n ? s + cols : s);
        break;
    case Qt::Key_Home:
        target = 0;
        break;
    case Qt::Key_End:
        target = n - 1;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter acts like a double click on the selection.
        emit doubleClicked();
        return;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    selectByUser(target);
}

void SceneListView::selectByUser(int n)
{
    const int before = m_selection.index();
    setSelectedIndex(n);
    const int now = m_selection.index();
    if (now >= 0) {
        // Let an enclosing scroll box bring the card into view.
        const QRect r = cardRect(now);
        emit cardToShow(r);
    }
    // Unlike a mouse release, a key emits userSelected only when the selection really changed.
    if (now != before)
        emit userSelected();
}

} // namespace gf
