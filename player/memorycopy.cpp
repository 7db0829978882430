/*
 * Copies a byte range of a readable file into an anonymous memfd and gives it a /proc/self/fd
 * path. The destructor closes the descriptor, and that frees the memory.
 */
#include "player/memorycopy.h"

#include "engine/error.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace gf
{

MemoryCopy::MemoryCopy(const std::string& name, ReadableFile& from, std::int64_t offset,
                       std::int64_t size)
{
    const std::string what = "Cannot keep " + name + " in memory: ";
    m_fd = ::memfd_create(name.c_str(), MFD_CLOEXEC);
    if (m_fd < 0)
        throw EngineError(what + std::strerror(errno));
    m_path = "/proc/self/fd/" + std::to_string(m_fd);
    try {
        // Checks at once that the path opens, since users reach the copy only through it.
        if (::access(m_path.c_str(), R_OK) != 0)
            throw EngineError(what + m_path + " cannot be opened: " + std::strerror(errno));
        // Copies in 1 MiB pieces, so a 3 MiB range takes three reads.
        std::vector<char> buffer(std::size_t(1) << 20);
        std::int64_t done = 0;
        while (done < size) {
            const std::size_t want =
                std::size_t(std::min<std::int64_t>(size - done, std::int64_t(buffer.size())));
            const std::size_t got = from.readAt(offset + done, buffer.data(), want);
            // A zero read before `size` bytes arrive means the range runs past the end of the
            // file.
            if (got == 0)
                throw EngineError(what + "the file ends before byte " +
                                  std::to_string(offset + size));
            for (std::size_t written = 0; written < got;) {
                const ssize_t n = ::write(m_fd, buffer.data() + written, got - written);
                if (n < 0 && errno == EINTR)
                    continue;
                // A write that returns 0 sets no errno, so it is reported as ENOSPC.
                if (n <= 0)
                    throw EngineError(what + std::strerror(n < 0 ? errno : ENOSPC));
                written += std::size_t(n);
            }
            done += std::int64_t(got);
        }
    } catch (...) {
        ::close(m_fd);
        // The destructor never runs for a constructor that throws, so the descriptor is closed
        // here first.
        throw;
    }
}

MemoryCopy::~MemoryCopy()
{
    ::close(m_fd);
}

} // namespace gf
