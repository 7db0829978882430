#include "player/threadpriority.h"

#include <cerrno>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace gf
{

void lowerThisThreadsPriority()
{
    // On Linux a nice value belongs to a thread, named by its thread id.
    const auto thread = static_cast<id_t>(syscall(SYS_gettid));
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, thread);
    if (nice == -1 && errno != 0)
        return;
    setpriority(PRIO_PROCESS, thread, nice + 10 > 19 ? 19 : nice + 10);
}

} // namespace gf
