#pragma once

#include "engine/showstats.h"

namespace gf
{

// Keeps a show's statistics as it plays: each frame and the interval since the frame before
// while frames change, the frames that changed nothing, and each scene's times.
class ShowStatsRecorder
{
public:
    const ShowStats& stats() const { return m_stats; }

    // The show starts at `nowMs`: the first scene's time counts from here.
    void showStarts(double nowMs) { m_startMs = nowMs; }
    // A frame was drawn at `nowMs`.
    void frameDrawn(double nowMs);
    // The first frame of a scene's transition was drawn at `nowMs`: the first scene's time, when
    // it is the first.
    void sceneFrameDrawn(double nowMs);
    // A transition's frame changed nothing on screen.
    void unchangedFrame();
    // Frames change again after a pause, which counts as an interval from `sinceMs`; a negative
    // time: the next frame starts the intervals afresh.
    void framesResumeFrom(double sinceMs) { m_lastFrameMs = sinceMs; }
    // Frames stop changing; the next frame starts the intervals afresh.
    void framesStop() { m_lastFrameMs = -1; }

    // Scene `scene`, of `setSeconds` in the project, comes in at `nowMs`: the scene before has
    // held until now.
    void sceneComes(int scene, int setSeconds, double nowMs);
    // The scene's transition has taken `ms`.
    void transitionTook(double ms);
    // The scene holds still from `nowMs`.
    void holdStarts(double nowMs) { m_heldSince = nowMs; }
    // What was being timed is no longer: the screen changed and the scene comes again.
    void forgetRunningTimes();
    // The show ends at `nowMs`, in a transition that began at `transitionStartMs` or not.
    void showEnds(double nowMs, bool inTransition, double transitionStartMs);

private:
    ShowStats m_stats;
    double m_lastFrameMs = -1; // the frame before, while frames change; -1 when still
    double m_heldSince = -1;
    double m_startMs = 0;
};

} // namespace gf
