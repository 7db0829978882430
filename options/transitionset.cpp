/*
 * Derives the offered list of transition styles from the engine's style table and names fixed
 * groups of positions in it. transitionSetStyles keeps each style that has a list name and a
 * non-negative list row, sorted by that row, and builds the result once in a function-local
 * static. The groups index positions in that list, not style numbers.
 */
#include "options/transitionset.h"

#include "engine/transitionstyles.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace gf
{

const QList<int>& transitionSetStyles()
{
    static const QList<int> styles = []() {
        std::vector<std::pair<int, int>> offered; // (list row, style)
        for (int style = 0; style < kTransitionStyleCount; ++style) {
            const TransitionStyle& s = transitionStyle(style);
            if (s.listName && s.listRow >= 0)
                offered.emplace_back(s.listRow, style);
        }
        // Pairs sort by list row first; styles with equal rows would then be ordered by style
        // number.
        std::sort(offered.begin(), offered.end());
        QList<int> list;
        for (const auto& [row, style] : offered)
            list.append(style);
        return list;
    }();
    return styles;
}

const QList<TransitionGroup>& transitionGroups()
{
    // Bounds are inclusive: the first group spans 0 to 122, all 123 positions, and the others
    // follow one another with no gap or overlap.
    static const QList<TransitionGroup> groups = {
        {QStringLiteral("All Transition Effects"), 0, 122},
        {QStringLiteral("Reveal Groupe A"), 0, 18},
        {QStringLiteral("Reveal Groupe B"), 19, 31},
        {QStringLiteral("Slide Show"), 32, 40},
        {QStringLiteral("Expand Show"), 41, 54},
        {QStringLiteral("Appear and Contract"), 55, 65},
        {QStringLiteral("Build up"), 66, 69},
        {QStringLiteral("Unroll"), 70, 73},
        {QStringLiteral("Bars"), 74, 83},
        {QStringLiteral("Criss Cross"), 84, 97},
        {QStringLiteral("Uneven shred"), 98, 115},
        {QStringLiteral("Speckle appear"), 116, 119},
        {QStringLiteral("Miscellaneous"), 120, 122},
    };
    return groups;
}

} // namespace gf
