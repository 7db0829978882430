#pragma once

#include <QList>
#include <QString>

namespace gf
{

// The transition styles a scene set to "random" draws from, as the options dialog offers them:
// 123 named styles in a fixed order (the order of the tool's lists), shown by group.

// The style number at each position of the list (123 entries).
const QList<int>& transitionSetStyles();

// A group of the list: its name and the positions it spans (first to last, inclusive).
struct TransitionGroup {
    QString name;
    int first;
    int last;
};
// The 13 groups; the first, "All Transition Effects", spans the whole list.
const QList<TransitionGroup>& transitionGroups();

} // namespace gf
