/*
 * Makes scenes ready through the supplied Make function in one of three ways: on a background
 * thread fed by request(), synchronously inside take(), or in makeNow() when whenAsked is set
 * without a thread. On the thread path, request() hands a job to run() under m_mutex and wakes it
 * through m_wake. run() makes the scene outside the lock, stores it in m_result and sets m_done,
 * and take() then collects it. drop() waits on m_idle until no job is running. m_requested holds
 * the scene asked for, and is -1 after take() or drop().
 */
#include "engine/sceneworker.h"

namespace gf
{

SceneWorker::SceneWorker(Make make, bool onThread, std::function<void()> ready,
                         std::function<void()> ahead, bool whenAsked)
    : m_make(std::move(make)), m_ready(std::move(ready)), m_ahead(std::move(ahead)),
      m_whenAsked(whenAsked && !onThread)
{
    if (onThread)
        m_thread = std::thread([this] { run(); });
}

SceneWorker::~SceneWorker()
{
    if (!m_thread.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Setting this under the lock means run() cannot miss it between checking its wait
        // predicate and sleeping.
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void SceneWorker::request(int scene, bool spare)
{
    m_requested = scene;
    m_made = false;
    // Discards any scene makeNow() made for an earlier request.
    m_madeScene = ReadyScene();
    if (!m_thread.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_job = [this, scene, spare] { return m_make(scene, spare); };
        m_done = false;
        // m_busy stays true until run() stores the result, and drop() waits on exactly that.
        m_busy = true;
    }
    m_wake.notify_all();
}

bool SceneWorker::makeNow()
{
    if (!waitingToBeMade())
        return false;
    // makeNow() always passes spare as false.
    m_madeScene = m_make(m_requested, false);
    m_made = true;
    return true;
}

bool SceneWorker::take(ReadyScene& out)
{
    if (m_whenAsked) {
        if (!m_made)
            return false;
        out = std::move(m_madeScene);
        m_madeScene = ReadyScene();
        m_made = false;
        m_requested = -1;
        return true;
    }
    if (!m_thread.joinable()) {
        // Without a thread and without whenAsked, the scene is made here with spare false, so
        // take() returns true at once.
        out = m_make(m_requested, false);
        m_requested = -1;
        return true;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_done)
        return false;
    out = std::move(m_result);
    m_result = ReadyScene();
    m_done = false;
    m_requested = -1;
    return true;
}

void SceneWorker::drop()
{
    m_requested = -1;
    m_made = false;
    m_madeScene = ReadyScene();
    if (!m_thread.joinable())
        return;
    std::unique_lock<std::mutex> lock(m_mutex);
    // Waits for the job in progress, so that its result is not stored after being cleared below.
    m_idle.wait(lock, [this] { return !m_busy; });
    m_result = ReadyScene();
    m_done = false;
}

void SceneWorker::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || m_job; });
        if (m_stopping)
            return;
        // The job is moved out and m_job cleared under the lock, so the next wait sleeps until
        // request() gives another.
        std::function<ReadyScene()> job = std::move(m_job);
        m_job = nullptr;
        // The lock is released while making, so request(), take() and drop() do not block on the
        // work.
        lock.unlock();
        ReadyScene result = job();
        lock.lock();
        m_result = std::move(result);
        m_done = true;
        m_busy = false;
        m_idle.notify_all();
        // m_ready and m_ahead are called with m_mutex still held.
        if (m_ready)
            m_ready();
        if (m_ahead) {
            m_ahead();
            m_ahead = nullptr;
        }
    }
}

} // namespace gf
