/*
 * Copies a database file, and a side file if asked, into a fresh folder. The constructor tries
 * each parent in turn and sets file_ only when every requested copy succeeded. The destructor
 * deletes the folder that folder_ names, while removeLeftovers finds abandoned ones by the prefix
 * makeFolderIn gave them.
 */
#include "engine/io/StoreCopy.h"

#include <stdlib.h>

#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {
// Creation and cleanup share this: "a.sqlite" gives ".a.sqlite-copy-".
std::string folderPrefix(const std::string& storeName) { return "." + storeName + "-copy-"; }
}  // namespace

StoreCopy::StoreCopy(const std::string& storePath, const char* sideSuffix) {
    const fs::path store(storePath);
    const std::string name = store.filename().string();
    std::error_code ec;
    const fs::path temp = fs::temp_directory_path(ec);
    const fs::path parents[] = {store.parent_path().empty() ? fs::path(".") : store.parent_path(),
                                ec ? fs::path() : temp};
    // A full data folder still lets the copy go to the temporary folder.
    for (const fs::path& parent : parents) {
        if (parent.empty() || !makeFolderIn(parent, name)) continue;
        const std::string copy = (folder_ / "copy.sqlite").string();
        const auto options = fs::copy_options::overwrite_existing;
        // SQLite finds a side file by name, so "-wal" must land as "copy.sqlite-wal".
        if (fs::copy_file(storePath, copy, options, ec) &&
            (!sideSuffix || fs::copy_file(storePath + sideSuffix, copy + sideSuffix, options, ec))) {
            file_ = copy;
            return;
        }
        // A partial copy goes before the next parent is tried, as folder_ remembers one folder
        // only.
        fs::remove_all(folder_, ec);
        folder_.clear();
    }
}

StoreCopy::~StoreCopy() {
    std::error_code ignored;
    if (!folder_.empty()) fs::remove_all(folder_, ignored);
}

bool StoreCopy::makeFolderIn(const fs::path& parent, const std::string& storeName) {
    std::string pattern = (parent / (folderPrefix(storeName) + "XXXXXX")).string();
    // mkdtemp overwrites the six X's in place, so pattern then holds the real name.
    if (!::mkdtemp(pattern.data())) return false;
    folder_ = pattern;
    return true;
}

void StoreCopy::removeLeftovers(const std::string& storePath) {
    const fs::path store(storePath);
    const std::string prefix = folderPrefix(store.filename().string());
    std::error_code ec;
    const fs::path parent = store.parent_path().empty() ? fs::path(".") : store.parent_path();
    for (fs::directory_iterator it(parent, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code ignored;
        // Matches the prefix at position 0 only; symlinks are skipped, whatever their name.
        if (name.rfind(prefix, 0) == 0 && it->is_directory(ignored) && !it->is_symlink(ignored))
            fs::remove_all(it->path(), ignored);
    }
}

}  // namespace engine
