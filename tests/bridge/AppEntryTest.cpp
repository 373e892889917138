/*
 * Checks that the entry point builds one application from the registered factory, holds the last
 * reference to it, and answers false with a log line when no factory is set. Application and
 * factory outlive a test body, so the fixture clears both before the base teardown.
 */
#include "JvmFixture.h"
#include "bridge/AppEntry.h"

namespace {

// Counts live instances through the caller's int, which must outlive the object.
struct FakeApplication {
    explicit FakeApplication(int* alive) : alive(alive) { ++*alive; }
    ~FakeApplication() { --*alive; }
    int* alive;
};

class AppEntryTest : public BridgeTest {
protected:
    void TearDown() override {
        bridge::resetApplication();
        bridge::setApplicationFactory(nullptr);
        BridgeTest::TearDown();
    }
};

TEST_F(AppEntryTest, InitLogsUnderMainAndCreatesTheApplicationOnce) {
    int alive = 0;
    int made = 0;
    bridge::setApplicationFactory([&] {
        ++made;
        return std::make_shared<FakeApplication>(&alive);
    });
    EXPECT_TRUE(strovelleAppInit());
    EXPECT_TRUE(strovelleAppInit());
    EXPECT_EQ(made, 1);
    EXPECT_EQ(alive, 1);
    EXPECT_NE(bridge::getApplication(), nullptr);
    ASSERT_FALSE(logLines().empty());
    // rfind from position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(logLines().front().rfind("main: ", 0), 0u);

    bridge::resetApplication();
    EXPECT_EQ(alive, 0) << "the entry point owned the object";
}

TEST_F(AppEntryTest, InitWithoutARegisteredGameAnswersFalse) {
    // The game registers its own factory when the library loads.
    bridge::setApplicationFactory(nullptr);
    EXPECT_FALSE(strovelleAppInit());
    EXPECT_EQ(bridge::getApplication(), nullptr);
    EXPECT_TRUE(logged("main: no application factory registered"));
}

}  // namespace
