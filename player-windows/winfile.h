#pragma once

#include "engine/files.h"

#include <string>

namespace gf
{

// A file opened for reading with Windows' own calls (shared, so a running screen saver never
// stops Windows from replacing it). Throws gf::EngineError naming the path when it cannot be
// opened or read.
class WinFile : public ReadableFile
{
public:
    explicit WinFile(const std::wstring& path);
    ~WinFile() override;
    WinFile(const WinFile&) = delete;
    WinFile& operator=(const WinFile&) = delete;

    std::int64_t size() override { return m_size; }
    std::size_t readAt(std::int64_t offset, void* buffer, std::size_t n) override;

private:
    void* m_handle;
    std::int64_t m_size = 0;
    std::string m_name;
};

// The full path of the running program.
std::wstring ownProgramPath();

// Writes bytes to a new file at `path`, replacing one that is there. Throws gf::EngineError.
void writeWholeFile(const std::wstring& path, const std::string& bytes);

} // namespace gf
