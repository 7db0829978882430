#include "app/windowsizerule.h"

#include <gtest/gtest.h>

using gf::windowSizeRule;

TEST(WindowSizeRule, WholeCellsAcrossAndDown)
{
    struct Case {
        int w, h, screenW, screenH, scenes;
        bool accepted;
        int width, height, listHeight;
    } cases[] = {
        // 700 = 5 x 122 + 90 -> 6 columns; 600 - 148 = 3 x 122 + 86 -> 4 rows.
        {700, 600, 1920, 1080, 0, true, 772, 656, 4 * 122 + 147},
        // Rests below 80 round down.
        {689, 591, 1920, 1080, 0, true, 650, 534, 3 * 122 + 147},
        // 11 scenes in 5 columns need 3 rows, more than the 2 visible.
        {650, 412, 1920, 1080, 11, true, 650, 412, 513},
        // Too small for one cell: refused, but the list follows the columns.
        {650, 200, 1920, 1080, 11, false, 0, 0, 3 * 122 + 147},
        {60, 600, 1920, 1080, 0, false, 0, 0, -1},
        // Wider than the screen: cells come off the size, not off C and R.
        {1300, 600, 1024, 768, 30, true, 1016, 656, 4 * 122 + 147},
    };
    for (const Case& c : cases) {
        auto r = windowSizeRule(c.w, c.h, c.screenW, c.screenH, c.scenes);
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        EXPECT_EQ(r.accepted, c.accepted);
        if (c.accepted) {
            EXPECT_EQ(r.width, c.width);
            EXPECT_EQ(r.height, c.height);
        }
        EXPECT_EQ(r.listHeight, c.listHeight);
    }
}
