#include "engine/base/ThreadPriority.h"

#include <sys/resource.h>
#include <unistd.h>

namespace engine {

void lowerThisThreadPriority(int nice) {
    // On Linux a nice value is the thread's own, not the process's.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), nice);
}

}  // namespace engine
