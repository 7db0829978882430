#pragma once

#include "scenes/cardbitmaps.h"

#include <QImage>
#include <QList>
#include <QStringList>
#include <QWidget>
#include <functional>

namespace gf
{

class IniStore;

// Where the scene list finds what it draws: the thumbnails and paths kept by the main window,
// and the working project store for each scene's duration and transition.
struct SceneListSource {
    const QList<QImage>* thumbnails = nullptr;
    const QStringList* paths = nullptr;
    std::function<const IniStore&()> store;
    const CardBitmaps* bitmaps = nullptr;
};

// ListView1: the scenes as a grid of 120 x 120 cards in 122 x 122 cells over engraved grid
// lines. It holds one selection at most and the drag state; it never changes the scenes
// itself but asks for a move through moveRequested().
class SceneListView : public QWidget
{
    Q_OBJECT
public:
    explicit SceneListView(const SceneListSource& source, QWidget* parent = nullptr);

    int count() const;
    int columns() const;

    // The selected scene, or -1.
    int selectedIndex() const { return m_selected; }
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
    void ListView1CustomDraw(QPainter& p, const QRect& exposed);
    void ListView1CustomDrawItem(QPainter& p, int n);
    void ListView1MouseDown(Qt::MouseButton button, const QPoint& pos);
    void ListView1MouseMove(Qt::MouseButtons buttons, const QPoint& pos);
    void ListView1MouseUp(Qt::MouseButton button, const QPoint& pos);
    void updateCursor(const QPoint& pos);
    void selectByUser(int n);

    SceneListSource m_source;
    int m_selected = -1;
    bool m_dragging = false;
    int m_dragStart = -1;
    int m_dragEnd = -1;
};

} // namespace gf
