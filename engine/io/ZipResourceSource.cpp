/*
 * Serves resources out of a zip archive through libzip. Opening walks the archive's entries once
 * and builds two tables, file path to entry index and the set of folders; listings and existence
 * checks answer from those tables alone. Only read() goes back to the archive handle, one caller
 * at a time, and it hands over bytes only when an entry ends exactly at its stated size without a
 * libzip error.
 */
#include "engine/io/ZipResourceSource.h"

#include <zip.h>

#include <cstdio>
#include <cstring>

#include "engine/base/Log.h"

namespace engine {

std::shared_ptr<const ResourceSource> ZipResourceSource::open(const std::string& archivePath) {
    int code = 0;
    zip_t* archive = zip_open(archivePath.c_str(), ZIP_RDONLY, &code);
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        logError("ZipResourceSource: cannot open %s: %s", archivePath.c_str(), zip_error_strerror(&error));
        zip_error_fini(&error);
        return nullptr;
    }
    // From here the shared pointer owns the handle, so a failed indexEntries() closes the archive
    // through the destructor.
    std::shared_ptr<ZipResourceSource> source(new ZipResourceSource());
    source->archive_ = archive;
    source->root_ = archivePath + "!/" + kAssetsFolder;
    if (!source->indexEntries()) return nullptr;
    return source;
}

ZipResourceSource::~ZipResourceSource() {
    // Opened read-only: discarding writes nothing back.
    if (archive_) zip_discard(archive_);
}

bool ZipResourceSource::indexEntries() {
    const zip_int64_t count = zip_get_num_entries(archive_, 0);
    const size_t prefixLength = std::strlen(kAssetsFolder);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(archive_, static_cast<zip_uint64_t>(i), 0);
        if (!name || std::strncmp(name, kAssetsFolder, prefixLength) != 0) continue;
        // "assets/images/title.png" is kept as "images/title.png". The entry for the assets folder
        // itself leaves nothing and is skipped.
        std::string relative(name + prefixLength);
        if (relative.empty()) continue;
        if (relative.back() == '/') {
            // Stored without the trailing slash, the form isDirectory() looks up.
            relative.pop_back();
            folders_.insert(relative);
            continue;
        }
        // Archivers need not store folder entries; every parent is a folder all the same.
        for (size_t slash = relative.find('/'); slash != std::string::npos;
             slash = relative.find('/', slash + 1))
            folders_.insert(relative.substr(0, slash));
        // When two entries share a name the first one stays, since emplace leaves an existing key
        // alone.
        entries_.emplace(std::move(relative), static_cast<uint64_t>(i));
    }
    if (entries_.empty()) {
        logError("ZipResourceSource: %s has no files under %s", root_.c_str(), kAssetsFolder);
        return false;
    }
    return true;
}

std::vector<std::string> ZipResourceSource::filePaths() const {
    std::vector<std::string> paths;
    paths.reserve(entries_.size());
    for (const auto& [path, index] : entries_) paths.push_back(path);
    return paths;
}

bool ZipResourceSource::isFile(const std::string& relativePath) const {
    return entries_.count(relativePath) > 0;
}

bool ZipResourceSource::isDirectory(const std::string& relativePath) const {
    std::string folder = relativePath;
    while (!folder.empty() && folder.back() == '/') folder.pop_back();
    return folders_.count(folder) > 0;
}

bool ZipResourceSource::read(const std::string& relativePath, std::string& out, std::string& why) const {
    out.clear();
    auto found = entries_.find(relativePath);
    if (found == entries_.end()) {
        why = "not in the archive";
        return false;
    }
    // Held until return, because the error text also comes from the shared handle.
    std::lock_guard<std::mutex> lock(readMutex_);
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive_, found->second, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
        why = zip_strerror(archive_);
        return false;
    }
    // Checked before the buffer is sized, so a huge stated size never turns into an allocation. An
    // entry of exactly 64 MiB still passes.
    if (st.size > kMaxEntryBytes) {
        char text[96];
        std::snprintf(text, sizeof text, "entry states %llu bytes, more than the %llu a resource may have",
                      static_cast<unsigned long long>(st.size),
                      static_cast<unsigned long long>(kMaxEntryBytes));
        why = text;
        return false;
    }
    zip_file_t* file = zip_fopen_index(archive_, found->second, 0);
    if (!file) {
        why = zip_strerror(archive_);
        return false;
    }
    out.resize(static_cast<size_t>(st.size));
    size_t done = 0;
    zip_int64_t n = 0;
    // One zip_fread may deliver less than asked, so it repeats until the buffer is full, the data
    // ends (0) or an error comes (negative). An empty entry skips the loop with n still 0.
    while (done < out.size() && (n = zip_fread(file, out.data() + done, out.size() - done)) > 0)
        done += static_cast<size_t>(n);
    // Reading past the end is what makes libzip check the entry's CRC.
    char past = 0;
    if (n >= 0 && done == out.size()) n = zip_fread(file, &past, 1);
    char text[128];
    // The text belongs to the open entry, so it is copied before zip_fclose.
    if (n < 0) {
        why = zip_file_strerror(file);
    } else if (done < out.size()) {
        // libzip answers "No error" for an entry shorter than it says.
        std::snprintf(text, sizeof text, "entry ends after %zu of the %zu bytes it states", done, out.size());
        why = text;
    } else if (n > 0) {
        std::snprintf(text, sizeof text, "entry holds more than the %zu bytes it states", out.size());
        why = text;
    }
    zip_fclose(file);
    // A non-zero n is an error or a surplus byte; an early end leaves n at 0 and shows only in the
    // count. Partial data is dropped.
    if (n != 0 || done < out.size()) {
        out.clear();
        return false;
    }
    return true;
}

}  // namespace engine
