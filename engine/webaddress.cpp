#include "engine/webaddress.h"

#include "engine/profileini.h"

namespace gf
{

namespace
{

bool startsWithNoCase(const std::string& text, const char* prefix)
{
    std::size_t i = 0;
    for (; prefix[i]; ++i) {
        if (i >= text.size())
            return false;
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}

} // namespace

std::string webAddressText(const std::string& text)
{
    return std::string(profile::trimmed(text));
}

bool isWebAddress(const std::string& text)
{
    const std::string t = webAddressText(text);
    std::size_t rest;
    if (startsWithNoCase(t, "http://"))
        rest = 7;
    else if (startsWithNoCase(t, "https://"))
        rest = 8;
    else
        return false;
    // Nothing that ends the address early or hides another one.
    for (const char ch : t) {
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 32 || c == 127 || c == '"' || c == '<' || c == '>' || c == '\\' || c == '`')
            return false;
    }
    // A host: the part up to the path, query or fragment, without the user's part and the
    // port, not empty.
    const std::size_t end = t.find_first_of("/?#", rest);
    std::string authority =
        t.substr(rest, end == std::string::npos ? std::string::npos : end - rest);
    const std::size_t at = authority.rfind('@');
    if (at != std::string::npos)
        authority = authority.substr(at + 1);
    const std::size_t colon = authority.rfind(':');
    if (colon != std::string::npos && authority.find(']') == std::string::npos)
        authority = authority.substr(0, colon);
    return !authority.empty();
}

} // namespace gf
