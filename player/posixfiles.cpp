/*
 * Wraps the POSIX calls the player needs: a read-only file read by offset, copying a stretch of
 * one file into a new one, tests on folders and files, the environment, and the search for the
 * folder where the working project file lives. Failures that stop the work throw EngineError with
 * the path and the system's message; the tests return false instead. workingProjectFile() builds
 * on workingFolder(). workingFolder() tries the runtime, temporary and cache folders in that order
 * and accepts only a real folder owned by the effective user.
 */
#include "player/posixfiles.h"

#include "engine/error.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace gf
{

namespace
{

std::string cause(int error)
{
    return std::strerror(error);
}

std::string withSlash(const std::string& dir)
{
    // An empty path stays empty instead of becoming "/".
    if (dir.empty() || dir.back() == '/')
        return dir;
    return dir + '/';
}

std::string temporaryFolder()
{
    const std::string tmp = environmentText("TMPDIR");
    // TMPDIR when it is set and not empty, /tmp otherwise.
    return tmp.empty() ? std::string("/tmp") : tmp;
}

// Whether dir is a folder of this user's own. A folder somebody else made, or a link put in
// its place, is never used: in a shared temporary folder either could be a trap.
bool isOwnFolder(const std::string& dir)
{
    struct stat st;
    // lstat does not follow a link, so a link to a folder fails S_ISDIR; st_uid must also match
    // the effective user.
    return ::lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
}

} // namespace

PosixFile::PosixFile(const std::string& path) : m_path(path)
{
    // O_CLOEXEC keeps the descriptor from passing to programs started later.
    m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0)
        throw EngineError("Cannot open file " + path + ": " + cause(errno));
}

PosixFile::~PosixFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::int64_t PosixFile::size()
{
    struct stat st;
    if (::fstat(m_fd, &st) != 0)
        throw EngineError("Cannot read file " + m_path + ": " + cause(errno));
    return std::int64_t(st.st_size);
}

std::size_t PosixFile::readAt(std::int64_t offset, void* buffer, std::size_t n)
{
    // A negative offset reads nothing instead of passing an invalid position to pread.
    if (offset < 0)
        return 0;
    std::size_t done = 0;
    auto* out = static_cast<char*>(buffer);
    while (done < n) {
        // pread leaves the file position alone. The loop goes on after short reads, so the result
        // is n except at end of file, where it is the bytes before it.
        const ssize_t got = ::pread(m_fd, out + done, n - done, off_t(offset + std::int64_t(done)));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw EngineError("Cannot read file " + m_path + ": " + cause(errno));
        }
        if (got == 0)
            break;
        done += std::size_t(got);
    }
    return done;
}

std::string ownProgramPath(const char* argv0)
{
    char buffer[PATH_MAX];
    // readlink does not end the text with a zero, so n gives the length. If readlink fails or
    // gives nothing, argv0 is used, or an empty string when that is null.
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n > 0)
        return std::string(buffer, std::size_t(n));
    return argv0 ? argv0 : "";
}

std::string readTextFile(const std::string& path)
{
    PosixFile file(path);
    const std::vector<unsigned char> bytes = readWholeFile(file, INT_MAX);
    return std::string(bytes.begin(), bytes.end());
}

void copyStretchTo(ReadableFile& from, std::int64_t offset, std::int64_t size,
                   const std::string& path)
{
    // Created with mode 0600 so only the user can read the copy; an existing file is truncated.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        throw EngineError("Cannot create file " + path + ": " + cause(errno));
    // The buffer is the smaller of size and 1 MiB: 3 MiB takes three rounds of 1048576 bytes, and
    // size 0 leaves an empty file.
    std::vector<char> buffer(std::size_t(size < (1 << 20) ? size : (1 << 20)));
    std::int64_t done = 0;
    try {
        while (done < size) {
            const std::size_t want =
                std::size_t(std::min<std::int64_t>(size - done, std::int64_t(buffer.size())));
            readExactly(from, offset + done, buffer.data(), want);
            std::size_t written = 0;
            while (written < want) {
                const ssize_t w = ::write(fd, buffer.data() + written, want - written);
                // A write cut short by a signal is retried; a result of 0, or a negative one for
                // any other reason, throws.
                if (w < 0 && errno == EINTR)
                    continue;
                if (w <= 0)
                    throw EngineError("Cannot write file " + path + ": " + cause(errno));
                written += std::size_t(w);
            }
            done += std::int64_t(want);
        }
    } catch (...) {
        ::close(fd);
        ::unlink(path.c_str());
        // Reached after the descriptor is closed and the partial file removed, so no half copy is
        // left behind.
        throw;
    }
    // close can report a delayed write error, so its result is checked; in that case the file
    // stays in place.
    if (::close(fd) != 0)
        throw EngineError("Cannot write file " + path + ": " + cause(errno));
}

