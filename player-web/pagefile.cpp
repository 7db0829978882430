#include "pagefile.h"

#include "engine/error.h"

#include <algorithm>
#include <emscripten.h>

// Copies n bytes of the show from `offset` into the runtime's memory at `buffer`; the page's
// script (readPageData) knows where they lie. Returns how many it copied, or -1 when the page
// cannot give them.
EM_JS(int, gf_read_page_data, (double offset, void* buffer, int n), {
    try {
        return Module['readPageData'](offset, HEAPU8, buffer, n);
    } catch (e) {
        return -1;
    }
});

namespace gf
{

std::size_t PageFile::readAt(std::int64_t offset, void* buffer, std::size_t n)
{
    if (offset < 0 || offset >= m_size || n == 0)
        return 0;
    const std::size_t count = std::size_t(std::min<std::int64_t>(std::int64_t(n), m_size - offset));
    const int read = gf_read_page_data(double(offset), buffer, int(count));
    if (read != int(count))
        throw EngineError("The page's show data cannot be read: the page is damaged");
    return count;
}

} // namespace gf
