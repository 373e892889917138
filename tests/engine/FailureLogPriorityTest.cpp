// A failure's line must survive a log filtered by priority (Android's log, the
// runner's stderr): each one is written at Warning or Error, never at Info.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "IoTestHelpers.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/platform/GLView.h"
#include "engine/platform/MessageBox.h"
#include "engine/sprites/Image.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"

namespace {

// One captured log line, with its tag, if there is one, put in front of the text.
struct Seen {
    engine::LogPriority priority;
    std::string line;
};

const char* priorityName(engine::LogPriority priority) {
    switch (priority) {
        case engine::LogPriority::Debug:
            return "Debug";
        case engine::LogPriority::Info:
            return "Info";
        case engine::LogPriority::Warning:
            return "Warning";
        case engine::LogPriority::Error:
            return "Error";
    }
    // Reached only by a value outside the four enumerators. With no default label above, a
    // compiler can warn when a new one is left out.
    return "?";
}

class FailureLogPriorityTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Holds `this`, so TearDown has to take it out before the fixture goes away.
        engine::setLogOutput([this](engine::LogPriority priority, const char* tag, const char* text) {
            seen.push_back({priority, tag ? std::string(tag) + ": " + text : std::string(text)});
        });
        engine::Director* director = engine::Director::getInstance();
        director->setOpenGLView(std::make_unique<engine::GLView>("test", engine::Size(640, 960)));
        engine::FileUtils::getInstance()->setSearchPaths({dir.path()});
        // Drops any store left open, so that the case which sets a new path gets an instance made
        // after that.
        engine::UserDefault::destroyInstance();
        engine::MessageBox::clearRecorded();
    }
    void TearDown() override {
        engine::UserDefault::destroyInstance();
        // Set on the class and not on the instance destroyed above, so a path chosen by a case has
        // to be replaced here.
        engine::UserDefault::setStoreFilePath("");
        engine::MessageBox::clearRecorded();
        engine::Director::destroyInstance();
        engine::FileUtils::destroyInstance();
        // Comes last, so lines logged while the singletons are destroyed still go to `seen`, which
        // is alive until the fixture is destroyed.
        engine::setLogOutput(nullptr);
    }

    iotest::ScratchDir dir;
    std::vector<Seen> seen;
};

TEST_F(FailureLogPriorityTest, EachFailureIsLoggedAtWarningOrAbove) {
    // A file where a folder should be: nothing can be written beneath it.
    const std::string blocker = dir.write("blocker", "a file, not a folder");
    // Starts with a valid PNG signature, so the failure comes from the content and not from an
    // unknown file type.
    const std::string brokenPng = dir.write("broken.png", "\x89PNG\r\n\x1a\nthe rest is not a picture");
    const std::string brokenPlist = dir.write("broken.plist", "<?xml version=\"1.0\"?><plist><dict><key>");

    struct Case {
        const char* label;
        // Kept as a function so that the failure happens inside the loop, after `seen` has been
        // cleared for its case.
        std::function<void()> provoke;
        const char* fragment;  // in the failure's line, and in no line of a lower priority
    };
    const Case cases[] = {
        {"a missing sprite file", [] { engine::Sprite::create("no_such_picture.png"); },
         "cannot find no_such_picture.png"},
        {"a damaged PNG", [&] { engine::Image::create()->initWithImageFile(brokenPng); },
         "is not a readable image"},
        {"a damaged plist",
         [&] { engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(brokenPlist); }, "bad XML"},
        {"a frame nobody loaded",
         [] { engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("ghost.png"); },
         "no sprite frame named ghost.png"},
        {"a store that cannot be written",
         [&] {
             // The path must be set before getInstance, and it leads beneath a plain file, so no
             // store can be created there.
             engine::UserDefault::setStoreFilePath(blocker + "/UserDefault.sqlite");
             engine::UserDefault::getInstance()->setIntegerForKey("gems", 4);
         },
         "cannot save"},
        {"a file that cannot be written",
         [&] { engine::FileUtils::getInstance()->writeStringToFile("x", blocker + "/out.txt"); },
         "FileUtils: cannot write"},
        {"a refused child", [] { engine::Node::create()->addChild(nullptr); }, "null child"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        seen.clear();
        c.provoke();
        int matched = 0;
        std::string all;
        // Gathered only for the message of the last check, to show what was logged when no line
        // matched.
        for (const Seen& s : seen) all += std::string(priorityName(s.priority)) + " " + s.line + "\n";
        for (const Seen& s : seen) {
            if (s.line.find(c.fragment) == std::string::npos) continue;
            ++matched;
            // The comparison relies on the enumerators rising with severity. Each matching line is
            // checked, so one copy at Info fails the case even beside another at Error.
            EXPECT_GE(s.priority, engine::LogPriority::Warning) << priorityName(s.priority) << " " << s.line;
        }
        // Without this a case that logged nothing would pass, since the loop above checks only
        // lines holding the fragment.
        EXPECT_GT(matched, 0) << "no line holds \"" << c.fragment << "\"; seen:\n" << all;
    }
}

}  // namespace
