// The package's resource source over a stand-in asset manager that holds
// the game's content: it reads what the folder source reads, byte for byte,
// tells files from folders the way the asset manager lets it, and answers a
// missing asset with a reason.
#include <gtest/gtest.h>

#include <string>

#include "AssetManagerResourceSource.h"
#include "FolderAssetManager.h"
#include "engine/io/FolderResourceSource.h"

namespace {

// The fixture owns the manager. The sources are locals of each test body, so they are gone before
// TearDown closes it.
class AssetManagerResourceSourceTest : public ::testing::Test {
protected:
    void SetUp() override { manager_ = FolderAssetManager::open(STROVELLE_RESOURCES_DIR); }
    void TearDown() override { FolderAssetManager::close(manager_); }

    AAssetManager* manager_ = nullptr;
};

TEST_F(AssetManagerResourceSourceTest, ReadsWhatTheFolderHolds) {
    const AssetManagerResourceSource assets(manager_);
    const engine::FolderResourceSource folder(STROVELLE_RESOURCES_DIR);
    for (const char* path : {"data/Stage.plist", "data/gray.fsh", "/data/Levels.plist"}) {
        SCOPED_TRACE(path);
        std::string fromAssets, fromFolder, why;
        ASSERT_TRUE(assets.read(path, fromAssets, why)) << why;
        ASSERT_TRUE(folder.read(std::string(path).substr(path[0] == '/'), fromFolder, why)) << why;
        // Two empty strings would compare equal, so emptiness is ruled out first.
        EXPECT_FALSE(fromAssets.empty());
        EXPECT_EQ(fromAssets, fromFolder);
    }
}

TEST_F(AssetManagerResourceSourceTest, TellsFilesFromFolders) {
    const AssetManagerResourceSource assets(manager_);
    struct Case {
        const char* path;
        bool file;
        bool folder;
    };
    const Case cases[] = {
        {"data/Stage.plist", true, false},
        {"data", false, true},
        {"data/", false, true},
        {"no/such/thing.png", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(assets.isFile(c.path), c.file);
        EXPECT_EQ(assets.isDirectory(c.path), c.folder);
    }
}

TEST_F(AssetManagerResourceSourceTest, AMissingAssetSaysWhy) {
    const AssetManagerResourceSource assets(manager_);
    std::string out = "untouched", why;
    EXPECT_FALSE(assets.read("images/missing.png", out, why));
    EXPECT_FALSE(why.empty());
    // A null manager must give plain failures, even for a file the real manager holds.
    const AssetManagerResourceSource none(nullptr);
    EXPECT_FALSE(none.isFile("data/Stage.plist"));
    EXPECT_FALSE(none.read("data/Stage.plist", out, why));
}

TEST_F(AssetManagerResourceSourceTest, ItsPathsAreNotDiskPaths) {
    const AssetManagerResourceSource assets(manager_);
    std::string relative;
    // A path built on root() comes back without that prefix, while the same file named by its
    // place on disk is refused.
    ASSERT_TRUE(assets.relativePathOf(assets.root() + "data/Stage.plist", relative));
    EXPECT_EQ(relative, "data/Stage.plist");
    EXPECT_FALSE(assets.relativePathOf(std::string(STROVELLE_RESOURCES_DIR) + "/data/Stage.plist", relative));
}

}  // namespace
