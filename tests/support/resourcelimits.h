#pragma once

#include <csignal>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

namespace gf::test
{

// Lowers the process's address-space limit to what it uses now plus `spare` bytes, for the
// lifetime of the object: an allocation beyond that fails as it would on a full machine.
class AddressSpaceLimit
{
public:
    explicit AddressSpaceLimit(long long spare)
    {
        getrlimit(RLIMIT_AS, &m_previous);
        long long pages = 0;
        if (FILE* f = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(f, "%lld", &pages) != 1)
                pages = 0;
            std::fclose(f);
        }
        rlimit lowered = m_previous;
        lowered.rlim_cur = rlim_t(pages * sysconf(_SC_PAGESIZE) + spare);
        setrlimit(RLIMIT_AS, &lowered);
    }
    ~AddressSpaceLimit() { setrlimit(RLIMIT_AS, &m_previous); }
    AddressSpaceLimit(const AddressSpaceLimit&) = delete;
    AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;

private:
    rlimit m_previous{};
};

// Limits the size of every file the process writes to `bytes` for the lifetime of the object,
// with SIGXFSZ ignored: a write beyond the limit fails with EFBIG, as on a full disk, whoever
// runs the test (root included).
class FileSizeLimit
{
public:
    explicit FileSizeLimit(long long bytes)
    {
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_previous);
        rlimit lowered = m_previous;
        lowered.rlim_cur = rlim_t(bytes);
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int) = nullptr;
};

} // namespace gf::test
