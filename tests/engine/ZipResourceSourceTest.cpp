// Resources read from a zip archive laid out as an Android package's assets:
// what is found and what is not, reads through FileUtils' search paths, a
// picture decoded from the archive, damaged archives and entries.
#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "IoTestHelpers.h"
#include "engine/io/FileUtils.h"
#include "engine/io/ResourceSource.h"
#include "engine/io/ZipResourceSource.h"
#include "engine/sprites/Image.h"

using engine::FileUtils;
using engine::ResourceSource;

namespace {

// The smallest plist with a typed value: the FileUtils test reads speed back from it as the
// integer 7.
const char kPlist[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
    "<key>speed</key><integer>7</integer></dict></plist>";
// Stored, not deflated, so the test can find its bytes in the file and damage them.
const char kStoredText[] = "STORED-ENTRY-CONTENTS-0123456789";

// One entry to be written. The name is the full path inside the archive and must not be empty, as
// writeArchive looks at its last character. Contents are ignored for folder entries.
struct Entry {
    std::string name;
    std::string contents;
    bool stored = false;
};

// Writes the entries into a new archive with libzip; a name ending in '/' is a folder entry.
void writeArchive(const std::string& path, const std::vector<Entry>& entries) {
    // The function returns void because gtest's ASSERT macros can only be used in functions that
    // do.
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(archive, nullptr) << "zip_open " << code;
    for (const Entry& e : entries) {
        if (e.name.back() == '/') {
            ASSERT_GE(zip_dir_add(archive, e.name.c_str(), ZIP_FL_ENC_UTF_8), 0);
            continue;
        }
        // libzip reads the buffer when the archive is closed; it copies nothing before.
        zip_source_t* source = zip_source_buffer(archive, e.contents.data(), e.contents.size(), 0);
        // The last argument of 0 tells libzip not to free the buffer, which still belongs to the
        // entry. The entries therefore have to stay alive and unchanged until zip_close.
        ASSERT_NE(source, nullptr);
        const zip_int64_t index = zip_file_add(archive, e.name.c_str(), source, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(index, 0) << zip_strerror(archive);
        // Entries not marked as stored keep libzip's default compression, so their plain bytes
        // cannot be counted on to appear in the file.
        if (e.stored) zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
    }
    // The archive is written here, so errors in reading the sources or writing the file show up
    // only at this call.
    ASSERT_EQ(zip_close(archive), 0);
}

// Returns the file's bytes unchanged, line ends and zeros included. A file that cannot be opened
// gives an empty string, which is why SetUp checks the picture before using it.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every test starts with a fresh scratch folder and a small archive whose contents are also kept
// in memory, so what is read can be compared byte for byte.
class ZipResourceSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        picture = readBytes(STROVELLE_TEST_DATA_DIR "/sprites/second.png");
        ASSERT_FALSE(picture.empty());
        // The order matters to the thread test, which takes the first four as files with contents.
        // shared.txt exists twice with different texts to show which search path wins, and fonts/
        // is a folder known only by its own entry.
        entries = {
            {"assets/images/second.png", picture},
            {"assets/images/shared.txt", "from images"},
            {"assets/data/table.plist", kPlist},
            {"assets/shared.txt", "from the root"},
            {"assets/fonts/", ""},
            {"assets/sounds/stored.txt", kStoredText, true},
            {"outside.txt", "not an asset"},
        };
        archive = dir / "game.zip";
        writeArchive(archive, entries);
    }
    // FileUtils is shared by the whole process, so its root and search paths would otherwise carry
    // over into the next test.
    void TearDown() override { FileUtils::destroyInstance(); }

    size_t linesContaining(const std::string& text) const {
        return size_t(std::count_if(logs.lines.begin(), logs.lines.end(),
                                    [&](const std::string& l) { return l.find(text) != std::string::npos; }));
    }

    iotest::LogCapture logs;
    iotest::ScratchDir dir;
    std::string picture;
    std::vector<Entry> entries;
    std::string archive;
};

TEST_F(ZipResourceSourceTest, FindsFilesAndFoldersUnderAssetsOnly) {
    std::shared_ptr<const ResourceSource> source = ResourceSource::open(archive);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->root(), archive + "!/assets/");
    struct Case {
        const char* path;
        bool file;
        bool folder;
    };
    // Paths are relative to assets/, so "assets/shared.txt" asks for a second assets folder inside
    // the first and finds none. A path with ".." is not resolved, even where the result would name
    // a real entry.
    const Case cases[] = {
        {"images/second.png", true, false},
        {"shared.txt", true, false},
        {"images", false, true},
        {"images/", false, true},
        {"fonts", false, true},  // a folder entry with nothing in it
        {"data", false, true},   // only implied by the file in it
        {"images/missing.png", false, false},
        {"outside.txt", false, false},  // beside assets/, not an asset
        {"assets/shared.txt", false, false},
        {"images/../shared.txt", false, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(source->isFile(c.path), c.file);
        EXPECT_EQ(source->isDirectory(c.path), c.folder);
    }
    std::string out, why;
    ASSERT_TRUE(source->read("sounds/stored.txt", out, why)) << why;
    EXPECT_EQ(out, kStoredText);
    ASSERT_TRUE(source->read("images/second.png", out, why)) << why;
    EXPECT_EQ(out, picture);
    // out still holds the picture from the read before, so finding it empty shows that a failed
    // read clears it.
    EXPECT_FALSE(source->read("outside.txt", out, why));
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(why.empty());
}

TEST_F(ZipResourceSourceTest, FileUtilsResolvesAndReadsThroughTheArchive) {
    FileUtils* files = FileUtils::getInstance();
    files->setDefaultResourceRootPath(archive + "/");  // a trailing slash, as callers hand roots
    files->setSearchPaths({"images", "data"});
    const std::string root = archive + "!/assets/";
    EXPECT_EQ(files->getDefaultResourceRootPath(), root);
    // Both images/shared.txt and the root's shared.txt exist; the search path is tried before the
    // root.
    EXPECT_EQ(files->fullPathForFilename("shared.txt"), root + "images/shared.txt");
    EXPECT_EQ(files->fullPathForFilename("table.plist"), root + "data/table.plist");
    // sounds is not a search path, so the bare name finds nothing. With its folder given, the same
    // file is found from the root on the next line.
    EXPECT_EQ(files->fullPathForFilename("stored.txt"), "");
    EXPECT_EQ(files->fullPathForFilename("sounds/stored.txt"), root + "sounds/stored.txt");
    // A full path that already points into the archive comes back as it is, so a resolved path can
    // be passed in again.
    EXPECT_EQ(files->fullPathForFilename(root + "shared.txt"), root + "shared.txt");
    EXPECT_TRUE(files->isFileExist("second.png"));
    EXPECT_FALSE(files->isFileExist("fonts"));
    EXPECT_TRUE(files->isDirectoryExist("fonts"));
    EXPECT_TRUE(files->isDirectoryExist(root + "images"));
    EXPECT_EQ(files->getStringFromFile("shared.txt"), "from images");
    EXPECT_EQ(files->getValueMapFromFile("table.plist").at("speed").asInt(), 7);

    engine::RefPtr<engine::Image> image = engine::Image::create();
    ASSERT_TRUE(image->initWithImageFile(files->fullPathForFilename("second.png")));
    engine::RefPtr<engine::Image> fromDisk = engine::Image::create();
    ASSERT_TRUE(fromDisk->initWithImageFile(STROVELLE_TEST_DATA_DIR "/sprites/second.png"));
    // Compares decoded pixels, so the picture must come through the archive and the decoder
    // exactly as it does from disk.
    EXPECT_EQ(image->getData(), fromDisk->getData());

    // Files outside the archive are still read by their absolute paths.
    const std::string onDisk = dir.write("capture.txt", "on disk");
    EXPECT_EQ(files->getStringFromFile(onDisk), "on disk");
    // The lookups that found nothing above are ordinary answers and must not be logged either.
    EXPECT_TRUE(logs.lines.empty()) << logs.joined();
}

// Four threads share one source and read different entries at the same time. A read position or
// buffer shared between them would show up as wrong contents.
TEST_F(ZipResourceSourceTest, ReadersOnSeveralThreadsEachGetTheirWholeFile) {
    std::shared_ptr<const ResourceSource> source = ResourceSource::open(archive);
    ASSERT_NE(source, nullptr);
    std::atomic<int> wrong{0};
    std::vector<std::thread> readers;
    readers.reserve(4);
    for (int t = 0; t < 4; ++t) {
        // t is captured by value because the loop changes it while the threads run. The rest is
        // shared by reference and outlives them, as they are joined below.
        readers.emplace_back([&, t] {
            for (int i = 0; i < 50; ++i) {
                // Each thread starts one entry further on: thread 1 reads entries 1, 2, 3, 0 and
                // so on. The picture and the short texts differ, so mixed-up data cannot match.
                const Entry& e = entries[size_t(t + i) % 4];
                std::string out, why;
                const std::string relative = e.name.substr(std::string("assets/").size());
                if (!source->read(relative, out, why) || out != e.contents) ++wrong;
            }
        });
    }
    for (std::thread& r : readers) r.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST_F(ZipResourceSourceTest, DamagedArchivesAndEntriesAreNamedAndGiveNothing) {
    // Not an archive at all: one line naming it, and nothing is found through it.
    const std::string garbage = dir.write("garbage.zip", "this is not a zip archive at all");
    EXPECT_EQ(ResourceSource::open(garbage), nullptr);
    EXPECT_EQ(linesContaining(garbage), 1u) << logs.joined();
    FileUtils::getInstance()->setDefaultResourceRootPath(garbage);
    EXPECT_EQ(FileUtils::getInstance()->fullPathForFilename("shared.txt"), "");

    // An archive with nothing under assets/ is not a package's.
    const std::string bare = dir / "bare.zip";
    writeArchive(bare, {{"images/second.png", picture}});
    // Drops the lines of the garbage archive, so the count below covers only this open.
    logs.lines.clear();
    EXPECT_EQ(ResourceSource::open(bare), nullptr);
    EXPECT_EQ(linesContaining("no files under assets/"), 1u) << logs.joined();

    // A damaged entry fails its checksum: the read fails and hands back nothing.
    std::string bytes = readBytes(archive);
    // The text can be found in the raw file only because its entry is stored without compression.
    const size_t at = bytes.find(kStoredText);
    ASSERT_NE(at, std::string::npos);
    // Flips one bit, turning the 'R' of STORED into 'r'. The length stays the same, so only the
    // checksum can tell.
    bytes[at + 3] ^= 0x20;
    const std::string damaged = dir / "damaged.zip";
    std::ofstream(damaged, std::ios::binary) << bytes;
    // The archive's directory is intact, so opening succeeds and the damage appears only when the
    // entry is read.
    std::shared_ptr<const ResourceSource> source = ResourceSource::open(damaged);
    ASSERT_NE(source, nullptr);
    std::string out, why;
    EXPECT_FALSE(source->read("sounds/stored.txt", out, why));
    EXPECT_TRUE(out.empty());
    EXPECT_NE(why.find("CRC"), std::string::npos) << why;
    // The other entries are still whole.
    EXPECT_TRUE(source->read("shared.txt", out, why)) << why;
    EXPECT_EQ(out, "from the root");
}

// The stated uncompressed size of an entry, in its local and central headers.
std::string withStatedSize(std::string bytes, const std::string& name, uint32_t size) {
    size_t at = 0;
    int headers = 0;
    for (size_t found; (found = bytes.find(name, at)) != std::string::npos; at = found + name.size()) {
        // In the zip format the name directly follows the fixed part of its header, 46 bytes in
        // the central directory and 30 in a local header. The test on found comes first so that
        // the subtraction cannot wrap below zero.
        const bool central = found >= 46 && bytes.compare(found - 46, 4, "PK\x01\x02") == 0;
        const bool local = found >= 30 && bytes.compare(found - 30, 4, "PK\x03\x04") == 0;
        if (!central && !local) continue;
        // The uncompressed size lies 24 bytes into a central header and 22 into a local one. For
        // the first entry the name is found at 30, so its header starts at 0 and the field at 22.
        const size_t field = central ? found - 46 + 24 : found - 30 + 22;
        // Zip numbers are little-endian: 900 is 0x384 and is written as 84 03 00 00.
        for (int i = 0; i < 4; ++i) bytes[field + size_t(i)] = char((size >> (8 * i)) & 0xff);
        ++headers;
    }
    // One local and one central header are expected. Any other count means that the archive was
    // not changed the way the test relies on.
    EXPECT_EQ(headers, 2) << name;
    return bytes;
}

// Each damaged entry is read through FileUtils, which must give no data and log a single line with
// the actual reason.
TEST_F(ZipResourceSourceTest, AnEntryThatDoesNotReadIsOneLineSayingWhy) {
    const std::string text(600, 'w');
    const std::string path = dir / "sizes.zip";
    writeArchive(path, {{"assets/data/long.txt", text},
                        {"assets/data/short.txt", text},
                        {"assets/images/stored.png", picture, true}});
    std::string bytes = readBytes(path);
    // Both texts hold 600 bytes. Stating 100 makes the data run past its size, and stating 900
    // makes it end too early.
    bytes = withStatedSize(bytes, "assets/data/long.txt", 100);
    bytes = withStatedSize(bytes, "assets/data/short.txt", 900);
    // A byte of the stored picture changed: its CRC no longer holds.
    bytes[bytes.find(picture.substr(picture.size() / 2, 32)) + 5] ^= 0x01;
    const std::string damaged = dir / "damaged-sizes.zip";
    std::ofstream(damaged, std::ios::binary) << bytes;

    FileUtils* files = FileUtils::getInstance();
    files->setDefaultResourceRootPath(damaged);
    struct Case {
        const char* name;
        const char* says;
    };
    const Case cases[] = {
        {"data/long.txt", "more than the 100 bytes"},
        {"data/short.txt", "ends after"},
        {"images/stored.png", "CRC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logs.lines.clear();
        EXPECT_TRUE(files->getDataFromFile(c.name).empty());
        ASSERT_EQ(logs.lines.size(), 1u) << logs.joined();
        EXPECT_NE(logs.lines[0].find(c.says), std::string::npos) << logs.lines[0];
        // "No error" is libzip's text for an error code of zero. It would appear if the message
        // were built from libzip's state where libzip itself had reported nothing.
        EXPECT_EQ(logs.lines[0].find("No error"), std::string::npos) << logs.lines[0];
    }
    // Each reader of a file says nothing more than the file layer did.
    logs.lines.clear();
    // Finding the path logs nothing and the failed read logs its line, so a second line could only
    // come from the image code.
    engine::RefPtr<engine::Image> image = engine::Image::create();
    EXPECT_FALSE(image->initWithImageFile(files->fullPathForFilename("images/stored.png")));
    EXPECT_EQ(logs.lines.size(), 1u) << logs.joined();
}

}  // namespace
