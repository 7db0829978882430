// <windows.h> comes before the other Windows headers, which need its types.
#include <windows.h>

#include "wintext.h"

namespace gf
{

std::wstring widen(const std::string& utf8)
{
    // Empty input returns at once, because both conversion calls treat a length of 0 as a failure.
    if (utf8.empty())
        return std::wstring();
    // The first call, given no buffer, returns the length in UTF-16 units. The second call
    // converts into a string of exactly that length.
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring wide(std::size_t(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), wide.data(), n);
    return wide;
}

std::string narrow(const std::wstring& wide)
{
    if (wide.empty())
        return std::string();
    // The same two-step sizing as widen, this time in UTF-8 bytes.
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0,
                                      nullptr, nullptr);
    std::string utf8(std::size_t(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), utf8.data(), n, nullptr,
                        nullptr);
    return utf8;
}

std::string systemErrorText(unsigned long code)
{
    wchar_t* buffer = nullptr;
    // FORMAT_MESSAGE_ALLOCATE_BUFFER makes Windows allocate the text, so the address of the
    // pointer is passed. The text is freed below with LocalFree.
    const DWORD n = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text = n && buffer ? std::wstring(buffer, n) : std::wstring();
    if (buffer)
        LocalFree(buffer);
    // System messages end in CR LF and sometimes a space, which would break a one-line error.
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' '))
        text.pop_back();
    // A code with no system text gives "error N".
    if (text.empty())
        return "error " + std::to_string(code);
    return narrow(text);
}

std::string windowsLineEnds(const std::string& text)
{
    std::string out;
    // About one extra byte in 16 is reserved for the CRs that get added.
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            out += "\r\n";
            // A CR that is followed by LF is written once as CR LF, so CR LF stays a single line
            // end.
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace gf
