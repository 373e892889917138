// Host calls made while the host is still starting: held, then delivered in
// the order they were made, against the recording Java host.
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include "JvmFixture.h"
#include "bridge/HostCallGate.h"
#include "bridge/NativeInterfaceCpp.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class HostCallGateTest : public BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        testhost::reset();
    }
    void TearDown() override {
        // A failed test must not leave every later call queued.
        if (!gate().isOpen()) gate().finishStart();
        BridgeTest::TearDown();
    }
    static bridge::HostCallGate& gate() { return bridge::HostCallGate::instance(); }
};

TEST_F(HostCallGateTest, CallsDuringTheStartAreHeldThenDeliveredInOrder) {
    gate().beginStart();
    setWindowSize(320.0f, 480.0f);
    // The queued call keeps its own copy of the text, not the caller's buffer.
    char page[16];
    std::strcpy(page, "appinfo");
    launchWebView(page);
    std::strcpy(page, "overwritten");
    onSceneEnter(1);
    EXPECT_THAT(testhost::takeCalls(), IsEmpty());

    // A call that answers cannot be queued: it waits for the host.
    std::atomic<bool> answered{false};
    std::thread asker([&] {
        (void)getIsConnected();
        answered = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(answered.load());

    gate().finishStart();
    asker.join();
    EXPECT_TRUE(answered.load());
    EXPECT_THAT(testhost::takeCalls(),
                ElementsAre("setWindowSize(320.0, 480.0)", "launchWebView(\"appinfo\")", "onSceneEnter(1)",
                            "getIsConnected()"));
}

TEST_F(HostCallGateTest, WithNoStartUnderWayCallsGoStraightThrough) {
    onSceneEnter(3);
    EXPECT_THAT(testhost::takeCalls(), ElementsAre("onSceneEnter(3)"));
}

TEST_F(HostCallGateTest, ACallMadeWhileTheQueueIsDeliveredComesAfterIt) {
    gate().beginStart();
    // The first queued work makes two calls while the queue is being
    // delivered: they were made after the call queued behind it.
    gate().runOrQueue([] {
        onSceneEnter(1);
        onSceneEnter(2);
    });
    onSceneEnter(3);
    gate().finishStart();
    EXPECT_THAT(testhost::takeCalls(), ElementsAre("onSceneEnter(3)", "onSceneEnter(1)", "onSceneEnter(2)"));
}

}  // namespace
