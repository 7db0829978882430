#pragma once

#include <QThread>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

class QObject;

namespace gf
{

// What one step reports back to the animation thread.
struct AnimateStep {
    bool atEnd = true; // the transition has reached its end: the thread ends
    int delay = 0;     // the least time one frame takes, in milliseconds
};

// The animation thread of the slide-show control. It does no drawing and touches no bitmap:
// every step runs on the thread of `context` (the user-interface thread) through a queued call
// that the thread waits for, and between steps it only waits out the rest of the frame time.
//
// Terminate() (called on the user-interface thread) wakes the thread from a wait for a step or
// from its sleep, so the caller may wait() for it without pumping events. A step whose call
// is still queued when Terminate() is called is dropped. When the thread leaves its loop without
// having been terminated from outside, `ended` runs on the user-interface thread.
class TAnimateThread : public QThread
{
    Q_OBJECT
public:
    using StepFunction = std::function<AnimateStep()>;

    TAnimateThread(QObject* context, StepFunction step, std::function<void()> ended);
    ~TAnimateThread() override;

    // Tells the thread to end as soon as possible. Call from the user-interface thread.
    void Terminate();
    bool Terminated() const;

protected:
    void run() override;

private:
    struct Handoff;

    // Runs one step on the user-interface thread and waits for it; false when terminated.
    bool runStep(AnimateStep& result);
    // Sleeps up to `ms` milliseconds; returns early when terminated.
    void sleepFor(int ms);

    QObject* m_context;
    StepFunction m_step;
    std::function<void()> m_ended;
    std::shared_ptr<Handoff> m_handoff;
};

} // namespace gf
