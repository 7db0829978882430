/*
 * Decides the order of music pieces without playing any. next hands out indices from a round built
 * by showOrder, which is given the piece that played last. finished starts a pause that due and
 * dueAtMs report on, and failed counts failures in a row to end a list where nothing plays.
 */
#include "engine/musicplaylist.h"

#include "engine/schedule.h"

namespace gf
{

MusicPlayList::MusicPlayList(int pieces, bool shuffled, bool loop, int pauseSeconds,
                             RandomSource& random)
    : m_pieces(pieces < 0 ? 0 : pieces), m_shuffled(shuffled), m_loop(loop),
      m_pauseMs(std::int64_t(pauseSeconds) * 1000), m_random(random), m_over(m_pieces == 0)
{
}

int MusicPlayList::next()
{
    // Each call to next cancels any pending pause.
    m_dueAt = -1;
    if (m_over)
        return -1;
    // A new round is built only when the current round is used up. The list ends instead when a
    // round was completed and looping is off.
    if (m_next >= m_order.size()) {
        if (m_roundDone && !m_loop) {
            m_over = true;
            return -1;
        }
        m_order = showOrder(m_pieces, m_shuffled, m_random, m_last);
        m_next = 0;
    }
    const int piece = m_order[m_next++];
    if (m_next >= m_order.size())
        m_roundDone = true;
    m_last = piece;
    return piece;
}

void MusicPlayList::finished(std::int64_t nowMs)
{
    m_failuresInRow = 0;
    // Resets the failure count, so that only consecutive failures count. With 3 pieces, the third
    // failure in a row ends the list.
    m_dueAt = nowMs + m_pauseMs;
}

bool MusicPlayList::failed()
{
    // A list where nothing plays ends the music rather than trying forever.
    if (++m_failuresInRow >= m_pieces)
        m_over = true;
    return m_over;
}

bool MusicPlayList::due(std::int64_t nowMs) const
{
    return m_dueAt >= 0 && nowMs >= m_dueAt;
}

} // namespace gf
