#pragma once

namespace gf
{

// A pipe that wakes a loop sleeping in poll(): another thread calls wake(), the loop polls
// fileDescriptor() and calls drain() when it is readable. Without a pipe (none could be made)
// wake() does nothing and the loop wakes on its own time.
class WakePipe
{
public:
    WakePipe();
    ~WakePipe();
    WakePipe(const WakePipe&) = delete;
    WakePipe& operator=(const WakePipe&) = delete;

    // -1 without a pipe.
    int fileDescriptor() const { return m_fds[0]; }
    // Safe from any thread.
    void wake();
    // Takes every wake-up waiting; true when there was one.
    bool drain();

private:
    int m_fds[2] = {-1, -1};
};

} // namespace gf
