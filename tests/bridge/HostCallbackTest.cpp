// The host's call-backs, invoked from Java as the host invokes them, and the
// custom events they post on the running scene.
#include <memory>
#include <optional>

#include "JvmFixture.h"
#include "bridge/NativeInterface.h"
#include "engine/base/Value.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/testing/Harness.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// What a listener saw: the flag a boxed value carried, or none for no user data.
using Received = std::vector<std::optional<bool>>;

// The harness starts without a scene, so each test decides whether and when one runs. Listeners go
// to the Director's dispatcher and can be added before any scene exists.
class HostCallbackTest : public BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        harness_ = std::make_unique<engine::Harness>();
    }
    void TearDown() override {
        harness_.reset();
        BridgeTest::TearDown();
    }

    void runScene() { harness_->runScene(engine::Scene::create()); }

    // Each name has its own list. std::map does not move its elements, so the reference held by
    // the listener stays valid when other names are added. No user data is kept as nullopt, apart
    // from a boxed false. Listening twice to one name would record each event twice.
    Received& listen(const std::string& name) {
        auto& received = received_[name];
        engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            name, [&received](engine::EventCustom* event) {
                auto* boxed = static_cast<engine::Value*>(event->getUserData());
                received.push_back(boxed ? std::optional<bool>(boxed->asBool()) : std::nullopt);
            });
        return received;
    }

    std::unique_ptr<engine::Harness> harness_;
    std::map<std::string, Received> received_;
};

TEST_F(HostCallbackTest, VideoCompletionsPostTheirFlagsAfterATenthOfASecond) {
    runScene();
    Received& got = listen("Video_Completed");
    // Both completions are made before any frame runs, so each must keep its own flag and they
    // must arrive in call order.
    testhost::callWithFlag("videoAdCompleted", false);
    testhost::callWithFlag("videoAdCompleted", true);
    harness_->step(5);  // 0.083 s
    EXPECT_THAT(got, IsEmpty());
    harness_->step(2);  // 0.117 s
    EXPECT_THAT(got, ElementsAre(false, true));
    // A timer that kept repeating every 0.1 s would add about ten more events in this second.
    harness_->advance(1.0f);
    EXPECT_EQ(got.size(), 2u) << "each completion posts once";
}

TEST_F(HostCallbackTest, DispatchVideoCompletedFromGameCodeIsDeferredTheSameWay) {
    runScene();
    Received& got = listen("Video_Completed");
    // Called directly from native code, without the JVM, yet it must wait as long: five frames of
    // 1/60 s fall short of 0.1 s, and seven pass it.
    dispatchVideoCompleted(true);
    harness_->step(5);
    EXPECT_THAT(got, IsEmpty());
    harness_->step(2);
    EXPECT_THAT(got, ElementsAre(true));
}

TEST_F(HostCallbackTest, PermissionResultPostsOneFrameLater) {
    runScene();
    Received& got = listen("PermissionsResultExternalStorage");
    testhost::callWithFlag("permissionResult", true);
    EXPECT_THAT(got, IsEmpty()) << "never inside the host's call";
    harness_->step(2);
    EXPECT_THAT(got, ElementsAre(true));
    testhost::callWithFlag("permissionResult", false);
    harness_->step(2);
    EXPECT_THAT(got, ElementsAre(true, false));
}

TEST_F(HostCallbackTest, PermissionResultWithNobodyListeningHasNoEffect) {
    runScene();
    // Listening to a different name shows that the result is not delivered under the wrong event.
    Received& other = listen("Video_Completed");
    testhost::callWithFlag("permissionResult", true);
    harness_->step(3);
    EXPECT_THAT(other, IsEmpty());
}

