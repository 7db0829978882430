#include "player/stopsignals.h"

#include "player/wakepipe.h"

#include <csignal>
#include <initializer_list>

namespace gf
{

namespace
{
// Open for the whole life of the process: a signal may come at any moment, up to the end.
WakePipe* g_pipe = nullptr;

// Only a write is safe inside a signal handler; the loop reads it.
void onSignal(int)
{
    g_pipe->wake();
}
} // namespace

int catchStopSignals()
{
    if (g_pipe)
        return g_pipe->fileDescriptor();
    auto* pipe = new WakePipe;
    if (pipe->fileDescriptor() < 0) {
        delete pipe;
        return -1;
    }
    g_pipe = pipe;
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(sig, &action, nullptr);
    return g_pipe->fileDescriptor();
}

bool stopSignalCame()
{
    return g_pipe && g_pipe->drain();
}

} // namespace gf
