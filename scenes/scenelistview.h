#pragma once

#include "scenes/cardbitmaps.h"

#include <QImage>
#include <QWidget>

namespace gf
{

class SceneList;
class SceneSelection;

// ListView1: the scenes as a grid of 120 x 120 cards in 122 x 122 cells over engraved grid
// lines. It shows the project's scene list and follows it; the user's selection goes into the
// shared selection (one scene at most). It holds the drag state and never changes the scenes
// itself but asks for a move through moveRequested().
class SceneListView : public QWidget
{
    Q_OBJECT
public:
    SceneListView(const SceneList& scenes, SceneSelection& selection, QWidget* parent = nullptr);

    int count() const;
    int columns() const;

    // The selected scene, or -1.
    int selectedIndex() const;
    // Selects scene n (clearing any other); -1 or an index out of range clears the selection.
    void setSelectedIndex(int n);

    // The scene at a point of the list, or -1 over empty space.
    int indexAt(const QPoint& pos) const;
    // The card rectangle of scene n in list coordinates.
    QRect cardRect(int n) const;

    // Call after scenes were added, removed or replaced: drops a selection that no longer
    // exists and repaints.
    void scenesChanged();

    // Drag state: armed by a left press on a card, cleared by the release or by a move without
    // the left button.
    bool dragging() const { return m_dragging; }
    int dragStartIndex() const { return m_dragStart; }
    int dragEndIndex() const { return m_dragEnd; }

    // Card n as drawn (for the properties dialog's and the tests' use).
    QImage cardImage(int n) const;
    // The small pictures every card shows.
    const CardBitmaps& bitmaps() const { return m_bitmaps; }

signals:
    // The user changed (or confirmed) the selection with the mouse or the keyboard.
    void userSelected();
    void doubleClicked();
    // A card was dragged onto another one.
    void moveRequested(int from, int to);
    // The context menu is wanted at this global position.
    void contextMenuRequested(const QPoint& globalPos);
    // The keyboard selected a card that an enclosing scroll box should bring into view.
    void cardToShow(const QRect& rect);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void drawGrid(QPainter& p, const QRect& exposed);
    void drawCardAt(QPainter& p, int n);
    void pressAt(Qt::MouseButton button, const QPoint& pos);
    void moveOver(Qt::MouseButtons buttons, const QPoint& pos);
    void releaseAt(Qt::MouseButton button, const QPoint& pos);
    void updateCursor(const QPoint& pos);
    void selectByUser(int n);

    const SceneList& m_scenes;
    SceneSelection& m_selection;
    CardBitmaps m_bitmaps;
    bool m_dragging = false;
    int m_dragStart = -1;
    int m_dragEnd = -1;
};

} // namespace gf
