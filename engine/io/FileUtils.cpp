/*
 * Turns resource names into full paths, reads them through the current resource source, and writes
 * the game's own data. A name is tried under each search path in turn, then under the source's
 * root; a full path outside that root goes to the disk. One mutex covers the source, search paths,
 * path cache and writable path, and is released while resources are probed or read. Changing the
 * source or the search paths empties the cache and raises a generation number, so a lookup already
 * under way cannot store an outdated result.
 */
#include "engine/io/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "engine/base/Log.h"
#include "engine/io/FolderResourceSource.h"
#include "engine/io/PlistReader.h"
#include "engine/io/PrivateFolder.h"

#ifndef STROVELLE_RESOURCES_DIR
#define STROVELLE_RESOURCES_DIR "resources"
#endif

namespace engine {

namespace {

std::unique_ptr<FileUtils> instance;
// Guards only the pointer above; the object's own state has a separate mutex.
std::mutex instanceMutex;

bool isAbsolute(const std::string& path) { return !path.empty() && path[0] == '/'; }

// An empty path stays empty. Turned into "/", a blank search path would mean the top of the file
// system instead of the resource root.
std::string withTrailingSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

// stat follows symbolic links, so a link to a directory counts as a directory. A path that cannot
// be examined answers false, like one of another kind.
bool statIs(const std::string& path, mode_t kind) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && (st.st_mode & S_IFMT) == kind;
}

bool exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

enum class Probe { Any, File, Directory };

// A full path under the source's root is the source's to answer; any other is on disk.
bool probe(const ResourceSource& source, const std::string& fullPath, Probe what) {
    std::string relative;
    if (source.relativePathOf(fullPath, relative)) {
        switch (what) {
            case Probe::File:
                return source.isFile(relative);
            case Probe::Directory:
                return source.isDirectory(relative);
            case Probe::Any:
                return source.isFile(relative) || source.isDirectory(relative);
        }
    }
    switch (what) {
        case Probe::File:
            return statIs(fullPath, S_IFREG);
        case Probe::Directory:
            return statIs(fullPath, S_IFDIR);
        case Probe::Any:
            break;
    }
    return exists(fullPath);
}

// The first absolute variable wins and relative values are ignored: XDG_DATA_HOME "/data" gives
// "/data/strovelle/", otherwise HOME "/home/u" gives "/home/u/.local/share/strovelle/". Only the
// temporary folder is prepared here; getWritablePath creates the others.
std::string defaultWritablePath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && isAbsolute(xdg)) return withTrailingSlash(xdg) + "strovelle/";
    const char* home = std::getenv("HOME");
    if (home && isAbsolute(home)) return withTrailingSlash(home) + ".local/share/strovelle/";
    // No home at all (a bare service account): a folder of the user's own in
    // the temporary folder, or none at all (the game then keeps nothing).
    const char* tmp = std::getenv("TMPDIR");
    // The user id keeps users of a shared temporary folder apart: id 1000 without TMPDIR gives
    // "/tmp/strovelle-1000/".
    std::string folder = withTrailingSlash(tmp && isAbsolute(tmp) ? tmp : "/tmp") + "strovelle-" +
                         std::to_string(::geteuid()) + "/";
    const std::string refused = PrivateFolder::prepare(folder);
    if (refused.empty()) return folder;
    static std::mutex logged;
    static std::string lastRefused;
    std::lock_guard<std::mutex> lock(logged);
    // getWritablePath comes here on every call while no path is set, so a refusal is logged again
    // only when the folder or the reason differs from the last one logged.
    if (lastRefused != folder + refused) {
        lastRefused = folder + refused;
        logError(
            "FileUtils: neither XDG_DATA_HOME nor HOME is set and %s cannot hold the game's data (%s); "
            "nothing is kept between runs",
            folder.c_str(), refused.c_str());
    }
    return "";
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex);
    if (!instance) instance.reset(new FileUtils());
    return instance.get();
}

// Pointers handed out by getInstance dangle after this, so their users must be done first. The
// next getInstance starts afresh, without the search paths or writable path set before.
void FileUtils::destroyInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex);
    instance.reset();
}

// source_ is set from the start and setResourceSource turns null away, so the other methods use it
// without a null check.
FileUtils::FileUtils() : source_(std::make_shared<FolderResourceSource>(STROVELLE_RESOURCES_DIR)) {}

