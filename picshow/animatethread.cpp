#include "picshow/animatethread.h"

#include <QElapsedTimer>
#include <QMetaObject>
#include <chrono>

namespace gf
{

// Shared by the thread and the queued calls it posts, so a call that runs after the thread
// has gone still finds it.
struct TAnimateThread::Handoff {
    std::mutex mutex;
    std::condition_variable changed;
    bool terminated = false;
    quint64 posted = 0;   // number of the last step handed to the user-interface thread
    quint64 finished = 0; // number of the last step that ran there
    AnimateStep result;
};

TAnimateThread::TAnimateThread(QObject* context, StepFunction step, std::function<void()> ended)
    : m_context(context), m_step(std::move(step)), m_ended(std::move(ended)),
      m_handoff(std::make_shared<Handoff>())
{
}

TAnimateThread::~TAnimateThread()
{
    Terminate();
    wait();
}

void TAnimateThread::Terminate()
{
    std::lock_guard<std::mutex> lock(m_handoff->mutex);
    m_handoff->terminated = true;
    m_handoff->changed.notify_all();
}

bool TAnimateThread::Terminated() const
{
    std::lock_guard<std::mutex> lock(m_handoff->mutex);
    return m_handoff->terminated;
}

bool TAnimateThread::runStep(AnimateStep& result)
{
    quint64 number;
    {
        std::lock_guard<std::mutex> lock(m_handoff->mutex);
        if (m_handoff->terminated)
            return false;
        number = ++m_handoff->posted;
    }
    std::shared_ptr<Handoff> handoff = m_handoff;
    StepFunction step = m_step;
    QMetaObject::invokeMethod(
        m_context,
        [handoff, step, number] {
            {
                std::lock_guard<std::mutex> lock(handoff->mutex);
                if (handoff->terminated)
                    return;
            }
            // The step runs without the lock: it may terminate this thread itself.
            const AnimateStep result = step();
            std::lock_guard<std::mutex> lock(handoff->mutex);
            handoff->result = result;
            handoff->finished = number;
            handoff->changed.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock<std::mutex> lock(m_handoff->mutex);
    m_handoff->changed.wait(lock,
                            [&] { return m_handoff->terminated || m_handoff->finished == number; });
    if (m_handoff->terminated)
        return false;
    result = m_handoff->result;
    return true;
}

void TAnimateThread::sleepFor(int ms)
{
    std::unique_lock<std::mutex> lock(m_handoff->mutex);
    m_handoff->changed.wait_for(lock, std::chrono::milliseconds(ms),
                                [&] { return m_handoff->terminated; });
}

void TAnimateThread::run()
{
    QElapsedTimer frame;
    for (;;) {
        frame.start();
        AnimateStep step;
        if (!runStep(step))
            return; // terminated from outside: whoever did it completes the transition
        if (step.atEnd)
            break;
        const qint64 elapsed = frame.elapsed();
        if (elapsed < step.delay)
            sleepFor(static_cast<int>(step.delay - elapsed));
    }
    std::lock_guard<std::mutex> lock(m_handoff->mutex);
    if (!m_handoff->terminated && m_ended) {
        std::shared_ptr<Handoff> handoff = m_handoff;
        std::function<void()> ended = m_ended;
        QMetaObject::invokeMethod(
            m_context,
            [handoff, ended] {
                {
                    std::lock_guard<std::mutex> lock(handoff->mutex);
                    if (handoff->terminated)
                        return;
                }
                ended();
            },
            Qt::QueuedConnection);
    }
}

} // namespace gf
