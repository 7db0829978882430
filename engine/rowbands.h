#pragma once

#include <exception>
#include <thread>

namespace gf
{

// Work on rows [0, H) done in two bands at once when there are at least `fromPixels` pixels
// (W x H): the upper half on a thread of its own while the calling thread does the lower
// half; below that, all rows on the calling thread. `work(firstRow, endRow)` must touch only
// what belongs to those rows. An exception from either half reaches the caller, after both
// halves have ended.
template <typename Work> void inTwoBands(int W, int H, long long fromPixels, Work&& work)
{
    if ((long long)W * H < fromPixels || H < 2) {
        work(0, H);
        return;
    }
    std::exception_ptr failure;
    std::thread helper([&] {
        try {
            work(0, H / 2);
        } catch (...) {
            failure = std::current_exception();
        }
    });
    try {
        work(H / 2, H);
    } catch (...) {
        helper.join();
        throw;
    }
    helper.join();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace gf
