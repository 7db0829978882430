/*
 * Fills a ShowStats from the show's events as they happen. m_lastFrameMs chains the frame
 * intervals and m_heldSince times the hold of the newest scene, and both are cleared whenever the
 * timing is broken.
 */
#include "engine/showstatsrecorder.h"

namespace gf
{

void ShowStatsRecorder::frameDrawn(double nowMs)
{
    ++m_stats.frames;
    // The first frame after a stop has no frame before it, so it counts as a frame but adds no
    // interval.
    if (m_lastFrameMs >= 0)
        m_stats.frameIntervalsMs.push_back(nowMs - m_lastFrameMs);
    m_lastFrameMs = nowMs;
}

void ShowStatsRecorder::sceneFrameDrawn(double nowMs)
{
    // Set only on the first scene frame; later scenes leave it as it is.
    if (m_stats.firstSceneMs < 0)
        m_stats.firstSceneMs = nowMs - m_startMs;
    frameDrawn(nowMs);
}

void ShowStatsRecorder::unchangedFrame()
{
    ++m_stats.unchangedFrames;
    // An unchanged frame before any scene has come counts only in the show's total.
    if (!m_stats.scenes.empty())
        ++m_stats.scenes.back().unchangedFrames;
}

void ShowStatsRecorder::sceneComes(int scene, int setSeconds, double nowMs)
{
    // The previous scene's hold is closed only if holdStarts ran since it came in; otherwise its
    // heldMs stays 0.
    if (m_heldSince >= 0 && !m_stats.scenes.empty())
        m_stats.scenes.back().heldMs = nowMs - m_heldSince;
    m_heldSince = -1;
    m_stats.scenes.push_back(ShowStats::Scene{scene, setSeconds, 0, 0});
}

void ShowStatsRecorder::transitionTook(double ms)
{
    // There must be a scene already, so sceneComes has to come first.
    m_stats.scenes.back().transitionMs += ms;
}

void ShowStatsRecorder::forgetRunningTimes()
{
    m_heldSince = -1;
    m_lastFrameMs = -1;
}

void ShowStatsRecorder::showEnds(double nowMs, bool inTransition, double transitionStartMs)
{
    if (m_stats.scenes.empty())
        return;
    ShowStats::Scene& last = m_stats.scenes.back();
    // A scene that was holding gets its held time up to the end; one still coming in gets its
    // partial transition added instead.
    if (m_heldSince >= 0)
        last.heldMs = nowMs - m_heldSince;
    else if (inTransition)
        last.transitionMs += nowMs - transitionStartMs;
    last.ended = true;
}

} // namespace gf