void FileUtils::setDefaultResourceRootPath(const std::string& path) {
    std::shared_ptr<const ResourceSource> source = ResourceSource::open(path);
    // An archive that does not open has been named in the log; nothing is found in it.
    if (!source) source = std::make_shared<FolderResourceSource>(path);
    // The mutex is not recursive and setResourceSource locks it, so this method must not hold it
    // here.
    setResourceSource(std::move(source));
}

void FileUtils::setResourceSource(std::shared_ptr<const ResourceSource> source) {
    if (!source) return;
    std::lock_guard<std::mutex> lock(mutex_);
    source_ = std::move(source);
    fullPathCache_.clear();
    ++generation_;
}

std::string FileUtils::getDefaultResourceRootPath() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return source_->root();
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard<std::mutex> lock(mutex_);
    searchPaths_.clear();
    // Each entry ends in a slash because lookups append the file name directly.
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

// Gives the full path of a file or directory, or an empty string if there is none. Absolute names
// skip both the search paths and the cache. For a relative name the first match wins: with root
// "/res/" and search path "hd/", "icon.png" is tried as "/res/hd/icon.png", then as
// "/res/icon.png".
std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) return "";
    // A relative name is looked up under the roots and must stay there.
    if (!isAbsolute(filename) &&
        (filename == ".." || filename.rfind("../", 0) == 0 || filename.find("/../") != std::string::npos ||
         (filename.size() >= 3 && filename.compare(filename.size() - 3, 3, "/..") == 0))) {
        return "";
    }
    // Copies taken under the lock let the probing below run without it; the shared pointer keeps
    // this source alive even if another thread replaces it meanwhile.
    std::shared_ptr<const ResourceSource> source;
    std::vector<std::string> paths;
    uint64_t generation = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        source = source_;
        if (!isAbsolute(filename)) {
            auto hit = fullPathCache_.find(filename);
            // A hit is not probed again, so the path may outlast the file; isFileExist does its
            // own probe afterwards.
            if (hit != fullPathCache_.end()) return hit->second;
        }
        paths = searchPaths_;
        generation = generation_;
    }
    if (isAbsolute(filename)) return probe(*source, filename, Probe::Any) ? filename : "";
    const std::string& root = source->root();
    auto present = [&](const std::string& path) { return probe(*source, path, Probe::Any); };

    // The file system is probed without the lock so a slow disk does not
    // stall the other thread.
    std::string found;
    for (const std::string& searchPath : paths) {
        std::string candidate = isAbsolute(searchPath) ? searchPath : root + searchPath;
        candidate += filename;
        if (present(candidate)) {
            found = candidate;
            break;
        }
    }
    if (found.empty() && present(root + filename)) found = root + filename;
    // Misses are not cached: the file may be written later (captures, data).
    if (!found.empty()) {
        std::lock_guard<std::mutex> lock(mutex_);
        // If this lookup began at generation 4 and a new search path made it 5, the result belongs
        // to the old paths. It is still returned, but not cached.
        if (generation == generation_) fullPathCache_[filename] = found;
    }
    return found;
}

bool FileUtils::isFileExist(const std::string& filename) const {
    const std::string path = fullPathForFilename(filename);
    // The lookup also accepts directories, so the kind has to be checked here.
    return !path.empty() && probe(*currentSource(), path, Probe::File);
}

// Looks through the search paths itself, as fullPathForFilename stops at the first entry of either
// kind: a file "fx" in one search path would hide a directory "fx" in a later one. Nothing is
// cached here.
bool FileUtils::isDirectoryExist(const std::string& dirPath) const {
    if (dirPath.empty()) return false;
    std::shared_ptr<const ResourceSource> source;
    std::vector<std::string> paths;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        source = source_;
        paths = searchPaths_;
    }
    auto isDirectory = [&](const std::string& path) { return probe(*source, path, Probe::Directory); };
    if (isAbsolute(dirPath)) return isDirectory(dirPath);
    const std::string& root = source->root();
    for (const std::string& searchPath : paths) {
        std::string candidate = isAbsolute(searchPath) ? searchPath : root + searchPath;
        candidate += dirPath;
        if (isDirectory(candidate)) return true;
    }
    return isDirectory(root + dirPath);
}

std::shared_ptr<const ResourceSource> FileUtils::currentSource() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return source_;
}

bool FileUtils::createDirectory(const std::string& path) const {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    // The outcome is judged by what is on disk, so a directory that already existed counts as
    // success.
    if (statIs(path, S_IFDIR)) return true;
    logError("FileUtils: cannot create directory %s: %s", path.c_str(),
             error ? error.message().c_str() : "a file is in the way");
    return false;
}

