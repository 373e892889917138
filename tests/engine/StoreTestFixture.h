#pragma once
// The store tests' common ground: a store file in a scratch folder holding a
// little progress, and ways to look at what the player and the log were told.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "IoTestHelpers.h"
#include "engine/io/UserDefault.h"
#include "engine/platform/MessageBox.h"

namespace iotest {

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::UserDefault::destroyInstance();
        engine::MessageBox::clearRecorded();
        useStore(dir / "store/UserDefault.sqlite");
    }
    void TearDown() override {
        engine::UserDefault::destroyInstance();
        engine::UserDefault::setStoreFilePath("");
        engine::MessageBox::clearRecorded();
    }

public:
    // Public so a table's set-up functions can use them.
    void useStore(const std::string& path) {
        engine::UserDefault::destroyInstance();
        storePath = path;
        engine::UserDefault::setStoreFilePath(storePath);
    }
    // The values every case starts from, committed and closed.
    void storeProgress() {
        engine::UserDefault* store = engine::UserDefault::getInstance();
        store->setIntegerForKey("Strovelle_NumberGem", 1234);
        store->setStringForKey("name", "batter");
        store->setFloatForKey("key_total_timer", 17.5f);
        engine::UserDefault::destroyInstance();
    }
    static void expectProgress(engine::UserDefault* store, const std::string& label) {
        EXPECT_EQ(store->getIntegerForKey("Strovelle_NumberGem"), 1234) << label;
        EXPECT_EQ(store->getStringForKey("name"), "batter") << label;
        EXPECT_EQ(store->getFloatForKey("key_total_timer"), 17.5f) << label;
    }
    // Boxes for the player are raised at a frame's end.
    static void runFrames(int frames) {
        for (int i = 0; i < frames; ++i) engine::UserDefault::endOfFrame();
    }
    static int boxesTitled(const std::string& title) {
        int boxes = 0;
        for (const auto& box : engine::MessageBox::recorded()) boxes += box.title == title;
        return boxes;
    }
    std::vector<std::string> filesBeside(const std::string& tag) const {
        std::vector<std::string> found;
        for (const auto& entry :
             std::filesystem::directory_iterator(std::filesystem::path(storePath).parent_path())) {
            if (entry.path().filename().string().find(tag) != std::string::npos)
                found.push_back(entry.path());
        }
        return found;
    }
    static int linesWith(const LogCapture& logs, const std::string& text) {
        int n = 0;
        for (const std::string& line : logs.lines) n += line.find(text) != std::string::npos;
        return n;
    }

    ScratchDir dir;
    std::string storePath;
};

}  // namespace iotest
