/*
 * Counts the live StopSignals guards under a mutex. The first guard saves the previous actions and
 * installs a handler that only records the signal number; the last guard, or passOn, restores
 * those actions. caught() reads the flag without locking.
 */
#include "output/stopsignals.h"

#include <csignal>
#include <mutex>

namespace gf
{

namespace
{

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kCount = int(sizeof(kStopSignals) / sizeof(kStopSignals[0]));

volatile std::sig_atomic_t g_caught = 0;

std::mutex g_mutex;
int g_users = 0;
struct sigaction g_previous[kCount];

extern "C" void noteStopSignal(int signal)
{
    g_caught = signal;
}

// Puts back what stood before; called with the mutex held.
void restoreHandlers()
{
    for (int n = 0; n < kCount; ++n)
        sigaction(kStopSignals[n], &g_previous[n], nullptr);
}

} // namespace

StopSignals::StopSignals()
{
    const std::lock_guard<std::mutex> lock(g_mutex);
    // The caught signal is cleared only when the first guard arrives.
    if (g_users++ == 0) {
        g_caught = 0;
        for (int n = 0; n < kCount; ++n) {
            sigaction(kStopSignals[n], nullptr, &g_previous[n]);
            if (g_previous[n].sa_handler == SIG_IGN)
                continue;
            struct sigaction note = {};
            note.sa_handler = noteStopSignal;
            sigemptyset(&note.sa_mask);
            // SA_RESTART lets interrupted system calls resume rather than fail.
            note.sa_flags = SA_RESTART;
            sigaction(kStopSignals[n], &note, nullptr);
        }
    }
    m_installed = true;
}

StopSignals::~StopSignals()
{
    if (!m_installed)
        return;
    const std::lock_guard<std::mutex> lock(g_mutex);
    if (--g_users == 0)
        restoreHandlers();
}

int StopSignals::caught() const
{
    return g_caught;
}

void StopSignals::passOn()
{
    const int signal = g_caught;
    if (signal == 0 || !m_installed)
        return;
    {
        const std::lock_guard<std::mutex> lock(g_mutex);
        m_installed = false;
        if (--g_users == 0)
            restoreHandlers();
    }
    // Raised after the handlers are restored, so the previous action receives it.
    std::raise(signal);
}

} // namespace gf
