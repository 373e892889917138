// The desktop runner's Java host: what the game sees when it plays on the
// desktop with a JVM.
#include <memory>

#include "JvmFixture.h"
#include "bridge/DesktopJvm.h"
#include "bridge/NativeInterfaceCpp.h"
#include "engine/base/Value.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/testing/Harness.h"

namespace {

using ::testing::ElementsAre;

// The harness and its scene are created after the base fixture is set up and destroyed before it
// is torn down, so the engine side never outlasts the bridge it listens to.
class DesktopHostTest : public BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        harness_ = std::make_unique<engine::Harness>();
        harness_->runScene(engine::Scene::create());
    }
    void TearDown() override {
        harness_.reset();
        BridgeTest::TearDown();
    }

    // Adds one flag to flags_ for each event of this name. An event without user data counts as
    // false, so expecting true demands a boxed true. All names share the one list, so a test that
    // listened to two could not tell their events apart. The returned reference is to the member,
    // so it stays valid as flags arrive.
    std::vector<bool>& listen(const std::string& name) {
        engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            name, [this](engine::EventCustom* event) {
                auto* boxed = static_cast<engine::Value*>(event->getUserData());
                flags_.push_back(boxed && boxed->asBool());
            });
        return flags_;
    }

    std::unique_ptr<engine::Harness> harness_;
    std::vector<bool> flags_;
};

TEST_F(DesktopHostTest, RewardedVideoIsReadyAndCompletesWithTheReward) {
    std::vector<bool>& completed = listen("Video_Completed");
    EXPECT_TRUE(getIsConnected());
    EXPECT_TRUE(isEnableShowVideoAdStir());
    // The game only shows videos of this network; anything else is "no video".
    EXPECT_STREQ(getIncentiveVideoAdType(), "S");
    EXPECT_TRUE(showVideoAdStir());
    // The test makes no call-back itself: the event has to come from the host's own response to
    // showVideoAdStir, within 0.12 s of engine time.
    harness_->advance(0.12f);
    EXPECT_THAT(completed, ElementsAre(true));
}

TEST_F(DesktopHostTest, StoragePermissionIsGrantedThroughTheCallBack) {
    std::vector<bool>& granted = listen("PermissionsResultExternalStorage");
    EXPECT_TRUE(permissionCheckExternalStorage());
    EXPECT_TRUE(requestPermissionExternalStorage());
    // The boolean above only answers the request; the grant itself arrives as an event, for which
    // two frames are enough.
    harness_->step(2);
    EXPECT_THAT(granted, ElementsAre(true));
}

TEST_F(DesktopHostTest, HasEveryMethodTheGameCallsWithItsSignature) {
    // A missing method is silent by design, so look each one up directly.
    const char* activity = "jp/velmorat/Strovelle/Strovelle";
    const char* incentive = "jp/velmorat/Incentive/IncentiveManager";
    struct Method {
        const char* cls;
        const char* name;
        const char* signature;
    };
    // The third column holds JNI descriptors, which must match the Java method exactly: (JI)V
    // takes a long and an int and returns nothing, so a host method with two ints would not be
    // found. The return type counts too: showPopAdReviewRequestWithTag answers a boolean (Z) while
    // showPopAdInterstitialWithTag answers nothing (V). A row must change together with the bridge
    // call it mirrors.
    const Method methods[] = {
        {activity, "setWindowSize", "(FF)V"},
        {activity, "onSceneEnter", "(I)V"},
        {activity, "rankingShowLeaderBoard", "(I)V"},
        {activity, "rankingReportScore", "(JI)V"},
        {activity, "launchWebView", "(Ljava/lang/String;)V"},
        {activity, "addWebView", "(Ljava/lang/String;)V"},
        {activity, "closeWebView", "()V"},
        {activity, "launchTwitterWithMessage", "(Ljava/lang/String;)V"},
        {activity, "launchTwitterWithImage", "(Ljava/lang/String;Ljava/lang/String;)V"},
        {activity, "oauthLaunchTwitterWithMessage", "(Ljava/lang/String;)V"},
        {activity, "oauthLaunchTwitterWithImage", "(Ljava/lang/String;Ljava/lang/String;)V"},
        {activity, "showReviewPopup", "()V"},
        {activity, "reportFlurryWithGameCount", "(I)V"},
        {activity, "reportFlurryWithEvent", "(Ljava/lang/String;)V"},
        {activity, "showOptionalAd", "(I)V"},
        {activity, "showOptionalAdRank", "()V"},
        {activity, "showIndicator", "()V"},
        {activity, "hideIndicator", "()V"},
        {activity, "showHintAlert", "(Ljava/lang/String;I)V"},
        {activity, "showPopAdInterstitialWithTag", "(Ljava/lang/String;)V"},
        {activity, "showPopAdReviewRequestWithTag", "(Ljava/lang/String;)Z"},
        {activity, "getIsConnected", "()Z"},
        {activity, "permissionCheckExternalStorage", "()Z"},
        {activity, "requestPermissionExternalStorage", "()Z"},
        {incentive, "showVideoAdStir", "()Z"},
        {incentive, "isEnableShowVideoAdStir", "()Z"},
        {incentive, "getIncentiveVideoAdType", "()Ljava/lang/String;"},
    };
    JNIEnv* env = testhost::env();
    for (const Method& m : methods) {
        jclass cls = env->FindClass(m.cls);
        // Without its class a method cannot be looked up, so this ends the test, while a missing
        // method lets the loop go on.
        ASSERT_NE(cls, nullptr) << m.cls;
        EXPECT_NE(env->GetStaticMethodID(cls, m.name, m.signature), nullptr) << m.name;
        // A failed lookup leaves NoSuchMethodError pending, and most JNI calls are not allowed in
        // that state. Clearing it lets the loop report every missing method in one run.
        env->ExceptionClear();
        // FindClass gives a new local reference for each row, so it is released here rather than
        // left to pile up.
        env->DeleteLocalRef(cls);
    }
}

TEST_F(DesktopHostTest, ASecondJvmIsRefused) {
    EXPECT_FALSE(bridge::startDesktopJvm("", false));
    EXPECT_TRUE(logged("NativeInterface: a JVM is already running in this process"));
    EXPECT_TRUE(getIsConnected()) << "the running JVM is untouched";
}

}  // namespace
