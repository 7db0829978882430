#include "player/stopsignals.h"

#include <csignal>
#include <fcntl.h>
#include <initializer_list>
#include <unistd.h>

namespace gf
{

namespace
{
int g_fds[2] = {-1, -1};

// Only a write is safe inside a signal handler; the loop reads it.
void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(g_fds[1], &byte, 1);
}
} // namespace

int catchStopSignals()
{
    if (g_fds[0] >= 0)
        return g_fds[0];
    if (::pipe2(g_fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return -1;
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(sig, &action, nullptr);
    return g_fds[0];
}

bool stopSignalCame()
{
    if (g_fds[0] < 0)
        return false;
    bool came = false;
    char buffer[16];
    while (::read(g_fds[0], buffer, sizeof buffer) > 0)
        came = true;
    return came;
}

} // namespace gf
