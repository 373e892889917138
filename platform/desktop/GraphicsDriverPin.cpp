#include "GraphicsDriverPin.h"

#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <string>
#include <vector>

namespace desktop {

namespace {

bool isGraphicsDriver(const char* name) {
    if (!name || !*name) return false;
    for (const char* part : {"mesa", "gallium", "_dri", "/dri/", "libLLVM"}) {
        if (std::strstr(name, part)) return true;
    }
    return false;
}

}  // namespace

void pinGraphicsDriver() {
    // Names first, dlopen after the walk: the walk holds the loader's list
    // lock, and dlopen takes the loader's own lock, the reverse of the order
    // in which any other thread's dlopen takes them. Opening from inside the
    // walk deadlocked the runner against the JVM loading its libraries.
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* found) {
            if (isGraphicsDriver(info->dlpi_name))
                static_cast<std::vector<std::string>*>(found)->emplace_back(info->dlpi_name);
            return 0;
        },
        &names);
    // NOLOAD only takes another reference (none if it went meanwhile); NODELETE makes it stick.
    for (const std::string& name : names) dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

}  // namespace desktop
