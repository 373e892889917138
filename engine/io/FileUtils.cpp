#include "engine/io/FileUtils.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "engine/base/Log.h"
#include "engine/io/PlistReader.h"

#ifndef STROVELLE_RESOURCES_DIR
#define STROVELLE_RESOURCES_DIR "resources"
#endif

namespace engine {

namespace {

std::unique_ptr<FileUtils> instance;
std::mutex instanceMutex;

bool isAbsolute(const std::string& path) { return !path.empty() && path[0] == '/'; }

std::string withTrailingSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

bool statIs(const std::string& path, mode_t kind) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && (st.st_mode & S_IFMT) == kind;
}

bool exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

std::string defaultWritablePath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && isAbsolute(xdg)) return withTrailingSlash(xdg) + "strovelle/";
    const char* home = std::getenv("HOME");
    if (home && isAbsolute(home)) return withTrailingSlash(home) + ".local/share/strovelle/";
    // No home at all (a bare service account): keep data per user in /tmp.
    return "/tmp/strovelle-" + std::to_string(::getuid()) + "/";
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex);
    if (!instance) instance.reset(new FileUtils());
    return instance.get();
}

void FileUtils::destroyInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex);
    instance.reset();
}

FileUtils::FileUtils() : resourceRoot_(withTrailingSlash(STROVELLE_RESOURCES_DIR)) {}

void FileUtils::setDefaultResourceRootPath(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    resourceRoot_ = withTrailingSlash(path);
    fullPathCache_.clear();
    ++generation_;
}

std::string FileUtils::getDefaultResourceRootPath() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return resourceRoot_;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard<std::mutex> lock(mutex_);
    searchPaths_.clear();
    for (const std::string& p : paths) searchPaths_.push_back(withTrailingSlash(p));
    fullPathCache_.clear();
    ++generation_;
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::string entry = withTrailingSlash(path);
    if (front) {
        searchPaths_.insert(searchPaths_.begin(), entry);
    } else {
        searchPaths_.push_back(entry);
    }
    fullPathCache_.clear();
    ++generation_;
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return searchPaths_;
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) return "";
    if (isAbsolute(filename)) return exists(filename) ? filename : "";

    std::string root;
    std::vector<std::string> paths;
    uint64_t generation = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto hit = fullPathCache_.find(filename);
        if (hit != fullPathCache_.end()) return hit->second;
        root = resourceRoot_;
        paths = searchPaths_;
        generation = generation_;
    }

    // The file system is probed without the lock so a slow disk does not
    // stall the other thread.
    std::string found;
    for (const std::string& searchPath : paths) {
        std::string candidate = isAbsolute(searchPath) ? searchPath : root + searchPath;
        candidate += filename;
        if (exists(candidate)) {
            found = candidate;
            break;
        }
    }
    if (found.empty() && exists(root + filename)) found = root + filename;
    // Misses are not cached: the file may be written later (captures, data).
    if (!found.empty()) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (generation == generation_) fullPathCache_[filename] = found;
    }
    return found;
}

bool FileUtils::isFileExist(const std::string& filename) const {
    const std::string path = fullPathForFilename(filename);
    return !path.empty() && statIs(path, S_IFREG);
}

bool FileUtils::isDirectoryExist(const std::string& dirPath) const {
    if (dirPath.empty()) return false;
    if (isAbsolute(dirPath)) return statIs(dirPath, S_IFDIR);
    std::string root;
    std::vector<std::string> paths;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        root = resourceRoot_;
        paths = searchPaths_;
    }
    for (const std::string& searchPath : paths) {
        std::string candidate = isAbsolute(searchPath) ? searchPath : root + searchPath;
        candidate += dirPath;
        if (statIs(candidate, S_IFDIR)) return true;
    }
    return statIs(root + dirPath, S_IFDIR);
}

bool FileUtils::createDirectory(const std::string& path) const {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (statIs(path, S_IFDIR)) return true;
    log("FileUtils: cannot create directory %s: %s", path.c_str(),
        error ? error.message().c_str() : "a file is in the way");
    return false;
}

bool FileUtils::removeFile(const std::string& path) const {
    if (::unlink(path.c_str()) == 0) return true;
    log("FileUtils: cannot remove %s: %s", path.c_str(), std::strerror(errno));
    return false;
}

std::string FileUtils::directoryOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool FileUtils::readFile(const std::string& filename, std::string& out) const {
    out.clear();
    const std::string path = fullPathForFilename(filename);
    if (path.empty()) {
        log("FileUtils: file not found: %s", filename.c_str());
        return false;
    }
    if (!statIs(path, S_IFREG)) {
        log("FileUtils: not a regular file: %s", path.c_str());
        return false;
    }
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        log("FileUtils: cannot open %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    char buffer[64 * 1024];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) out.append(buffer, n);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        log("FileUtils: read error in %s", path.c_str());
        out.clear();
        return false;
    }
    return true;
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& filename) const {
    std::string bytes;
    if (!readFile(filename, bytes)) return {};
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    std::string text;
    readFile(filename, text);
    return text;
}

bool FileUtils::writeFile(const char* data, size_t size, const std::string& fullPath) const {
    if (fullPath.empty()) {
        log("FileUtils: write to an empty path");
        return false;
    }
    static std::atomic<unsigned> writeCounter{0};
    const std::string temp =
        fullPath + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(writeCounter.fetch_add(1));
    FILE* file = std::fopen(temp.c_str(), "wb");
    if (!file) {
        log("FileUtils: cannot write %s: %s", fullPath.c_str(), std::strerror(errno));
        return false;
    }
    bool ok = size == 0 || std::fwrite(data, 1, size, file) == size;
    ok = std::fflush(file) == 0 && ok;
    ok = ::fsync(::fileno(file)) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    if (ok && std::rename(temp.c_str(), fullPath.c_str()) == 0) return true;
    log("FileUtils: cannot write %s: %s", fullPath.c_str(), std::strerror(errno));
    ::unlink(temp.c_str());
    return false;
}

bool FileUtils::writeStringToFile(const std::string& data, const std::string& fullPath) const {
    return writeFile(data.data(), data.size(), fullPath);
}

bool FileUtils::writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath) const {
    return writeFile(reinterpret_cast<const char*>(data.data()), data.size(), fullPath);
}

std::string FileUtils::getWritablePath() const {
    std::string path;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        path = writablePath_.empty() ? defaultWritablePath() : writablePath_;
    }
    // Checked every time: the folder may have been removed while we ran.
    if (!statIs(path, S_IFDIR)) createDirectory(path);
    return path;
}

void FileUtils::setWritablePath(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    writablePath_ = withTrailingSlash(path);
}

ValueMap FileUtils::getValueMapFromFile(const std::string& filename) const {
    std::string bytes;
    if (!readFile(filename, bytes)) return {};
    return PlistReader::readMap(bytes.data(), bytes.size(), filename);
}

ValueVector FileUtils::getValueVectorFromFile(const std::string& filename) const {
    std::string bytes;
    if (!readFile(filename, bytes)) return {};
    return PlistReader::readVector(bytes.data(), bytes.size(), filename);
}

ValueMap FileUtils::getValueMapFromData(const char* data, size_t size) const {
    return PlistReader::readMap(data, size, "<memory>");
}

ValueVector FileUtils::getValueVectorFromData(const char* data, size_t size) const {
    return PlistReader::readVector(data, size, "<memory>");
}

}  // namespace engine
