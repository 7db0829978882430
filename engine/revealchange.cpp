/*
 * Finds the screen area that changes when the reveal region goes from `before` to `after`. It
 * scans row by row, joins matching rows into bands, then merges neighbouring bands until no more
 * than `maxRects` remain.
 */
#include "engine/revealchange.h"

#include <algorithm>

namespace gf
{

std::vector<Box> revealChange(const ClipRegion& before, const ClipRegion& after, int maxRects)
{
    // Regions of different sizes cannot be compared row by row, so one box covering the larger
    // width and the larger height is returned.
    if (before.width() != after.width() || before.height() != after.height())
        return {Box{0, 0, std::max(before.width(), after.width()),
                    std::max(before.height(), after.height())}};
    // Bands of rows that differ over the same columns.
    std::vector<Box> bands;
    for (int row = 0; row < after.height(); ++row) {
        int left = 0;
        int right = 0;
        if (!before.rowDifference(after, row, left, right))
            continue;
        if (!bands.empty()) {
            Box& last = bands.back();
            // A row joins the last band only when it directly follows it and spans the same
            // columns, so a row with no difference ends the run.
            if (last.b == row && last.l == left && last.r == right) {
                last.b = row + 1;
                continue;
            }
        }
        bands.push_back(Box{left, row, right, row + 1});
    }
    // Too many bands: merge each pair of neighbours until few enough remain.
    const std::size_t most = std::size_t(std::max(1, maxRects));
    // Each pass roughly halves the count and keeps the top-to-bottom order: 130 bands become 65,
    // then 33. A `maxRects` of zero or less is treated as 1.
    while (bands.size() > most) {
        std::vector<Box> merged;
        merged.reserve((bands.size() + 1) / 2);
        for (std::size_t i = 0; i < bands.size(); i += 2)
            merged.push_back(i + 1 < bands.size() ? bands[i].united(bands[i + 1]) : bands[i]);
        bands.swap(merged);
    }
    return bands;
}

} // namespace gf