bool makeFolders(const std::string& path)
{
    if (path.empty())
        return false;
    std::string sofar;
    std::size_t at = 0;
    while (at != std::string::npos) {
        // Each pass takes the path up to the next slash, so "/a/b" makes "/a" then "/a/b"; the
        // search starts past `at`, which skips a leading slash.
        at = path.find('/', at + 1);
        sofar = path.substr(0, at);
        if (sofar.empty())
            continue;
        // A part that already exists is accepted; any other mkdir failure stops.
        if (::mkdir(sofar.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
    }
    struct stat st;
    // The final stat confirms the whole path is a folder, since EEXIST is also reported for an
    // existing file.
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isFile(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isNotOlder(const std::string& path, const std::string& than)
{
    struct stat a;
    struct stat b;
    if (::stat(path.c_str(), &a) != 0 || !S_ISREG(a.st_mode))
        return false;
    // A missing comparison file counts as older.
    if (::stat(than.c_str(), &b) != 0)
        return true;
    // Seconds first, then nanoseconds; equal times count as not older.
    return a.st_mtim.tv_sec > b.st_mtim.tv_sec ||
           (a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec >= b.st_mtim.tv_nsec);
}

std::string environmentText(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string workingFolder()
{
    // The places the tool tries, in its order: the runtime folder, the temporary folder (a
    // folder named for the user), the cache folder.
    std::string runtime = environmentText("XDG_RUNTIME_DIR");
    if (runtime.empty()) {
        // Where the tool's toolkit puts a runtime folder the desktop did not name.
        passwd entry{};
        passwd* found = nullptr;
        char buffer[4096];
        // getpwuid_r fills the local buffer; found stays null when there is no entry for the user.
        if (::getpwuid_r(::geteuid(), &entry, buffer, sizeof buffer, &found) == 0 && found) {
            const std::string fallback = temporaryFolder() + "/runtime-" + found->pw_name;
            struct stat st;
            // The fallback is taken only when it is a real folder owned by this user, the same
            // test as isOwnFolder().
            if (::lstat(fallback.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
                st.st_uid == ::geteuid())
                runtime = fallback;
        }
    }
    std::string cache = environmentText("XDG_CACHE_HOME");
    if (cache.empty() && !environmentText("HOME").empty())
        cache = environmentText("HOME") + "/.cache";
    // The temporary candidate is never empty, so `first` is always set and the result is never
    // empty.
    const std::string candidates[] = {
        runtime.empty() ? std::string() : withSlash(runtime) + "glimmerfold",
        withSlash(temporaryFolder()) + "glimmerfold-" + std::to_string(::geteuid()),
        cache.empty() ? std::string() : withSlash(cache) + "glimmerfold",
    };
    // The player only reads what the tool wrote, so it makes no folder: the first that is
    // there, else the first the tool would make (which names the file it misses).
    std::string first;
    for (const std::string& dir : candidates) {
        if (dir.empty())
            continue;
        if (first.empty())
            first = withSlash(dir);
        // A candidate that is missing, a link, or someone else's folder is passed over, and the
        // next is tried.
        if (isOwnFolder(dir))
            return withSlash(dir);
    }
    return first;
}

std::string workingProjectFile()
{
    return workingFolder() + "globalscreensaverini.ini";
}

} // namespace gf
