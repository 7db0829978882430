/*
 * Builds the transition list once, on first call, into a function-local static. It has two fixed
 * rows, then every style with a list name and a non-negative list row, ordered by list row.
 * transitionChoiceRow searches that list row by row.
 */
#include "properties/transitionchoices.h"

#include "engine/transitionstyles.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace gf
{

const QList<TransitionChoice>& transitionChoices()
{
    static const QList<TransitionChoice> rows = []() {
        // The offered styles in the order of the tool's lists.
        std::vector<std::pair<int, int>> offered; // (list row, style)
        for (int style = 0; style < kTransitionStyleCount; ++style) {
            const TransitionStyle& s = transitionStyle(style);
            if (s.listName && s.listRow >= 0)
                offered.emplace_back(s.listRow, style);
        }
        // Pairs sort by list row first, and by style number where two styles share a row.
        std::sort(offered.begin(), offered.end());
        QList<TransitionChoice> all = {
            {QStringLiteral("[None]"), kNoTransition},
            {QStringLiteral("[Random of All Available]"), kRandomTransition}};
        for (const auto& [row, style] : offered)
            all.append({QString::fromLatin1(transitionStyle(style).listName), style});
        return all;
    }();
    return rows;
}

int transitionChoiceRow(int number)
{
    const QList<TransitionChoice>& rows = transitionChoices();
    // The first row with the number wins: -2 gives row 0 and -1 gives row 1.
    for (int i = 0; i < rows.size(); ++i) {
        if (rows[i].number == number)
            return i;
    }
    return -1;
}

} // namespace gf
