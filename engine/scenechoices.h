#pragma once

#include <vector>

namespace gf
{

// Which scene a show makes ready next, and the transition that brings it. A show alone
// decides for itself (its own round of scenes, its own random draws); the shows of several
// monitors decide through choices they share (MonitorSceneOrder), so that they show the same
// scenes together or never the same one at once.
class SceneChoices
{
public:
    virtual ~SceneChoices() = default;
    // The scene to make ready next, of `count`, while the show has `onScreen` on screen (-1
    // before its first); -1 when none may come yet (the show asks again while it waits).
    virtual int nextScene(int count, int onScreen) = 0;
    // The style of the transition that brings the scene chosen last, for its transition
    // number (-2, -1 or a style) and the transition set.
    virtual int transitionStyle(int transitionMode, const std::vector<int>& set) = 0;
};

} // namespace gf
