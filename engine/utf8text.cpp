/*
 * Decodes UTF-8 by hand into code points, one lead byte at a time, turning each bad sequence into
 * U+FFFD and resuming at the next byte.
 */
#include "engine/utf8text.h"

namespace gf
{

std::vector<char32_t> codePointsOf(const std::string& text)
{
    std::vector<char32_t> out;
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        int extra = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            cp = c;
        } else if (c >= 0xc2 && c <= 0xdf) {
            extra = 1;
            cp = c & 0x1f;
        } else if (c >= 0xe0 && c <= 0xef) {
            extra = 2;
            cp = c & 0x0f;
        } else if (c >= 0xf0 && c <= 0xf4) {
            extra = 3;
            cp = c & 0x07;
        } else {
            out.push_back(0xfffd);
            ++i;
            continue;
        }
        bool good = i + std::size_t(extra) < n;
        for (int k = 1; good && k <= extra; ++k) {
            const unsigned char d = s[i + k];
            if ((d & 0xc0) != 0x80)
                good = false;
            else
                cp = (cp << 6) | (d & 0x3f);
        }
        const char32_t least[] = {0, 0x80, 0x800, 0x10000};
        // This rejects overlong forms, values past U+10FFFF and surrogates. E0 80 80 decodes to 0,
        // which is below 0x800, so it gives U+FFFD, and the two 80 bytes then give one each.
        if (!good || cp < least[extra] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) {
            out.push_back(0xfffd);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += std::size_t(extra) + 1;
    }
    return out;
}

} // namespace gf