// Takes the path as given, without the search paths. A file that is already gone also answers
// false, with a warning.
bool FileUtils::removeFile(const std::string& path) const {
    if (::unlink(path.c_str()) == 0) return true;
    logWarning("FileUtils: cannot remove %s: %s", path.c_str(), std::strerror(errno));
    return false;
}

// Keeps the slash so a name can be appended directly: "ui/a.png" gives "ui/", and "a.png" gives an
// empty string.
std::string FileUtils::directoryOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool FileUtils::readFile(const std::string& filename, std::string& out) const {
    // Cleared first, so a name that is not found never leaves the caller with the bytes of an
    // earlier read.
    out.clear();
    const std::string path = fullPathForFilename(filename);
    if (path.empty()) {
        logError("FileUtils: file not found: %s", filename.c_str());
        return false;
    }
    const std::shared_ptr<const ResourceSource> source = currentSource();
    std::string relative, why;
    // relativePathOf runs first and fills relative for the source's read. Paths outside the root
    // are read from disk by their full path.
    const bool read = source->relativePathOf(path, relative) ? source->read(relative, out, why)
                                                             : FolderResourceSource::readFile(path, out, why);
    if (!read) logError("FileUtils: cannot read %s: %s", path.c_str(), why.c_str());
    return read;
}

// Checks names found inside content, and is stricter than fullPathForFilename in refusing absolute
// names too. Only a whole ".." part is refused: "a/../b" fails, while "a..b/c" passes. A null
// character is refused because C file calls would end the name there.
bool FileUtils::isContentName(const std::string& name) {
    bool inside = !name.empty() && !isAbsolute(name) && name.find('\0') == std::string::npos;
    for (size_t start = 0; inside && start <= name.size();) {
        const size_t slash = std::min(name.find('/', start), name.size());
        if (name.compare(start, slash - start, "..") == 0) inside = false;
        start = slash + 1;
    }
    if (!inside) logWarning("FileUtils: content names a file outside the resources: %s", name.c_str());
    return inside;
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

// Writes a temporary file beside the target and renames it over the target, so a reader finds the
// old content or the complete new one, never half. The path is used as given and its directory
// must already exist.
bool FileUtils::writeFile(const char* data, size_t size, const std::string& fullPath) const {
    if (fullPath.empty()) {
        logWarning("FileUtils: write to an empty path");
        return false;
    }
    // Together with the process id this gives each write its own temporary name, such as
    // "save.tmp-812-0", so simultaneous writes do not share one.
    static std::atomic<unsigned> writeCounter{0};
    const std::string temp =
        fullPath + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(writeCounter.fetch_add(1));
    FILE* file = std::fopen(temp.c_str(), "wb");
    if (!file) {
        logError("FileUtils: cannot write %s: %s", fullPath.c_str(), std::strerror(errno));
        return false;
    }
    bool ok = size == 0 || std::fwrite(data, 1, size, file) == size;
    // Each call stands before "&& ok" so that it runs even after an earlier failure; otherwise a
    // failed write would leave the file open.
    ok = std::fflush(file) == 0 && ok;
    // The data must reach the disk before the rename, or a power loss could leave the final name
    // on an incomplete file.
    ok = ::fsync(::fileno(file)) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    if (ok && std::rename(temp.c_str(), fullPath.c_str()) == 0) return true;
    logError("FileUtils: cannot write %s: %s", fullPath.c_str(), std::strerror(errno));
    ::unlink(temp.c_str());
    return false;
}

bool FileUtils::writeStringToFile(const std::string& data, const std::string& fullPath) const {
    return writeFile(data.data(), data.size(), fullPath);
}

bool FileUtils::writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath) const {
    // data() may be null for an empty vector; writeFile skips the write at size 0 and still
    // produces an empty file.
    return writeFile(reinterpret_cast<const char*>(data.data()), data.size(), fullPath);
}

// An empty result means there is nowhere to keep data. A path is returned even if its directory
// could not be created, so callers still have to handle failed writes.
std::string FileUtils::getWritablePath() const {
    std::string path;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        path = writablePath_.empty() ? defaultWritablePath() : writablePath_;
    }
    // Checked every time: the folder may have been removed while we ran.
    if (!path.empty() && !statIs(path, S_IFDIR)) createDirectory(path);
    return path;
}

void FileUtils::setWritablePath(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    // An empty path stays empty here, which brings back the default folder.
    writablePath_ = withTrailingSlash(path);
}

ValueMap FileUtils::getValueMapFromFile(const std::string& filename) const {
    std::string bytes;
    // An unreadable file gives an empty map, which the caller cannot tell from an empty one;
    // readFile has logged the reason.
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
