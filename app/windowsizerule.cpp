/*
 * Turns a proposed window size into whole thumbnail cells, rebuilds the outer size from them, then
 * shrinks it cell by cell to fit the screen.
 */
#include "app/windowsizerule.h"

#include <algorithm>

namespace gf
{

namespace
{
// Whole cells in `length`, plus one when the rest is at least 80 pixels.
int cellsIn(int length)
{
    int n = length / kCellSize;
    int rest = length % kCellSize;
    // With 122-pixel cells, 300 gives 2 cells and a rest of 56, so 2; 330 leaves a rest of 86, so
    // 3.
    if (rest >= 80)
        ++n;
    return n;
}
} // namespace

int sceneListHeight(int columns, int rows, int sceneCount)
{
    // Ceiling division: 7 scenes in 3 columns need 3 rows.
    int needed = columns > 0 ? (sceneCount + columns - 1) / columns : 0;
    return std::max(rows, needed) * kCellSize + 147;
}

WindowSizeResult windowSizeRule(int w, int h, int screenW, int screenH, int sceneCount)
{
    WindowSizeResult r;
    r.columns = cellsIn(w);
    r.rows = cellsIn(h - 148);
    r.width = r.columns * kCellSize + 40;
    r.height = r.rows * kCellSize + 168;
    while (r.width > screenW && r.width > 0)
        r.width -= kCellSize;
    while (r.height > screenH && r.height > 0)
        r.height -= kCellSize;
    r.accepted = r.columns >= 1 && r.rows >= 1;
    if (r.columns >= 1)
        r.listHeight = sceneListHeight(r.columns, r.rows, sceneCount);
    return r;
}

} // namespace gf
