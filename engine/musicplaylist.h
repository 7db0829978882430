#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace gf
{

class RandomSource;

// Which piece of a show's music plays when: piece after piece in list order or in shuffled
// rounds (a round never opens with the piece the one before ended on), once or looping, with a
// pause between pieces. It plays nothing itself: the caller tells it what happened and when
// (its own clock, in ms) and asks it what to play.
class MusicPlayList
{
public:
    MusicPlayList(int pieces, bool shuffled, bool loop, int pauseSeconds, RandomSource& random);

    // The piece to start now, or -1 when the list is over (or empty). Call it to start the
    // music, after a piece failed, and when due() says the pause is over.
    int next();
    // The piece that started last ended at `nowMs`: the next one is due after the pause.
    void finished(std::int64_t nowMs);
    // The piece that started last could not be played. True when every piece failed in a row,
    // which ends the list; otherwise call next() at once.
    bool failed();
    // The pause after a finished piece is over at `nowMs`.
    bool due(std::int64_t nowMs) const;
    // When the pause ends, or -1 when no pause is running.
    std::int64_t dueAtMs() const { return m_dueAt; }
    bool over() const { return m_over; }

private:
    int m_pieces;
    bool m_shuffled;
    bool m_loop;
    std::int64_t m_pauseMs;
    RandomSource& m_random;
    std::vector<int> m_order;
    std::size_t m_next = 0;
    int m_last = -1;
    int m_failuresInRow = 0;
    bool m_roundDone = false;
    bool m_over = false;
    std::int64_t m_dueAt = -1;
};

} // namespace gf
