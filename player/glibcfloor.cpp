// The player and the installer must start on glibc 2.35. Two archives they link statically
// call functions that glibc only has from 2.36 on: libstdc++ (std::random_device, which its
// exception classes pull in) calls arc4random, and expat salts its hash tables with
// arc4random_buf. Defined here, in the program itself, the linker takes these instead of
// glibc's, so the program asks nothing newer of the C library. Both draw from the kernel
// through getrandom (glibc 2.25).
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sys/random.h>

extern "C" {

void arc4random_buf(void* buffer, std::size_t size)
{
    auto* out = static_cast<unsigned char*>(buffer);
    while (size > 0) {
        const ssize_t n = getrandom(out, size, 0);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            std::abort(); // no randomness at all: nothing sensible is left to do
        }
        out += n;
        size -= std::size_t(n);
    }
}

std::uint32_t arc4random(void)
{
    std::uint32_t value;
    arc4random_buf(&value, sizeof value);
    return value;
}

std::uint32_t arc4random_uniform(std::uint32_t bound)
{
    if (bound < 2)
        return 0;
    // Rejects the values that would favour the low results.
    const std::uint32_t least = -bound % bound;
    for (;;) {
        const std::uint32_t r = arc4random();
        if (r >= least)
            return r % bound;
    }
}
}
