/*
 * Drives SceneListView, the grid of scene cards, with synthetic mouse and key events. It checks
 * selection, drag-to-move requests, cursors, painting and how the selection follows removed
 * scenes. The fixture fills a Project with seven 120 x 120 thumbnails and sizes the view for five
 * columns, so card n sits in cell n of card::cellOrigin(n, 5). card(n) and empty() give points in
 * the middle of a card's cell and of an empty cell. Results are read through selectedIndex, the
 * shared SceneSelection and QSignalSpy on the view's signals.
 */
#include "project/inistore.h"
#include "project/project.h"
#include "project/projectkeys.h"
#include "project/scenelist.h"
#include "project/sceneselection.h"
#include "scenes/cardlayout.h"
#include "scenes/scenelistview.h"
#include "tests/support/testfolders.h"

#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace gf;

class SceneListViewTest : public gf::test::FoldersTest
{
protected:
    QList<QImage> thumbnails;
    QStringList paths;
    CardBitmaps bitmaps = loadCardBitmaps();
    std::unique_ptr<Project> project;
    SceneSelection selection;
    std::unique_ptr<SceneListView> view;

    void SetUp() override
    {
        project = std::make_unique<Project>();
        for (int i = 0; i < 7; ++i) {
            QImage t(120, 120, QImage::Format_RGB32);
            t.fill(QColor(10 * i, 100, 200));
            thumbnails << t;
            paths << QStringLiteral("/p/%1.bmp").arg(i);
            project->scenes().append(paths.last(), t);
        }
        view = std::make_unique<SceneListView>(project->scenes(), selection);
        // 630 pixels wide gives five 122-pixel columns.
        view->resize(5 * 122 + 20, 3 * 122 + 147); // five columns
    }

