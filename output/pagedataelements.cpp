#include "output/pagedataelements.h"

#include "output/base64encoder.h"

#include <QByteArray>
#include <algorithm>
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

// What the threads share: the buffers free to fill, the next write to fill, each write's text
// once it is ready, the first failure, and whether to end early.
struct Shared {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::vector<char>> buffers;
    std::vector<std::size_t> free;     // buffers free to fill
    std::size_t next = 0;              // the next write to fill
    std::vector<std::ptrdiff_t> ready; // per write: its buffer once filled, else -1
    std::vector<std::int64_t> filled;  // per write: the length of its text
    std::exception_ptr failure;
    bool halt = false;
};

// The filling threads, told to halt and joined on every way out.
class Workers
{
public:
    explicit Workers(Shared& shared) : m_shared(shared) {}
    ~Workers()
    {
        {
            const std::lock_guard<std::mutex> lock(m_shared.mutex);
            m_shared.halt = true;
        }
        m_shared.changed.notify_all();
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
    for (std::size_t i = 0; i < order.size(); ++i) {
        const std::int64_t length = dataElementLength(size, partBytes, order[i]);
        if (writes.empty() || writes.back().length + length > kWriteBytes)
            writes.push_back({i, 0, at, 0});
        ++writes.back().count;
        writes.back().length += length;
        at += length;
    }

    // The threads read and encode the writes in the page's order into a few buffers; this one
    // writes them, in that order, as they become ready, so the file grows from front to back
    // and the threads never wait for each other's writes.
    const std::size_t threads = std::min<std::size_t>(
        std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8), writes.size());
    Shared shared;
    shared.buffers.resize(threads + 2);
    for (std::size_t b = 0; b < shared.buffers.size(); ++b)
        shared.free.push_back(b);
    shared.ready.assign(writes.size(), -1);
    shared.filled.assign(writes.size(), 0);
    const auto work = [&] {
        std::vector<char> bytes(std::size_t(std::min(partBytes, std::max<std::int64_t>(size, 1))));
        for (;;) {
            std::size_t w = 0;
            std::size_t b = 0;
            {
                std::unique_lock<std::mutex> lock(shared.mutex);
                shared.changed.wait(lock, [&] {
                    return shared.halt || shared.next >= writes.size() || !shared.free.empty();
                });
                if (shared.halt || shared.next >= writes.size())
                    return;
                b = shared.free.back();
                shared.free.pop_back();
                w = shared.next++;
            }
            try {
                std::vector<char>& text = shared.buffers[b];
                text.resize(std::size_t(writes[w].length));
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
                const std::lock_guard<std::mutex> lock(shared.mutex);
                shared.ready[w] = std::ptrdiff_t(b);
                shared.filled[w] = end - text.data();
            } catch (...) {
                const std::lock_guard<std::mutex> lock(shared.mutex);
                if (!shared.failure)
                    shared.failure = std::current_exception();
                shared.halt = true;
            }
            shared.changed.notify_all();
        }
    };

    bool stopped = false;
    {
        Workers workers(shared);
        for (std::size_t t = 0; t < threads; ++t)
            workers.start(work);
        if (part)
            part(0, int(order.size()));
        int done = 0;
        for (std::size_t w = 0; w < writes.size(); ++w) {
            std::size_t b = 0;
            std::int64_t length = 0;
            {
                std::unique_lock<std::mutex> lock(shared.mutex);
                shared.changed.wait(lock, [&] { return shared.ready[w] >= 0 || shared.failure; });
                if (shared.failure)
                    break;
                b = std::size_t(shared.ready[w]);
                length = shared.filled[w];
            }
            if (stop && stop()) {
                stopped = true;
                break;
            }
            out.writeAt(shared.buffers[b].data(), length, writes[w].offset);
            {
                const std::lock_guard<std::mutex> lock(shared.mutex);
                shared.free.push_back(b);
            }
            shared.changed.notify_all();
            done += int(writes[w].count);
            if (part)
                part(done, int(order.size()));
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
