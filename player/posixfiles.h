#pragma once

#include "engine/files.h"

#include <cstdint>
#include <string>

namespace gf
{

// A file opened for reading with the system's own calls. Errors are gf::EngineError texts
// such as "Cannot open file <path>: <cause>".
class PosixFile : public ReadableFile
{
public:
    explicit PosixFile(const std::string& path);
    ~PosixFile() override;
    PosixFile(const PosixFile&) = delete;
    PosixFile& operator=(const PosixFile&) = delete;

    std::int64_t size() override;
    std::size_t readAt(std::int64_t offset, void* buffer, std::size_t n) override;
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
    int m_fd = -1;
};

// The path of the running program (what the desktop started: the screen saver's own file).
std::string ownProgramPath(const char* argv0);
// The whole file as text; throws "Cannot open file <path>: <cause>".
std::string readTextFile(const std::string& path);
// Copies `size` bytes at `offset` of `from` into a new file `path`; throws "Cannot create
// file <path>: <cause>" or "Cannot write file <path>: <cause>".
void copyStretchTo(ReadableFile& from, std::int64_t offset, std::int64_t size,
                   const std::string& path);
// Makes the folder and those above it; false when it cannot be made.
bool makeFolders(const std::string& path);
bool isFile(const std::string& path);
// Whether the file at `path` exists and was written no earlier than the one at `than`.
bool isNotOlder(const std::string& path, const std::string& than);
// The variable's value, empty when it is not set.
std::string environmentText(const char* name);

// The private per-user folder the tool keeps its working project file in: under the desktop's
// runtime folder, else the temporary folder, else the cache folder; the first of those that is
// there, else the first the tool would make. Nothing is made here.
std::string workingFolder();
// The working project file the tool's preview player shows.
std::string workingProjectFile();

} // namespace gf