    // Mouse events with an explicit button state, as the window system sends them.
    void send(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        // The changed button and the held buttons are passed separately, because moveHeld and
        // moveFree differ only in the held state, which decides whether a drag continues.
        QMouseEvent e(type, pos, view->mapToGlobal(pos), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(view.get(), &e);
    }
    void press(QPoint p, Qt::MouseButton b = Qt::LeftButton)
    {
        send(QEvent::MouseButtonPress, p, b, b);
    }
    void moveHeld(QPoint p) { send(QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton); }
    void moveFree(QPoint p) { send(QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton); }
    void release(QPoint p, Qt::MouseButton b = Qt::LeftButton)
    {
        send(QEvent::MouseButtonRelease, p, b, Qt::NoButton);
    }
    static QPoint card(int n) { return card::cellOrigin(n, 5) + QPoint(60, 60); }
    // Column 3 of row 1 is cell 8, past the last card in cell 6.
    static QPoint empty() { return QPoint(3 * 122 + 60, 122 + 60); } // after the 7th card
};

TEST_F(SceneListViewTest, ClicksSelectOneCardAndEmptySpaceClearsIt)
{
    EXPECT_EQ(view->objectName(), "ListView1");
    EXPECT_EQ(view->columns(), 5);
    QSignalSpy clicked(view.get(), &SceneListView::userSelected);
    press(card(6));
    release(card(6));
    EXPECT_EQ(view->selectedIndex(), 6);
    // A click emits userSelected once; with the right click and the click on empty space the count
    // reaches three.
    EXPECT_EQ(clicked.count(), 1);
    press(card(1), Qt::RightButton);
    release(card(1), Qt::RightButton);
    EXPECT_EQ(view->selectedIndex(), 1);
    press(empty());
    release(empty());
    // Clicking empty space clears the selection to -1.
    EXPECT_EQ(view->selectedIndex(), -1);
    EXPECT_EQ(clicked.count(), 3);
}

TEST_F(SceneListViewTest, DraggingACardOntoAnotherAsksForTheMove)
{
    QSignalSpy moves(view.get(), &SceneListView::moveRequested);
    press(card(0));
    // The drag begins on the press itself, before any move.
    EXPECT_TRUE(view->dragging());
    EXPECT_EQ(view->dragStartIndex(), 0);
    moveHeld(card(1));
    EXPECT_EQ(view->cursor().shape(), Qt::DragMoveCursor);
    moveHeld(empty());
    // Over empty space the cursor shows that the drop is not allowed.
    EXPECT_EQ(view->cursor().shape(), Qt::ForbiddenCursor);
    moveHeld(card(2));
    release(card(2));
    ASSERT_EQ(moves.count(), 1);
    EXPECT_EQ(moves[0][0].toInt(), 0);
    // The signal carries the dragged card's index and the index of the card it was dropped on.
    EXPECT_EQ(moves[0][1].toInt(), 2);
    EXPECT_FALSE(view->dragging());
    EXPECT_EQ(view->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(SceneListViewTest, DropsThatChangeNothing)
{
    QSignalSpy moves(view.get(), &SceneListView::moveRequested);
    // On the card it started from.
    press(card(3));
    release(card(3));
    // On empty space.
    press(card(3));
    release(empty());
    // A drop on empty space leaves the arrow cursor.
    EXPECT_EQ(view->cursor().shape(), Qt::ArrowCursor);
    // After a move without the left button the drag is over.
    press(card(3));
    // A move reporting no held button ends the drag, as if the release had been missed.
    moveFree(card(4));
    EXPECT_FALSE(view->dragging());
    EXPECT_EQ(view->cursor().shape(), Qt::PointingHandCursor);
    release(card(4));
    // The right button never drags.
    press(card(1), Qt::RightButton);
    release(card(2), Qt::RightButton);
    EXPECT_EQ(moves.count(), 0);
}

TEST_F(SceneListViewTest, KeyboardWalksTheCards)
{
    QSignalSpy clicked(view.get(), &SceneListView::userSelected);
    // With nothing selected, Right picks card 0. Down moves by one row of five, and from card 5
    // the card below would be 10, which does not exist.
    QTest::keyClick(view.get(), Qt::Key_Right);
    EXPECT_EQ(view->selectedIndex(), 0);
    QTest::keyClick(view.get(), Qt::Key_Down);
    EXPECT_EQ(view->selectedIndex(), 5);
    QTest::keyClick(view.get(), Qt::Key_Down); // no card below: stays
    EXPECT_EQ(view->selectedIndex(), 5);
    QTest::keyClick(view.get(), Qt::Key_End);
    EXPECT_EQ(view->selectedIndex(), 6);
    QTest::keyClick(view.get(), Qt::Key_Up);
    EXPECT_EQ(view->selectedIndex(), 1);
    // Four signals, because the Down that stayed on card 5 emitted none.
    EXPECT_EQ(clicked.count(), 4);
    QSignalSpy dbl(view.get(), &SceneListView::doubleClicked);
    // Return counts as a double click on the selected card.
    QTest::keyClick(view.get(), Qt::Key_Return);
    EXPECT_EQ(dbl.count(), 1);
}

TEST_F(SceneListViewTest, PaintsCardsOverTheEngravedGrid)
{
    // The duration is written straight into the store, and the painted card must show it as 2:05.
    project->store().writeInteger("Pictures", "File1SceneDuration", 125);
    view->setSelectedIndex(1);
    const QImage shot = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPalette pal = view->palette();
    // The grid lines after the first row and column, light then dark.
    EXPECT_EQ(shot.pixel(30, 120), pal.color(QPalette::Light).rgb());
    EXPECT_EQ(shot.pixel(30, 121), pal.color(QPalette::Dark).rgb());
    EXPECT_EQ(shot.pixel(120, 30), pal.color(QPalette::Light).rgb());
    EXPECT_EQ(shot.pixel(121, 30), pal.color(QPalette::Dark).rgb());
    // Empty cells show the background; card N sits in cell N.
    EXPECT_EQ(shot.pixel(empty()), pal.color(QPalette::Button).rgb());
    EXPECT_EQ(shot.pixel(card::cellOrigin(3, 5) + QPoint(60, 40)), thumbnails[3].pixel(60, 40));
    // The selected card is drawn as the card drawing makes it, with its own duration.
    card::CardState s;
    s.index = 1;
    s.count = 7;
    s.path = paths[1];
    s.duration = 125;
    s.selected = true;
    // cardImage(1) and the painted cell must both equal drawCard's output for the same state,
    // duration included.
    EXPECT_EQ(view->cardImage(1), card::drawCard(thumbnails[1], s, bitmaps));
    EXPECT_EQ(shot.copy(QRect(card::cellOrigin(1, 5), QSize(120, 120))),
              card::drawCard(thumbnails[1], s, bitmaps));
}

TEST_F(SceneListViewTest, SelectionDropsWhenItsSceneGoes)
{
    view->setSelectedIndex(6);
    // Removing the selected scene clears both the view's index and the shared selection.
    project->scenes().remove(6);
    EXPECT_EQ(view->selectedIndex(), -1);
    EXPECT_EQ(selection.index(), -1);
    // An index past the last scene is not kept.
    view->setSelectedIndex(42);
    EXPECT_EQ(view->selectedIndex(), -1);
}
