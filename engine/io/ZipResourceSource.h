#pragma once
// Resources read from a zip archive laid out as an Android package: the
// files of resources/ under assets/ (assets/images/title.png, assets/data/
// Stage.plist, ...). Entries may be stored or deflated. Full paths read
// "<archive>!/assets/images/title.png", so they never pass for a file on disk.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/io/ResourceSource.h"

typedef struct zip zip_t;

namespace engine {

class ZipResourceSource : public ResourceSource {
public:
    // The folder of the archive that holds the resources.
    static constexpr const char* kAssetsFolder = "assets/";
    // One entry is read whole into memory; the largest shipped file is a
    // few megabytes, so anything past this is a damaged or hostile archive.
    static constexpr uint64_t kMaxEntryBytes = 64ull << 20;

    // Null with a log line when the file is not a readable zip archive.
    static std::shared_ptr<const ResourceSource> open(const std::string& archivePath);
    ~ZipResourceSource() override;
    ZipResourceSource(const ZipResourceSource&) = delete;
    ZipResourceSource& operator=(const ZipResourceSource&) = delete;

    const std::string& root() const override { return root_; }
    bool isFile(const std::string& relativePath) const override;
    bool isDirectory(const std::string& relativePath) const override;
    bool read(const std::string& relativePath, std::string& out, std::string& why) const override;

    size_t fileCount() const { return entries_.size(); }
    // Every file under assets/, relative to it, in no particular order.
    std::vector<std::string> filePaths() const;

private:
    ZipResourceSource() = default;
    bool indexEntries();

    std::string root_;
    zip_t* archive_ = nullptr;
    // Built once at open, read-only after: lookups need no lock.
    std::unordered_map<std::string, uint64_t> entries_;  // relative path -> entry index
    std::unordered_set<std::string> folders_;
    // libzip's archive handle is not safe for two readers at once.
    mutable std::mutex readMutex_;
};

}  // namespace engine