// No frame is run in this test, so the event can only come from inside the call. A false flag
// leaves just a log line.
TEST_F(HostCallbackTest, HintPostsAtOnceOnlyWhenDone) {
    runScene();
    Received& got = listen("ShareDeHint");
    testhost::callWithFlag("hintNormCompleted", false);
    EXPECT_THAT(got, IsEmpty());
    EXPECT_TRUE(logged("NativeInterface: ヒントを得るためのノルマをこなしていない"));
    testhost::callWithFlag("hintNormCompleted", true);
    EXPECT_THAT(got, ElementsAre(std::nullopt)) << "dispatched within the call, without data";
    EXPECT_TRUE(logged("NativeInterface: ヒントを得るためのノルマ達成"));
}

TEST_F(HostCallbackTest, TweetPostsAfterATenthOfASecondOnlyWhenDone) {
    runScene();
    Received& got = listen("XXXXX");
    testhost::callWithFlag("tweetCompleted", false);
    // Half a second is well past the 0.1 s delay, so an empty list means no event rather than a
    // late one.
    harness_->advance(0.5f);
    EXPECT_THAT(got, IsEmpty());
    EXPECT_TRUE(logged("NativeInterface: ツイートのノルマをこなしていない"));
    testhost::callWithFlag("tweetCompleted", true);
    // The log line is written during the call, before any frame; only the event is delayed.
    EXPECT_TRUE(logged("NativeInterface: ツイート完了"));
    harness_->step(5);
    EXPECT_THAT(got, IsEmpty());
    harness_->step(2);
    EXPECT_THAT(got, ElementsAre(std::nullopt));
}

// Listeners are in place before the calls, so the empty lists mean that the news was dropped, not
// that nobody was there to hear it.
TEST_F(HostCallbackTest, CallBacksWithNoRunningSceneAreDropped) {
    Received& video = listen("Video_Completed");
    Received& permission = listen("PermissionsResultExternalStorage");
    Received& hint = listen("ShareDeHint");
    Received& tweet = listen("XXXXX");
    testhost::callWithFlag("videoAdCompleted", true);
    testhost::callWithFlag("permissionResult", true);
    testhost::callWithFlag("hintNormCompleted", true);
    testhost::callWithFlag("tweetCompleted", true);
    EXPECT_TRUE(logged("NativeInterface: no running scene, Video_Completed dropped"));
    runScene();  // a scene arriving later does not revive the news
    // Long enough for a call-back held over with a 0.1 s delay to show itself on the new scene.
    harness_->advance(0.5f);
    EXPECT_THAT(video, IsEmpty());
    EXPECT_THAT(permission, IsEmpty());
    EXPECT_THAT(hint, IsEmpty());
    EXPECT_THAT(tweet, IsEmpty());
}

TEST_F(HostCallbackTest, PendingNewsDiesWithItsScene) {
    runScene();
    Received& got = listen("Video_Completed");
    testhost::callWithFlag("videoAdCompleted", true);
    // No frame has run since the completion, so its delay is still pending when the scene is
    // replaced.
    harness_->runScene(engine::Scene::create());
    harness_->advance(0.5f);
    EXPECT_THAT(got, IsEmpty()) << "the delay ran on the scene that was replaced";
}

TEST_F(HostCallbackTest, WindowSizeIsTheDirectorsSizeInPoints) {
    runScene();
    const engine::Size size = engine::Director::getInstance()->getWinSize();
    // A size of zero would let the comparisons below pass without measuring anything.
    ASSERT_GT(size.width, 0.0f);
    EXPECT_FLOAT_EQ(testhost::callFloat("windowSizeX"), size.width);
    EXPECT_FLOAT_EQ(testhost::callFloat("windowSizeY"), size.height);
    // With equal sides, a mix-up of X and Y would go unnoticed.
    EXPECT_NE(size.width, size.height);
    char line[64];
    // %f writes six decimals, so a width of 320 is expected in the log as 320.000000.
    snprintf(line, sizeof line, "NativeInterface: windowSizeX %f", size.width);
    EXPECT_TRUE(logged("NativeInterface: windowSizeX"));
    EXPECT_TRUE(logged(line));
    snprintf(line, sizeof line, "NativeInterface: windowSizeY %f", size.height);
    EXPECT_TRUE(logged("NativeInterface: windowSizeY"));
    EXPECT_TRUE(logged(line));
}

}  // namespace
