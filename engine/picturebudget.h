#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace gf
{

// Pictures that would take more memory than this to load, the decoded pixels and what the
// decoder holds beside them together, are refused (a JPEG of about 268 megapixels, a GIF of
// about 214, a bitmap of about 268), so a damaged header cannot ask for gigabytes. All
// decodings at once, on every thread, stay within the same amount (PictureBudget): a picture
// waits while others hold it.
constexpr std::int64_t kMaxPictureBytes = std::int64_t(1024) * 1024 * 1024;

// The memory that decoding pictures may take at once, across every thread: a decoder asks for
// what a picture will cost (its decoded pixels and the copies made while loading it) before it
// allocates, and waits while other decodings hold too much. A request larger than the whole
// budget waits until nothing else is held, so one picture up to the per-picture limit always
// goes through.
class PictureBudget
{
public:
    explicit PictureBudget(std::int64_t total);

    // The budget every picture loader uses.
    static PictureBudget& shared();

    std::int64_t total() const;
    // Changes the total (tests and tools with little memory); waiting requests look again.
    void setTotal(std::int64_t total);
    std::int64_t inUse() const;
    // The most that was held at once since the last resetPeak().
    std::int64_t peak() const;
    void resetPeak();

    void acquire(std::int64_t bytes);
    void release(std::int64_t bytes);

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_freed;
    std::int64_t m_total;
    std::int64_t m_inUse = 0;
    std::int64_t m_peak = 0;
};

// Holds part of the shared budget for a picture being loaded. When a PictureHold is open on the
// thread, the amount is added to it instead and given back when the hold ends.
class PictureReservation
{
public:
    explicit PictureReservation(std::int64_t bytes);
    ~PictureReservation();
    PictureReservation(const PictureReservation&) = delete;
    PictureReservation& operator=(const PictureReservation&) = delete;

private:
    std::int64_t m_bytes = 0;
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

    void add(std::int64_t bytes) { m_bytes += bytes; }
    static PictureHold* current();

private:
    PictureHold* m_outer;
    std::int64_t m_bytes = 0;
};

} // namespace gf
