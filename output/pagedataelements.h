#pragma once

#include "output/outputfile.h"
#include "output/showlayout.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace gf
{

// The show's bytes in a web page: part k, the `partBytes` bytes from k * partBytes on (the last
// part shorter), as the base64 text of a data element,
//   <script type="application/octet-stream" id="gf-data-K">...</script>
// and a line break.

// The length of part k's element.
std::int64_t dataElementLength(std::int64_t size, std::int64_t partBytes, std::int64_t k);

// Writes the elements of the parts `order` names, in that order, into `out` from `offset` on,
// and returns the offset after them. Each element's place is known in advance, so the parts are
// read, encoded and written several at a time in large writes, on as many threads as the machine
// has cores. `part` (may be empty) is told how many parts are written (of all of them), `stop`
// (may be empty) is asked as they are; true ends the writing, returning -1. Both are called on
// the calling thread only. Throws gf::Error naming the file and the cause.
std::int64_t writeDataElements(const OutputFile& out, std::int64_t offset, const ShowLayout& data,
                               std::int64_t partBytes, const std::vector<std::int64_t>& order,
                               const std::function<void(int done, int all)>& part,
                               const std::function<bool()>& stop);

} // namespace gf
