#pragma once

#include "engine/scenechoices.h"
#include "engine/sceneorder.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <vector>

namespace gf
{

class RandomSource;

// The scenes and transitions of the shows on several monitors, chosen in one place. Each show
// takes its choices through its own seat(). All calls come from the thread that advances the
// shows.
//
// Together, every show takes the same scenes with the same transitions, one after another, as
// one show alone would choose them.
//
// Apart, the shows take turns at one order of scenes (round after round, in the project's order
// or shuffled), each taking the next scene that no show has on screen or coming, so that every
// monitor starts at a different scene and no picture is on two monitors at once. When none is
// free the show asks again later, holding its scene a little longer, and shows that wait are
// served first, in turn. With no more scenes than monitors that rule would stop the show, so
// then a show takes the next scene it does not show itself, even when another monitor shows it
// (a single scene is shown on every monitor).
class MonitorSceneOrder
{
public:
    enum class Kind { Together, Apart };

    // Choices for `shows` shows, shuffled or in order, drawing from `random` (which must
    // outlive this).
    MonitorSceneOrder(int shows, Kind kind, bool shuffled, RandomSource& random);
    ~MonitorSceneOrder();
    MonitorSceneOrder(const MonitorSceneOrder&) = delete;
    MonitorSceneOrder& operator=(const MonitorSceneOrder&) = delete;

    // Where show `show` takes its choices.
    SceneChoices& seat(int show);

private:
    class Seat;
    struct Place {
        int onScreen = -1; // the scene the show shows (or brings in)
        int coming = -1;   // the scene it makes ready next
        std::size_t scenesTaken = 0;
        std::size_t stylesTaken = 0;
    };

    int nextScene(int show, int count, int onScreen);
    int transitionStyle(int show, int transitionMode, const std::vector<int>& set);
    int nextTogether(Place& place, int count);
    int nextApart(int show, int count);
    bool inUse(int scene, int show) const;
    void refill(int count);
    void forgetTakenByAll();

    Kind m_kind;
    bool m_shuffled;
    RandomSource& m_random;
    std::vector<Place> m_places;
    std::vector<std::unique_ptr<Seat>> m_seats;
    // Together: the choices made so far that some show has still to take, and how many were
    // taken by every show before them.
    SceneOrder m_order;
    std::deque<int> m_scenes;
    std::deque<int> m_styles;
    std::size_t m_scenesBefore = 0;
    std::size_t m_stylesBefore = 0;
    // Apart: the scenes to come, in order, and the shows waiting for one, in turn.
    std::deque<int> m_upcoming;
    int m_lastTaken = -1;
    std::deque<int> m_waiting;
};

} // namespace gf
