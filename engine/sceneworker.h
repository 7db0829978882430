#pragma once

#include "engine/readyscene.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace gf
{

// Makes a show's scenes ready, one at a time: on a thread of its own while the scene before
// holds still, so the frames go on, or (without a thread) at the moment the scene is taken,
// which gives the same frames at the same times on every run.
class SceneWorker
{
public:
    // What makes scene `scene` ready (with the spare memory for the next old image or not).
    using Make = std::function<ReadyScene(int scene, bool spare)>;

    // `ready`, which may be empty, is called on the thread each time it has made a scene ready;
    // `ahead`, which may be empty, once on the thread after its first scene.
    SceneWorker(Make make, bool onThread, std::function<void()> ready,
                std::function<void()> ahead = {});
    // Waits for the scene being made and ends the thread.
    ~SceneWorker();
    SceneWorker(const SceneWorker&) = delete;
    SceneWorker& operator=(const SceneWorker&) = delete;

    // Asks for scene `scene`: the thread starts on it at once.
    void request(int scene, bool spare);
    // Scenes are made on a thread of their own.
    bool onThread() const { return m_thread.joinable(); }
    // A scene is asked for and not taken yet.
    bool requested() const { return m_requested >= 0; }
    // The scene asked for, once it is ready: on the thread, when the thread has made it;
    // without one, made now (without spare memory).
    bool take(ReadyScene& out);
    // Forgets the scene asked for: waits for the thread to finish it and throws it away.
    void drop();

private:
    void run();

    Make m_make;
    std::function<void()> m_ready;
    std::function<void()> m_ahead;
    int m_requested = -1;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::function<ReadyScene()> m_job;
    ReadyScene m_result;
    bool m_done = false;
    bool m_busy = false;
    bool m_stopping = false;
    std::thread m_thread; // not started without a thread
};

} // namespace gf
