#include "player/wakepipe.h"

#include <fcntl.h>
#include <unistd.h>

namespace gf
{

WakePipe::WakePipe()
{
    if (::pipe2(m_fds, O_CLOEXEC | O_NONBLOCK) != 0)
        m_fds[0] = m_fds[1] = -1;
}

WakePipe::~WakePipe()
{
    for (int fd : m_fds) {
        if (fd >= 0)
            ::close(fd);
    }
}

void WakePipe::wake()
{
    if (m_fds[1] < 0)
        return;
    const char byte = 1;
    // A full pipe already holds a wake-up: nothing is lost when this write fails.
    [[maybe_unused]] const ssize_t n = ::write(m_fds[1], &byte, 1);
}

bool WakePipe::drain()
{
    if (m_fds[0] < 0)
        return false;
    bool woken = false;
    char buffer[64];
    while (::read(m_fds[0], buffer, sizeof buffer) > 0)
        woken = true;
    return woken;
}

} // namespace gf
