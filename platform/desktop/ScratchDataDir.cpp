/*
 * Makes a uniquely named folder under the system's temporary directory and deletes it with its
 * contents on destruction. If creation fails, the path stays empty and the destructor removes
 * nothing.
 */
#include "ScratchDataDir.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"

namespace desktop {

namespace fs = std::filesystem;

ScratchDataDir::ScratchDataDir() {
    std::error_code ec;
    const fs::path temp = fs::temp_directory_path(ec);
    std::string pattern = ((ec ? fs::path("/tmp") : temp) / "strovelle-scratch-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in pattern itself.
    if (::mkdtemp(pattern.data())) {
        path_ = pattern;
    } else {
        engine::logError("runner: no scratch data folder can be made in %s", pattern.c_str());
    }
}

ScratchDataDir::~ScratchDataDir() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
}

}  // namespace desktop
