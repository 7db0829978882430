// The properties dialog first appears beside the main window, not over its scene cards.

#include "properties/dialogplacement.h"

#include <gtest/gtest.h>

namespace gf
{
namespace
{

TEST(DialogPlacement, BesideTheWindowWhereTheScreenHasRoom)
{
    const QRect screen(0, 0, 1920, 1040); // a panel takes the bottom 40 pixels
    const QSize dialog(500, 600);
    struct Case {
        const char* what;
        QRect window;
        QPoint expected;
    };
    const Case cases[] = {
        {"room on the right", QRect(100, 50, 800, 700), QPoint(900, 50)},
        {"right edge full, room on the left", QRect(1000, 50, 800, 700), QPoint(500, 50)},
        {"no room either side: over the middle", QRect(200, 50, 1500, 700), QPoint(700, 50)},
        {"a window low on the screen keeps the dialog on it", QRect(100, 800, 800, 200),
         QPoint(900, 440)},
        {"a window above the screen's top", QRect(100, -30, 800, 700), QPoint(900, 0)},
        {"a window wider than the screen", QRect(-50, 0, 2100, 900), QPoint(750, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dialogBesideWindow(c.window, dialog, screen), c.expected) << c.what;
}

TEST(DialogPlacement, ASecondScreenCountsFromItsOwnCorner)
{
    const QRect screen(1920, 0, 1280, 1024);
    EXPECT_EQ(dialogBesideWindow(QRect(2000, 100, 600, 500), QSize(400, 300), screen),
              QPoint(2600, 100));
    // The dialog never starts left of this screen.
    EXPECT_EQ(dialogBesideWindow(QRect(1920, 100, 1200, 500), QSize(400, 300), screen),
              QPoint(2320, 100));
}

} // namespace
} // namespace gf
