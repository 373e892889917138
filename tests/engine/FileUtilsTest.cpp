/*
 * Checks how file names are turned into paths, and how files are read and written, against a real
 * folder tree built afresh for each test. The fixture points the shared FileUtils instance at that
 * tree and destroys the instance afterwards, so search paths, cached lookups and the writable path
 * do not leak into the next test. The lookup tests read the result from which copy of a repeated
 * name is found. Others count log lines, change the environment or run lookups on a second thread.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "IoTestHelpers.h"
#include "engine/io/FileUtils.h"

using engine::FileUtils;

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    // A null value removes the variable for the duration. The name is kept as a pointer and not
    // copied, so it has to outlive the object; the tests pass literals.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied into a string at once, because the text returned by getenv may change when the
        // variable is set. An empty optional means the variable did not exist, which differs from
        // one that was set to an empty text.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// A resource tree where the same names exist at several levels, so the
// order of the lookup shows in which file is found.
class FileUtilsTest : public ::testing::Test {
protected:
    // Each copy of shared.png holds the name of its place, so a test can also tell from the
    // contents which one was read.
    void SetUp() override {
        dir.write("res/images/shared.png", "images");
        dir.write("res/sounds/shared.png", "sounds");
        dir.write("res/sounds/only_sound.mp3", "x");
        dir.write("res/shared.png", "root");
        dir.write("res/root_only.txt", "x");
        dir.write("res/loading/sheet.plist", "x");
        dir.write("elsewhere/shared.png", "absolute");
        files = FileUtils::getInstance();
        files->setDefaultResourceRootPath(dir / "res");
    }
    // The instance is global to the process; the next test gets a new one with an empty cache.
    void TearDown() override { FileUtils::destroyInstance(); }

    iotest::ScratchDir dir;
    FileUtils* files = nullptr;
};

}  // namespace

TEST_F(FileUtilsTest, ResolvesThroughSearchPathsInOrderThenRoot) {
    struct Case {
        std::vector<std::string> searchPaths;
        std::string name;
        std::string expected;  // relative to the scratch folder, "" for not found
    };
    const std::string elsewhere = dir / "elsewhere";
    const Case cases[] = {
        {{"images", "sounds"}, "shared.png", "res/images/shared.png"},
        {{"sounds", "images"}, "shared.png", "res/sounds/shared.png"},
        {{"images", "sounds"}, "only_sound.mp3", "res/sounds/only_sound.mp3"},
        {{"images", "sounds"}, "root_only.txt", "res/root_only.txt"},
        {{"images/"}, "loading/sheet.plist", "res/loading/sheet.plist"},
        {{}, "shared.png", "res/shared.png"},
        {{elsewhere, "images"}, "shared.png", "elsewhere/shared.png"},
        {{"images", "sounds"}, "nowhere.png", ""},
        {{"images"}, "", ""},
    };
    for (const Case& c : cases) {
        files->setSearchPaths(c.searchPaths);
        // A miss is an empty string, so it must not be joined to the scratch folder, which would
        // give a real path.
        const std::string want = c.expected.empty() ? "" : dir / c.expected;
        EXPECT_EQ(files->fullPathForFilename(c.name), want)
            << c.name << " with first path " << (c.searchPaths.empty() ? "-" : c.searchPaths[0]);
    }
}

TEST_F(FileUtilsTest, AbsolutePathsAnswerAsTheyAreWhenTheyExist) {
    files->setSearchPaths({"images"});
    EXPECT_EQ(files->fullPathForFilename(dir / "elsewhere/shared.png"), dir / "elsewhere/shared.png");
    // An absolute path that does not exist is a miss, although shared names would be found through
    // the search paths.
    EXPECT_EQ(files->fullPathForFilename(dir / "elsewhere/missing.png"), "");
}

TEST_F(FileUtilsTest, CacheKeepsHitsUntilSearchPathsChange) {
    files->setSearchPaths({"images", "sounds"});
    ASSERT_EQ(files->fullPathForFilename("shared.png"), dir / "res/images/shared.png");

    // A cached hit is answered without looking at the disk again.
    std::filesystem::remove(dir / "res/images/shared.png");
    // The answer now names a deleted file. That is the price of the cache and also the proof that
    // it was used.
    EXPECT_EQ(files->fullPathForFilename("shared.png"), dir / "res/images/shared.png");

    // Every way of changing the lookup drops the cache.
    files->setSearchPaths({"images", "sounds"});
    // The list is the same as before, but setting it still empties the cache. The deleted copy is
    // passed over and the one in sounds is found.
    EXPECT_EQ(files->fullPathForFilename("shared.png"), dir / "res/sounds/shared.png");
    // The true puts the new path at the front, so it wins over images and sounds. It is stored
    // with a slash at the end, as the check on the list shows.
    files->addSearchPath(dir / "elsewhere", true);
    EXPECT_EQ(files->fullPathForFilename("shared.png"), dir / "elsewhere/shared.png");
    EXPECT_EQ(files->getSearchPaths().front(), dir / "elsewhere/");
    files->setDefaultResourceRootPath(dir / "nothing-here");
    // This also drops the absolute folder added above, which would still provide a match. What is
    // left is a relative path under a root that does not exist.
    files->setSearchPaths({"sounds"});
    EXPECT_EQ(files->fullPathForFilename("shared.png"), "");
}

TEST_F(FileUtilsTest, MissesAreNotCached) {
    files->setSearchPaths({"images"});
    // If this miss were remembered, the file written next would stay invisible until the search
    // paths changed.
    EXPECT_EQ(files->fullPathForFilename("late.png"), "");
    dir.write("res/images/late.png", "x");
    EXPECT_EQ(files->fullPathForFilename("late.png"), dir / "res/images/late.png");
}

TEST_F(FileUtilsTest, ExistenceChecksGoThroughSearchPaths) {
    files->setSearchPaths({"sounds"});
    EXPECT_TRUE(files->isFileExist("only_sound.mp3"));
    EXPECT_TRUE(files->isFileExist("root_only.txt"));
    EXPECT_FALSE(files->isFileExist("loading"));  // a folder is not a file
    EXPECT_FALSE(files->isFileExist("nothing.mp3"));
    EXPECT_TRUE(files->isDirectoryExist("loading"));
    EXPECT_TRUE(files->isDirectoryExist(dir / "elsewhere"));
    // The two checks exclude each other: a name that leads to a file is no directory, just as the
    // folder above is no file.
    EXPECT_FALSE(files->isDirectoryExist("only_sound.mp3"));
    EXPECT_FALSE(files->isDirectoryExist(dir / "res/root_only.txt"));
}

TEST_F(FileUtilsTest, WrittenBytesReadBackExactly) {
    // The length is given because the text contains a zero byte, at which a plain C string would
    // end after one character. The line endings and the 0xff byte would show up any translation on
    // the way.
    const std::string bytes("a\0b\xff\n\r\nend", 10);
    const std::string target = dir / "out/data.bin";
    ASSERT_TRUE(files->createDirectory(dir / "out"));
    ASSERT_TRUE(files->writeStringToFile(bytes, target));
    EXPECT_EQ(files->getStringFromFile(target), bytes);
    const std::vector<uint8_t> data = files->getDataFromFile(target);
    EXPECT_EQ(std::string(data.begin(), data.end()), bytes);

    // Overwriting replaces the whole file and leaves no temporary beside it.
    ASSERT_TRUE(files->writeDataToFile({'x'}, target));
    // The new content is shorter than the old, so leftover bytes from the first write would be
    // seen here.
    EXPECT_EQ(iotest::readWholeFile(target), "x");
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "out")) {
        (void)entry;
        ++entries;
    }
    // Only data.bin may be left in the folder; a second entry would be a leftover from writing.
    EXPECT_EQ(entries, 1);
}

// A caller sees a failure only as an empty result or false, so the log line is what tells a
// missing file from an empty one.
TEST_F(FileUtilsTest, ReadAndWriteFailuresAreEmptyWithOneLogLine) {
    iotest::LogCapture logs;
    EXPECT_TRUE(files->getDataFromFile("no-such-file.bin").empty());
    ASSERT_EQ(logs.lines.size(), 1u) << logs.joined();
    EXPECT_NE(logs.lines[0].find("no-such-file.bin"), std::string::npos);

    logs.lines.clear();
    EXPECT_EQ(files->getStringFromFile(dir / "res/loading"), "");  // a folder
    EXPECT_EQ(logs.lines.size(), 1u) << logs.joined();

    logs.lines.clear();
    EXPECT_FALSE(files->writeStringToFile("x", dir / "missing-folder/file.txt"));
    EXPECT_EQ(logs.lines.size(), 1u) << logs.joined();
    // Writing does not create missing parent folders; that is left to createDirectory.
    EXPECT_FALSE(std::filesystem::exists(dir / "missing-folder"));
}

// Each block makes a new instance after changing the environment, so that the default is worked
// out from the new values. The fixture's own pointer is no longer valid after the first destroy,
// so the test asks for the instance each time.
TEST_F(FileUtilsTest, WritablePathDefaultsToXdgDataHomeThenHome) {
    {
        ScopedEnv xdg("XDG_DATA_HOME", (dir / "xdg").c_str());
        FileUtils::destroyInstance();
        EXPECT_EQ(FileUtils::getInstance()->getWritablePath(), dir / "xdg/strovelle/");
        EXPECT_TRUE(std::filesystem::is_directory(dir / "xdg/strovelle"));
    }
    {
        // XDG_DATA_HOME has to be absent here, since a value from the surrounding system would win
        // over HOME. Both variables get their old values back when the block ends.
        ScopedEnv xdg("XDG_DATA_HOME", nullptr);
        ScopedEnv home("HOME", (dir / "home").c_str());
        FileUtils::destroyInstance();
        EXPECT_EQ(FileUtils::getInstance()->getWritablePath(), dir / "home/.local/share/strovelle/");
        EXPECT_TRUE(std::filesystem::is_directory(dir / "home/.local/share/strovelle"));
    }
}

TEST_F(FileUtilsTest, WritablePathOverrideGetsSlashAndIsCreatedAgainIfRemoved) {
    files->setWritablePath(dir / "data");
    EXPECT_EQ(files->getWritablePath(), dir / "data/");
    std::filesystem::remove_all(dir / "data");
    // Asking for the path creates the folder again, so a caller may write there even if it was
    // deleted while the program ran.
    EXPECT_EQ(files->getWritablePath(), dir / "data/");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "data"));
}

// The texture loader resolves and reads on its worker while the main thread
// may change search paths; ThreadSanitizer runs of this test show races.
TEST_F(FileUtilsTest, LookupsFromAnotherThreadWhileSearchPathsChange) {
    std::thread worker([this] {
        for (int i = 0; i < 2000; ++i) {
            const std::string path = files->fullPathForFilename("shared.png");
            // The paths may change between the two calls, so the contents need not belong to the
            // path just found. The test therefore accepts any of the three copies, and the name
            // exists at each level so that no moment gives a miss.
            const std::string contents = files->getStringFromFile("shared.png");
            EXPECT_FALSE(path.empty());
            EXPECT_TRUE(contents == "images" || contents == "sounds" || contents == "root") << contents;
        }
    });
    for (int i = 0; i < 2000; ++i) {
        // Odd rounds select images and even rounds sounds; each call also empties the cache that
        // the worker is filling.
        files->setSearchPaths(i % 2 ? std::vector<std::string>{"images"}
                                    : std::vector<std::string>{"sounds"});
    }
    // Joined before the fixture destroys the instance that the worker is using.
    worker.join();
}

TEST_F(FileUtilsTest, NamesThatClimbOutOfTheRootsAreNotFound) {
    files->setSearchPaths({"images"});
    // The file really exists beside the resource folder. From the root, "../secret.txt" would
    // reach it, so not finding it shows that the name was refused.
    dir.write("secret.txt", "outside the resources");
    for (const char* name : {"../secret.txt", "images/../../secret.txt", "..", "images/.."}) {
        EXPECT_EQ(files->fullPathForFilename(name), "") << name;
        EXPECT_FALSE(files->isFileExist(name)) << name;
    }
    // A dotted name that does not climb is an ordinary name.
    dir.write("res/images/..hidden.png", "x");
    // Only a whole path part made of two dots climbs; a file name that merely begins with them is
    // looked up as usual.
    EXPECT_NE(files->fullPathForFilename("..hidden.png"), "");
}

TEST_F(FileUtilsTest, ContentNamesMustStayInsideTheResources) {
    struct Case {
        const char* name;
        bool inside;
    };
    // The name alone is judged: dot.png is accepted although the tree has no such file.
    // "images/.." is refused even though it leads only back to the root, and so are absolute and
    // empty names.
    const Case cases[] = {
        {"dot.png", true},     {"images/dot.png", true},        {"a..b.png", true},   {"/etc/passwd", false},
        {"../dot.png", false}, {"images/../../dot.png", false}, {"images/..", false}, {"", false},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so that exactly one line per refused name, and none for an
        // accepted one, can be counted.
        iotest::LogCapture logs;
        EXPECT_EQ(engine::FileUtils::isContentName(c.name), c.inside) << c.name;
        EXPECT_EQ(logs.lines.size(), c.inside ? 0u : 1u) << c.name << "\n" << logs.joined();
    }
}
