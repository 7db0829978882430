#pragma once

#include <QList>
#include <QString>

namespace gf
{

// One row of the scene's transition list: its text and the transition number a scene stores
// for it (-2 none, -1 one drawn at random from the available set, else a style number).
struct TransitionChoice {
    QString text;
    int number;
};

inline constexpr int kNoTransition = -2;
inline constexpr int kRandomTransition = -1;

// The 125 rows in list order: "[None]", "[Random of All Available]", then every style the
// tool offers in the order of its lists.
const QList<TransitionChoice>& transitionChoices();

// The row that carries this number, or -1 when no row does (0, 119 to 122, below -2, 128 and
// above).
int transitionChoiceRow(int number);

} // namespace gf
