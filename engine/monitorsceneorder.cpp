#include "engine/monitorsceneorder.h"

#include "engine/randomsource.h"
#include "engine/schedule.h"

#include <algorithm>

namespace gf
{

class MonitorSceneOrder::Seat : public SceneChoices
{
public:
    Seat(MonitorSceneOrder& order, int show) : m_order(order), m_show(show) {}
    int nextScene(int count, int onScreen) override
    {
        return m_order.nextScene(m_show, count, onScreen);
    }
    int transitionStyle(int transitionMode, const std::vector<int>& set) override
    {
        return m_order.transitionStyle(m_show, transitionMode, set);
    }

private:
    MonitorSceneOrder& m_order;
    int m_show;
};

MonitorSceneOrder::MonitorSceneOrder(int shows, Kind kind, bool shuffled, RandomSource& random)
    : m_kind(kind), m_shuffled(shuffled), m_random(random),
      m_places(std::size_t(std::max(shows, 1)))
{
    for (std::size_t s = 0; s < m_places.size(); ++s)
        m_seats.push_back(std::make_unique<Seat>(*this, int(s)));
}

MonitorSceneOrder::~MonitorSceneOrder() = default;

SceneChoices& MonitorSceneOrder::seat(int show)
{
    return *m_seats.at(std::size_t(show));
}

int MonitorSceneOrder::nextScene(int show, int count, int onScreen)
{
    if (count <= 0)
        return -1;
    Place& place = m_places[std::size_t(show)];
    place.onScreen = onScreen;
    place.coming = -1; // a scene asked for before and not shown is given back
    return m_kind == Kind::Together ? nextTogether(place, count) : nextApart(show, count);
}

int MonitorSceneOrder::nextTogether(Place& place, int count)
{
    const std::size_t index = place.scenesTaken - m_scenesBefore;
    if (index >= m_scenes.size())
        m_scenes.push_back(m_order.next(count, m_shuffled, m_random));
    place.coming = m_scenes[index];
    ++place.scenesTaken;
    forgetTakenByAll();
    return place.coming;
}

int MonitorSceneOrder::transitionStyle(int show, int transitionMode, const std::vector<int>& set)
{
    if (m_kind == Kind::Apart)
        return transitionStyleFor(transitionMode, set, m_random);
    Place& place = m_places[std::size_t(show)];
    const std::size_t index = place.stylesTaken - m_stylesBefore;
    if (index >= m_styles.size())
        m_styles.push_back(transitionStyleFor(transitionMode, set, m_random));
    ++place.stylesTaken;
    const int style = m_styles[index];
    forgetTakenByAll();
    return style;
}

// Drops the choices every show has taken.
void MonitorSceneOrder::forgetTakenByAll()
{
    std::size_t scenes = m_places.front().scenesTaken;
    std::size_t styles = m_places.front().stylesTaken;
    for (const Place& p : m_places) {
        scenes = std::min(scenes, p.scenesTaken);
        styles = std::min(styles, p.stylesTaken);
    }
    for (; m_scenesBefore < scenes && !m_scenes.empty(); ++m_scenesBefore)
        m_scenes.pop_front();
    for (; m_stylesBefore < styles && !m_styles.empty(); ++m_stylesBefore)
        m_styles.pop_front();
}

// Whether `scene` is on a screen, or coming to a show other than `show`.
bool MonitorSceneOrder::inUse(int scene, int show) const
{
    for (std::size_t s = 0; s < m_places.size(); ++s) {
        if (m_places[s].onScreen == scene || (int(s) != show && m_places[s].coming == scene))
            return true;
    }
    return false;
}

// Adds a round of scenes to those to come, without the ones that are there already; every
// scene is then among them.
void MonitorSceneOrder::refill(int count)
{
    for (const int scene : showOrder(count, m_shuffled, m_random, m_lastTaken)) {
        if (std::find(m_upcoming.begin(), m_upcoming.end(), scene) == m_upcoming.end())
            m_upcoming.push_back(scene);
    }
}

int MonitorSceneOrder::nextApart(int show, int count)
{
    Place& place = m_places[std::size_t(show)];
    // Scenes that a project lost since (a shorter count) are not offered.
    m_upcoming.erase(std::remove_if(m_upcoming.begin(), m_upcoming.end(),
                                    [count](int scene) { return scene >= count; }),
                     m_upcoming.end());
    auto waitsItsTurn = [&] {
        if (std::find(m_waiting.begin(), m_waiting.end(), show) == m_waiting.end())
            m_waiting.push_back(show);
        return -1;
    };
    // A show that waits for a scene is served before one that asks anew.
    if (!m_waiting.empty() && m_waiting.front() != show)
        return waitsItsTurn();

    auto take = [&](std::deque<int>::iterator it) {
        const int scene = *it;
        m_upcoming.erase(it);
        if (!m_waiting.empty() && m_waiting.front() == show)
            m_waiting.pop_front();
        m_lastTaken = scene;
        place.coming = scene;
        return scene;
    };
    auto firstFree = [&] {
        return std::find_if(m_upcoming.begin(), m_upcoming.end(),
                            [&](int scene) { return !inUse(scene, show); });
    };
    auto it = firstFree();
    if (it == m_upcoming.end()) {
        refill(count);
        it = firstFree();
    }
    if (it != m_upcoming.end())
        return take(it);
    if (count > int(m_places.size()))
        return waitsItsTurn();
    // Too few scenes for a picture of its own on every monitor.
    it = std::find_if(m_upcoming.begin(), m_upcoming.end(),
                      [&](int scene) { return scene != place.onScreen; });
    return take(it != m_upcoming.end() ? it : m_upcoming.begin());
}

} // namespace gf
