#pragma once

#include <cstddef>
#include <vector>

namespace gf
{

class RandomSource;

// The order the scenes come in: round after round, each in the project's order or shuffled
// anew, and a shuffled round never opens with the scene the round before ended on.
class SceneOrder
{
public:
    // The scene after the one chosen last, of `count`; a new round begins when one ends.
    int next(int count, bool shuffled, RandomSource& random);
    // The scene chosen last comes again next.
    void stepBack();
    // `scene` comes next, before the rest of the round.
    void putNext(int scene);

private:
    std::vector<int> m_order; // the round
    std::size_t m_next = 0;   // where in it the next scene stands
    int m_lastChosen = -1;
};

} // namespace gf
