#pragma once

#include <QtGlobal>

#include <condition_variable>
#include <mutex>

namespace gf
{

// The memory that decoding pictures may take at once, across every thread: a decoder asks for
// what a picture will cost (its decoded pixels and the copies made while loading it) before it
// allocates, and waits while other decodings hold too much. A request larger than the whole
// budget waits until nothing else is held, so one picture up to the per-picture limit always
// goes through.
class PictureBudget
{
public:
    explicit PictureBudget(qint64 total);

    // The budget every picture loader uses.
    static PictureBudget& shared();

    qint64 total() const;
    // Changes the total (tests and tools with little memory); waiting requests look again.
    void setTotal(qint64 total);
    qint64 inUse() const;
    // The most that was held at once since the last resetPeak().
    qint64 peak() const;
    void resetPeak();

    void acquire(qint64 bytes);
    void release(qint64 bytes);

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_freed;
    qint64 m_total;
    qint64 m_inUse = 0;
    qint64 m_peak = 0;
};

// Holds part of the shared budget for a picture being loaded. When a PictureHold is open on the
// thread, the amount is added to it instead and given back when the hold ends.
class PictureReservation
{
public:
    explicit PictureReservation(qint64 bytes);
    ~PictureReservation();
    PictureReservation(const PictureReservation&) = delete;
    PictureReservation& operator=(const PictureReservation&) = delete;

private:
    qint64 m_bytes = 0;
};

// Keeps what the pictures loaded on this thread reserve until the hold ends, for a caller that
// goes on working with the decoded picture (a thumbnail is drawn from it). Load one picture
// per hold: a thread that held one picture's memory while waiting for a second could wait for
// ever.
class PictureHold
{
public:
    PictureHold();
    ~PictureHold();
    PictureHold(const PictureHold&) = delete;
    PictureHold& operator=(const PictureHold&) = delete;

    void add(qint64 bytes) { m_bytes += bytes; }
    static PictureHold* current();

private:
    PictureHold* m_outer;
    qint64 m_bytes = 0;
};

} // namespace gf
