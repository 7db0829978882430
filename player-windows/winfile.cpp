// <windows.h> comes before the other Windows headers, which need its types.
#include <windows.h>

#include "winfile.h"

#include "engine/error.h"
#include "wintext.h"

#include <algorithm>

namespace gf
{

// The path is converted to UTF-8 once here, so that every error message below can name the file.
WinFile::WinFile(const std::wstring& path) : m_name(narrow(path))
{
    // Sharing read, write and delete lets other programs replace or remove the file while this
    // handle stays open. OPEN_EXISTING makes a missing file fail instead of being created.
    m_handle = CreateFileW(path.c_str(), GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (m_handle == INVALID_HANDLE_VALUE)
        throw EngineError("Cannot open file " + m_name + ": " + systemErrorText(GetLastError()));
    LARGE_INTEGER size;
    // The size is read only once. readAt clips every read to it, so the file growing after it is
    // opened goes unseen.
    if (!GetFileSizeEx(m_handle, &size)) {
        // The error code is taken before CloseHandle, which may overwrite the last error.
        const DWORD code = GetLastError();
        CloseHandle(m_handle);
        throw EngineError("Cannot open file " + m_name + ": " + systemErrorText(code));
    }
    m_size = size.QuadPart;
}

WinFile::~WinFile()
{
    CloseHandle(m_handle);
}

std::size_t WinFile::readAt(std::int64_t offset, void* buffer, std::size_t n)
{
    // An offset before the start or at or past the end yields 0 bytes instead of an error.
    if (offset < 0 || offset >= m_size)
        return 0;
    std::size_t done = 0;
    auto* out = static_cast<unsigned char*>(buffer);
    while (done < n && offset + std::int64_t(done) < m_size) {
        OVERLAPPED at{};
        const std::int64_t where = offset + std::int64_t(done);
        // The 64-bit position is split into its low and high 32 bits: 0x100000010 gives Offset
        // 0x10 and OffsetHigh 1.
        at.Offset = DWORD(where & 0xffffffff);
        at.OffsetHigh = DWORD(std::uint64_t(where) >> 32);
        // Each call reads at most 1 GiB, so the count fits a DWORD. Larger requests loop.
        const DWORD chunk = DWORD(std::min<std::size_t>(n - done, 1u << 30));
        DWORD got = 0;
        if (!ReadFile(m_handle, out + done, chunk, &got, &at)) {
            const DWORD code = GetLastError();
            // Reading past the end ends the loop with what was read so far.
            if (code == ERROR_HANDLE_EOF)
                break;
            throw EngineError("Cannot read file " + m_name + ": " + systemErrorText(code));
        }
        // A zero count also stops the loop, which could otherwise repeat forever at the same
        // position.
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

std::wstring ownProgramPath()
{
    // GetModuleFileNameW returns the full buffer size when it truncates the path, so the buffer
    // doubles until the result is shorter than the buffer.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

void writeWholeFile(const std::wstring& path, const std::string& bytes)
{
    // CREATE_ALWAYS empties an existing file. No other program may open the file while it is
    // written.
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        throw EngineError("Cannot create file " + narrow(path) + ": " +
                          systemErrorText(GetLastError()));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const DWORD chunk = DWORD(std::min<std::size_t>(bytes.size() - done, 1u << 30));
        DWORD wrote = 0;
        // A write that moves no bytes counts as failure, so the loop cannot spin.
        if (!WriteFile(h, bytes.data() + done, chunk, &wrote, nullptr) || wrote == 0) {
            const DWORD code = GetLastError();
            CloseHandle(h);
            // The partly written file is deleted before the throw, so no cut-off file is left
            // behind.
            DeleteFileW(path.c_str());
            throw EngineError("Cannot write file " + narrow(path) + ": " + systemErrorText(code));
        }
        done += wrote;
    }
    CloseHandle(h);
}

} // namespace gf
