/*
 * A budget of bytes shared by the whole process limits decoding memory, guarded by a mutex and a
 * condition variable. acquire blocks until the request fits or nothing else is held, while release
 * and setTotal wake the waiters. A PictureReservation takes its bytes from the shared budget. If a
 * PictureHold is open on the thread, the bytes are charged to that hold and given back when it
 * ends. Holds nest through m_outer and must end in reverse order.
 */
#include "engine/picturebudget.h"

#include <algorithm>

namespace gf
{

namespace
{
// The innermost hold that is open on this thread.
thread_local PictureHold* t_hold = nullptr;
} // namespace

PictureBudget::PictureBudget(std::int64_t total) : m_total(total) {}

PictureBudget& PictureBudget::shared()
{
    // Several thumbnails of ordinary photos decode side by side; one picture at the limit
    // decodes alone.
    static PictureBudget budget(kMaxPictureBytes);
    return budget;
}

std::int64_t PictureBudget::total() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_total;
}

void PictureBudget::setTotal(std::int64_t total)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_total = total;
    }
    // Waiters are woken after unlocking, and a larger total may let them through.
    m_freed.notify_all();
}

std::int64_t PictureBudget::inUse() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_inUse;
}

std::int64_t PictureBudget::peak() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_peak;
}

void PictureBudget::resetPeak()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The peak resets to the current use, not to zero.
    m_peak = m_inUse;
}

void PictureBudget::acquire(std::int64_t bytes)
{
    if (bytes <= 0)
        return;
    std::unique_lock<std::mutex> lock(m_mutex);
    // For example, with a total of 1 GiB, a 1.5 GiB request passes when nothing is held. A 1 GiB
    // request waits while 100 MB are in use.
    m_freed.wait(lock, [&] { return m_inUse == 0 || m_inUse + bytes <= m_total; });
    m_inUse += bytes;
    m_peak = std::max(m_peak, m_inUse);
}

void PictureBudget::release(std::int64_t bytes)
{
    if (bytes <= 0)
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_inUse -= bytes;
    }
    m_freed.notify_all();
}

PictureReservation::PictureReservation(std::int64_t bytes)
{
    PictureBudget::shared().acquire(bytes);
    if (PictureHold* hold = PictureHold::current())
        hold->add(bytes);
    else
        m_bytes = bytes;
}

PictureReservation::~PictureReservation()
{
    PictureBudget::shared().release(m_bytes);
}

PictureHold::PictureHold() : m_outer(t_hold)
{
    t_hold = this;
}

PictureHold::~PictureHold()
{
    // The outer hold is restored first, so later reservations on this thread go to it.
    t_hold = m_outer;
    PictureBudget::shared().release(m_bytes);
}

PictureHold* PictureHold::current()
{
    return t_hold;
}

} // namespace gf
