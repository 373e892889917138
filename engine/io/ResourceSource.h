#pragma once
// Where the game's shipped files come from: a folder on disk, a zip archive
// laid out as an Android package (its assets/ folder holds what resources/
// holds), or on Android the asset manager. FileUtils asks one of these for
// every resource it finds or reads. Paths are '/'-separated and relative to
// root(). Every member may be called from several threads at once.
//
// The Android one lives with the Android-only sources in android/ and is
// installed with FileUtils::setResourceSource: read() is AAssetManager_open
// of the relative path plus AAsset_read; isFile() an open that succeeds;
// isDirectory() a folder whose AAssetDir lists a file (the asset manager
// lists files only); root() any prefix that is not a disk path.
#include <memory>
#include <string>

namespace engine {

class ResourceSource {
public:
    virtual ~ResourceSource() = default;

    // The prefix of every full path this source hands out; ends with '/'.
    // For a folder it is the folder's path, so full paths stay real paths.
    virtual const std::string& root() const = 0;
    virtual bool isFile(const std::string& relativePath) const = 0;
    virtual bool isDirectory(const std::string& relativePath) const = 0;
    // The whole file into `out`; false with `why` set (no log line: the
    // caller names the file in its own).
    virtual bool read(const std::string& relativePath, std::string& out, std::string& why) const = 0;

    // The relative path of a full path under root(), or false when the
    // full path is not this source's.
    bool relativePathOf(const std::string& fullPath, std::string& relative) const;

    // A zip archive when `path` is a regular file (null with a log line when
    // it does not open as one), else a folder, which may not exist yet.
    static std::shared_ptr<const ResourceSource> open(const std::string& path);
};

}  // namespace engine
