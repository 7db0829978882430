#pragma once

namespace gf
{

// While one is alive, SIGINT, SIGTERM and SIGHUP no longer end the process at once: they are
// noted, so that work in progress can remove what it made and then pass the signal on. A signal
// the process ignores (a build started under nohup) stays ignored. Several may live at once, in
// any threads; the handlers are put back when the last one goes.
class StopSignals
{
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The signal that arrived, or 0.
    int caught() const;
    // Lets go of the handlers and raises the signal that arrived again, for whoever heard it
    // before: a guard further out (which notes it in turn), the process's own handler, or the
    // default action, which ends the process. Nothing happens when none arrived.
    void passOn();

private:
    bool m_installed = false;
};

} // namespace gf
