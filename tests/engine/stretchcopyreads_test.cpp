#include "engine/rectcopy.h"

#include <gtest/gtest.h>

#include <string>

namespace gf
{
namespace
{

// A source whose every pixel differs from its neighbours.
Picture numbered(int w, int h)
{
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.setPixel(x, y, rgb(x * 5 + y, y * 3 + x, (x ^ y) & 255));
    return p;
}

// What a copy reads lies in the area it names: the copy from a source that holds something else
// everywhere outside that area draws the same pixels. And the area holds only the rows and
// columns the copy takes (the columns between them too when they are a third of those or more):
// a copy that squeezes its source, or slides it partly out of the target, leaves the others
// out.
TEST(StretchCopyReads, HoldEverythingTheCopyReadsAndNothingElse)
{
    struct Case {
        Box s;
        Box d;
        bool mirrorX;
        bool mirrorY;
        int rows; // source rows the copy takes
        int columns;
    };
    const Size size{40, 30};
    const Case cases[] = {
        {{0, 0, 40, 30}, {0, 20, 40, 30}, false, false, 10, 40},  // squeezed into a third
        {{0, 0, 40, 30}, {0, 0, 10, 30}, false, false, 30, 10},   // squeezed across
        {{0, 0, 40, 30}, {0, 0, 20, 30}, false, false, 30, 39},   // half: columns 1 to 39
        {{0, 0, 40, 30}, {15, 18, 55, 48}, false, false, 12, 25}, // slid half out
        {{0, 0, 40, 30}, {-10, -25, 30, 5}, false, false, 5, 30}, // slid out the other way
        {{10, 4, 20, 9}, {0, 0, 40, 30}, false, false, 5, 10},    // stretched
        {{5, 6, 13, 18}, {20, 0, 28, 12}, true, false, 12, 8},    // mirrored left to right
        {{0, 10, 40, 16}, {0, 3, 40, 9}, false, true, 6, 40},     // mirrored top to bottom
        {{30, 0, 50, 30}, {0, 0, 20, 15}, false, false, 15, 10},  // its source partly outside
    };
    const Picture source = numbered(size.width, size.height);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.d.l) + "," + std::to_string(c.d.t));
        ClipRegion reads;
        reads.reset(size.width, size.height);
        addStretchCopyReads(reads, size, c.s, size, c.d, c.mirrorX, c.mirrorY);
        Picture elsewhere = source.copy();
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x)
                if (!reads.contains(x, y))
                    elsewhere.setPixel(x, y, rgb(255, 0, 255));
        Picture fromSource(size.width, size.height, rgb(1, 2, 3));
        Picture fromArea(size.width, size.height, rgb(1, 2, 3));
        stretchCopy(source, c.s, fromSource, c.d, c.mirrorX, c.mirrorY);
        stretchCopy(elsewhere, c.s, fromArea, c.d, c.mirrorX, c.mirrorY);
        EXPECT_TRUE(fromArea.samePixels(fromSource));
        int rows = 0;
        for (int y = 0; y < size.height; ++y) {
            bool any = false;
            for (int x = 0; x < size.width; ++x)
                any = any || reads.contains(x, y);
            rows += any ? 1 : 0;
        }
        int columns = 0;
        for (int x = 0; x < size.width; ++x) {
            bool any = false;
            for (int y = 0; y < size.height; ++y)
                any = any || reads.contains(x, y);
            columns += any ? 1 : 0;
        }
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(columns, c.columns);
        EXPECT_EQ(reads.pixelCount(), (long long)c.rows * c.columns);
    }
}

} // namespace
} // namespace gf
