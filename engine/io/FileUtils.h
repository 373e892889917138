#pragma once
// Finds the game's files through a resource root and search paths, reads and
// writes whole files, and reads property lists. Safe to call from the texture
// loader's worker thread.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Value.h"
#include "engine/io/ResourceSource.h"

namespace engine {

class FileUtils {
public:
    static FileUtils* getInstance();
    static void destroyInstance();

    // The folder relative search paths hang off (a trailing slash is added),
    // or a zip archive laid out as an Android package's assets.
    void setDefaultResourceRootPath(const std::string& path);
    // The root's prefix of full paths: the folder, or "<archive>!/assets/".
    std::string getDefaultResourceRootPath() const;
    // Where resources come from (the Android host installs its asset manager here).
    void setResourceSource(std::shared_ptr<const ResourceSource> source);

    // Entries are relative to the resource root, or absolute; tried in order.
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    std::vector<std::string> getSearchPaths() const;

    // An existing absolute path as it is; otherwise the first existing
    // root/searchPath/name, then root/name; "" when nothing matches.
    std::string fullPathForFilename(const std::string& filename) const;
    // Relative names go through the search paths first.
    bool isFileExist(const std::string& filename) const;
    bool isDirectoryExist(const std::string& dirPath) const;
    bool createDirectory(const std::string& path) const;
    bool removeFile(const std::string& path) const;
    // The folder part of a path with its trailing slash; empty for a bare name.
    static std::string directoryOf(const std::string& path);
    // A file name that content gives (a sheet's picture, a font page, a
    // particle texture) stays inside the resources: relative, with no ".."
    // part. Logs and answers false for any other.
    static bool isContentName(const std::string& name);

    // Empty (with one log line) when the file is missing or unreadable.
    std::vector<uint8_t> getDataFromFile(const std::string& filename) const;
    std::string getStringFromFile(const std::string& filename) const;
    // The same, telling an empty file from one that did not read: false (with
    // its one log line) when the file is missing or unreadable, so a reader
    // adds no second line of its own.
    bool readFile(const std::string& filename, std::string& out) const;
    // Writes to a temporary file and renames it over the target, so a crash
    // mid-write leaves the old contents rather than half a file.
    bool writeStringToFile(const std::string& data, const std::string& fullPath) const;
    bool writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath) const;

    // Where the game may write (settings, captures); ends with a slash and
    // exists once this returns (created on demand). Empty when there is no
    // such place: no home, and no private folder in the temporary folder.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& path);

    // Property lists: a dict root or an array root. Anything else is an
    // empty result and one log line naming the file.
    ValueMap getValueMapFromFile(const std::string& filename) const;
    ValueVector getValueVectorFromFile(const std::string& filename) const;
    ValueMap getValueMapFromData(const char* data, size_t size) const;
    ValueVector getValueVectorFromData(const char* data, size_t size) const;

private:
    FileUtils();
    bool writeFile(const char* data, size_t size, const std::string& fullPath) const;
    std::shared_ptr<const ResourceSource> currentSource() const;

    mutable std::mutex mutex_;
    // Held by each lookup while it probes, so a root changed meanwhile stays alive.
    std::shared_ptr<const ResourceSource> source_;
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
    mutable std::unordered_map<std::string, std::string> fullPathCache_;
    // Bumped whenever the root or search paths change, so a lookup that
    // raced with the change does not put a stale answer into the cache.
    uint64_t generation_ = 0;
};

}  // namespace engine
