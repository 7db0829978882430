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
// which gives the same frames at the same times on every run, or (without a thread, when asked)
// when the player calls makeNow() between frames, as a system without threads does.
class SceneWorker
{
public:
    // What makes scene `scene` ready (with the spare memory for the next old image or not).
    using Make = std::function<ReadyScene(int scene, bool spare)>;

    // `ready`, which may be empty, is called on the thread each time it has made a scene ready;
    // `ahead`, which may be empty, once on the thread after its first scene.
    // `whenAsked` (without a thread only): a scene is made by makeNow(), not by take().
    SceneWorker(Make make, bool onThread, std::function<void()> ready,
                std::function<void()> ahead = {}, bool whenAsked = false);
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
    // The scene asked for, -1 when none is.
    int requestedScene() const { return m_requested; }
    // The scene asked for, once it is ready: on the thread, when the thread has made it;
    // without one, made now (without spare memory).
    bool take(ReadyScene& out);
    // Forgets the scene asked for: waits for the thread to finish it and throws it away.
    void drop();
    // When asked: a scene is asked for and not made yet.
    bool waitingToBeMade() const { return m_whenAsked && m_requested >= 0 && !m_made; }
    // When asked: makes the scene asked for, once; false when there was none to make.
    bool makeNow();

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
    // When asked: the scene made by makeNow(), until it is taken.
    bool m_whenAsked = false;
    bool m_made = false;
    ReadyScene m_madeScene;
};

} // namespace gf
