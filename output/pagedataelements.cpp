#include "output/pagedataelements.h"

#include "output/base64encoder.h"

#include <QByteArray>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <thread>

namespace gf
{

namespace
{

// The text of a write: whole elements of about this many bytes go out in one write.
constexpr std::int64_t kWriteBytes = 4 << 20;

const QByteArray kElementEnd = QByteArrayLiteral("</script>\n");

QByteArray elementStart(std::int64_t k)
{
    return QByteArrayLiteral("<script type=\"application/octet-stream\" id=\"gf-data-") +
           QByteArray::number(k) + QByteArrayLiteral("\">");
}

std::int64_t partLength(std::int64_t size, std::int64_t partBytes, std::int64_t k)
{
    return std::min(partBytes, size - k * partBytes);
}

// A run of elements that follow each other in the page, written at once.
struct Write {
    std::size_t first; // index into the order
    std::size_t count;
    std::int64_t offset;
    std::int64_t length;
};

// What the threads share: the next write to take, how many parts are done, the first failure,
// and whether to end early.
struct Shared {
    std::atomic<std::size_t> next{0};
    std::atomic<bool> halt{false};
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t doneParts = 0;
    std::exception_ptr failure;
};

// The writing threads, told to halt and joined on every way out.
class Workers
{
public:
    explicit Workers(Shared& shared) : m_shared(shared) {}
    ~Workers()
    {
        m_shared.halt = true;
        for (std::thread& t : m_threads)
            t.join();
    }
    template <typename Work> void start(Work work) { m_threads.emplace_back(work); }

private:
    Shared& m_shared;
    std::vector<std::thread> m_threads;
};

} // namespace

std::int64_t dataElementLength(std::int64_t size, std::int64_t partBytes, std::int64_t k)
{
    return elementStart(k).size() +
           std::int64_t(base64Length(std::size_t(partLength(size, partBytes, k)))) +
           kElementEnd.size();
}

std::int64_t writeDataElements(const OutputFile& out, std::int64_t offset, const ShowLayout& data,
                               std::int64_t partBytes, const std::vector<std::int64_t>& order,
                               const std::function<void(int done, int all)>& part,
                               const std::function<bool()>& stop)
{
    const std::int64_t size = data.size();
    const ShowLayoutReader reader(data);

    // Every element's place, gathered into writes of about kWriteBytes.
    std::vector<Write> writes;
    std::int64_t at = offset;
    std::int64_t longest = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const std::int64_t length = dataElementLength(size, partBytes, order[i]);
        if (writes.empty() || writes.back().length + length > kWriteBytes)
            writes.push_back({i, 0, at, 0});
        ++writes.back().count;
        writes.back().length += length;
        longest = std::max(longest, writes.back().length);
        at += length;
    }
    const int all = int(order.size());

    Shared shared;
    const auto work = [&] {
        try {
            std::vector<char> bytes(
                std::size_t(std::min(partBytes, std::max<std::int64_t>(size, 1))));
            std::vector<char> text(static_cast<std::size_t>(longest));
            for (;;) {
                const std::size_t w = shared.next++;
                if (shared.halt || w >= writes.size())
                    return;
                char* end = text.data();
                for (std::size_t i = writes[w].first; i < writes[w].first + writes[w].count; ++i) {
                    const std::int64_t k = order[i];
                    const std::int64_t length = partLength(size, partBytes, k);
                    const QByteArray start = elementStart(k);
                    end = std::copy(start.begin(), start.end(), end);
                    reader.read(k * partBytes, length, bytes.data());
                    end = encodeBase64(reinterpret_cast<const unsigned char*>(bytes.data()),
                                       std::size_t(length), end);
                    end = std::copy(kElementEnd.begin(), kElementEnd.end(), end);
                }
                out.writeAt(text.data(), end - text.data(), writes[w].offset);
                const std::lock_guard<std::mutex> lock(shared.mutex);
                shared.doneParts += writes[w].count;
                shared.changed.notify_one();
            }
        } catch (...) {
            const std::lock_guard<std::mutex> lock(shared.mutex);
            if (!shared.failure)
                shared.failure = std::current_exception();
            shared.halt = true;
            shared.changed.notify_one();
        }
    };

    bool stopped = false;
    {
        Workers workers(shared);
        const std::size_t threads = std::min<std::size_t>(
            std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8), writes.size());
        for (std::size_t t = 0; t < threads; ++t)
            workers.start(work);
        std::unique_lock<std::mutex> lock(shared.mutex);
        std::size_t told = 0;
        for (;;) {
            const std::size_t done = shared.doneParts;
            const bool failed = bool(shared.failure);
            lock.unlock();
            if (part && (done != told || done == 0))
                part(int(done), all);
            told = done;
            if (stop && stop()) {
                stopped = true;
                break;
            }
            lock.lock();
            if (failed || shared.doneParts == order.size())
                break;
            shared.changed.wait(lock,
                                [&] { return shared.doneParts != told || bool(shared.failure); });
        }
        // Leaving the block halts the threads and waits for them.
    }
    if (shared.failure)
        std::rethrow_exception(shared.failure);
    if (stopped)
        return -1;
    reader.checkUnchanged();
    return at;
}

} // namespace gf
