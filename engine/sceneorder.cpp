/*
 * Hands out scenes from the current round and refills it from showOrder once it is used up.
 * stepBack and putNext move the cursor or insert a scene so one repeats or comes early.
 */
#include "engine/sceneorder.h"

#include "engine/schedule.h"

namespace gf
{

int SceneOrder::next(int count, bool shuffled, RandomSource& random)
{
    if (m_next >= m_order.size()) {
        m_order = showOrder(count, shuffled, random, m_lastChosen);
        m_next = 0;
    }
    m_lastChosen = m_order[m_next++];
    return m_lastChosen;
}

void SceneOrder::stepBack()
{
    if (m_next > 0)
        --m_next;
}

void SceneOrder::putNext(int scene)
{
    m_order.insert(m_order.begin() + std::ptrdiff_t(m_next), scene);
}

} // namespace gf
