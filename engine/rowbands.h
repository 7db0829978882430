#pragma once

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>
#include <utility>

namespace gf
{

// Work on rows [0, H) in tiles of `tileRows` rows, which the calling thread and a helper take
// in turn from the top, each the next tile not yet taken, when there are at least `fromPixels`
// pixels (W x H); below that, all rows in one call on the calling thread. Where some rows cost
// more than others (a turned picture covers more of some rows), both threads still end at
// about the same time. An exception from either reaches the caller once both have stopped.
// Built without threads (GF_ENGINE_WITHOUT_THREADS, as for a web page, which has none), all rows
// are worked on the calling thread.
template <typename Work>
void inSharedTiles(int W, int H, long long fromPixels, int tileRows, Work&& work)
{
#ifdef GF_ENGINE_WITHOUT_THREADS
    (void)fromPixels;
    (void)tileRows;
    work(0, H);
    return;
#endif
    if ((long long)W * H < fromPixels || H <= tileRows) {
        work(0, H);
        return;
    }
    std::atomic<int> next{0};
    auto takeTiles = [&] {
        for (;;) {
            const int first = next.fetch_add(tileRows);
            if (first >= H)
                return;
            work(first, std::min(H, first + tileRows));
        }
    };
    std::exception_ptr failure;
    std::thread helper([&] {
        try {
            takeTiles();
        } catch (...) {
            next.store(H); // the other thread takes no new tile
            failure = std::current_exception();
        }
    });
    try {
        takeTiles();
    } catch (...) {
        next.store(H);
        helper.join();
        throw;
    }
    helper.join();
    if (failure)
        std::rethrow_exception(failure);
}

// Work on rows [0, H) done in two bands at once when there are at least `fromPixels` pixels
// (W x H): the upper and the lower half, one on a thread of its own and one on the calling
// thread; below that, all rows on the calling thread. `work(firstRow, endRow)` must touch only
// what belongs to those rows. An exception from either half reaches the caller, after both
// halves have ended.
template <typename Work> void inTwoBands(int W, int H, long long fromPixels, Work&& work)
{
    inSharedTiles(W, H, fromPixels, (H + 1) / 2, std::forward<Work>(work));
}

} // namespace gf
