#pragma once
// A copy of the store file (and, asked for, one of its side files: "-wal"
// or "-journal") in a folder of its own, so SQLite can read it, side file
// and all, without touching the store's own files. The folder is made
// beside the store first (a phone app may have no temporary folder at all),
// then in the temporary folder. Removed with the object.
#include <filesystem>
#include <string>

namespace engine {

class StoreCopy {
public:
    StoreCopy(const std::string& storePath, const char* sideSuffix);
    ~StoreCopy();
    StoreCopy(const StoreCopy&) = delete;
    StoreCopy& operator=(const StoreCopy&) = delete;

    // Empty when the copy could not be made.
    const std::string& file() const { return file_; }

    // Removes the copy folders a killed run left beside the store.
    static void removeLeftovers(const std::string& storePath);

private:
    bool makeFolderIn(const std::filesystem::path& parent, const std::string& storeName);

    std::filesystem::path folder_;
    std::string file_;
};

}  // namespace engine
