/*
 * Checks what Application::getInstance() answers as application objects come and go: the one
 * created last stays current when an older one dies, and null is answered once none is left. A
 * counting subclass makes lifecycle calls through the base pointer visible.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/Application.h"

using engine::Application;

namespace {

class CountingApplication : public Application {
public:
    bool applicationDidFinishLaunching() override {
        ++launches;
        return true;
    }
    void applicationDidEnterBackground() override { ++backgrounds; }
    void applicationWillEnterForeground() override { ++foregrounds; }

    int launches = 0;
    int backgrounds = 0;
    int foregrounds = 0;
};

TEST(ApplicationTest, InstanceIsTheLiveObjectAndClearsWhenItDies) {
    // Needs a clean start: an application left alive by another test would fail here.
    ASSERT_EQ(Application::getInstance(), nullptr);
    {
        CountingApplication app;
        EXPECT_EQ(Application::getInstance(), &app);
        // The engine drives the lifecycle through the base pointer.
        Application* current = Application::getInstance();
        EXPECT_TRUE(current->applicationDidFinishLaunching());
        current->applicationDidEnterBackground();
        current->applicationWillEnterForeground();
        EXPECT_EQ(app.launches, 1);
        EXPECT_EQ(app.backgrounds, 1);
        EXPECT_EQ(app.foregrounds, 1);
    }
    // The block above has ended, so the object's destructor has already run.
    EXPECT_EQ(Application::getInstance(), nullptr);
}

TEST(ApplicationTest, OlderObjectDyingKeepsTheNewerOneCurrent) {
    std::vector<std::string> lines;
    engine::setLogSink([&](const std::string& line) { lines.push_back(line); });
    auto first = std::make_unique<CountingApplication>();
    auto second = std::make_unique<CountingApplication>();
    // The sink writes to the local `lines`, so it is removed before that vector can go out of
    // scope. Only what the two constructors log is counted.
    engine::setLogSink(nullptr);
    EXPECT_EQ(Application::getInstance(), second.get());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("second application object"), std::string::npos) << lines[0];

    // The older object's destructor may clear the current pointer only if it points to itself;
    // here it points to `second`.
    first.reset();
    EXPECT_EQ(Application::getInstance(), second.get());
    second.reset();
    EXPECT_EQ(Application::getInstance(), nullptr);
}

}  // namespace
