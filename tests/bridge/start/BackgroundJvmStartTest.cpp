// The JVM started on its own thread, as the desktop runner does: calls the
// game makes before it is up reach the host once it is. Its own process, as a
// process has one JVM; the calls are made before any test runs.
#include <string>
#include <vector>

#include "JvmFixture.h"
#include "bridge/DesktopJvmStart.h"
#include "bridge/HostCallGate.h"
#include "bridge/JniHelper.h"
#include "bridge/NativeInterfaceCpp.h"

namespace {

using ::testing::ElementsAre;

struct EarlyCalls {
    bool madeWhileStarting = false;
    bool started = false;
    bool jvmReadyWhenAnswered = false;
    std::vector<std::string> recorded;  // taken before a test's fixture clears the recorder
};
EarlyCalls early;

class BackgroundJvmStartTest : public BridgeTest {};

TEST_F(BackgroundJvmStartTest, CallsMadeBeforeTheJvmIsUpAreDeliveredInOrder) {
    ASSERT_TRUE(early.started);
    EXPECT_TRUE(early.madeWhileStarting);
    EXPECT_TRUE(early.jvmReadyWhenAnswered);
    EXPECT_THAT(early.recorded,
                ElementsAre("setWindowSize(320.0, 480.0)", "onSceneEnter(1)", "getIsConnected()"));
}

TEST_F(BackgroundJvmStartTest, TheGameThreadCallsOnAfterTheStartingThreadEnded) {
    onSceneEnter(4);
    EXPECT_THAT(testhost::takeCalls(), ElementsAre("onSceneEnter(4)"));
}

}  // namespace

// Listing the tests runs no environment, so starts no JVM.
class EarlyCallsEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        bridge::DesktopJvmStart start(STROVELLE_HOST_JAR, true);
        early.madeWhileStarting = !bridge::HostCallGate::instance().isOpen();
        setWindowSize(320.0f, 480.0f);
        onSceneEnter(1);
        (void)getIsConnected();
        early.jvmReadyWhenAnswered = bridge::JniHelper::getJavaVM() != nullptr;
        early.started = start.join();
        if (early.started) early.recorded = testhost::takeCalls();
    }
};

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new EarlyCallsEnvironment);
    return RUN_ALL_TESTS();
}
