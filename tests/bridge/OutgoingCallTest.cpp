// The game's calls to the host, checked against the recording Java host.
#include <functional>
#include <thread>

#include "JvmFixture.h"
#include "bridge/JniHelper.h"
#include "bridge/NativeInterfaceCpp.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// One call without a result, paired with the exact text the Recorder must hold afterwards; what
// only labels a failure.
struct VoidCase {
    const char* what;
    std::function<void()> call;
    const char* recorded;  // strings as UTF-16 code units, see Recorder
};

// Built on first use and shared by the tests. The recorded name is the host's and can differ from
// the native one: showInterstitialAdWithCount(7) must arrive as showOptionalAd(7). The score
// 5000000001 does not fit in 32 bits, so a narrowing on the way would show up as 705032705. The
// text cases cover multi-byte characters, broken bytes, an embedded NUL and a null pointer.
const std::vector<VoidCase>& voidCases() {
    static const std::vector<VoidCase> cases = {
        {"window size", [] { setWindowSize(320.0f, 568.5f); }, "setWindowSize(320.0, 568.5)"},
        {"scene code", [] { onSceneEnter(5); }, "onSceneEnter(5)"},
        {"leaderboard", [] { rankingShowLeaderBoard(2); }, "rankingShowLeaderBoard(2)"},
        {"64-bit score", [] { rankingReportScore(5000000001LL, 3); }, "rankingReportScore(5000000001, 3)"},
        {"web view", [] { launchWebView("appinfo"); }, "launchWebView(\"appinfo\")"},
        {"add web view", [] { addWebViewJNI("appinfo"); }, "addWebView(\"appinfo\")"},
        {"close web view", [] { closeWebViewJNI(); }, "closeWebView()"},
        {"Japanese tweet",
         [] {
             launchTwitterWithMessage(
                 "\xE3\x83\x9B\xE3\x83\xBC\xE3\x83\xA0\xE3\x83\xA9\xE3\x83\xB3\xEF\xBC\x81");
         },
         "launchTwitterWithMessage(\"\\u30db\\u30fc\\u30e0\\u30e9\\u30f3\\uff01\")"},
        {"tweet with a 4-byte character and an image",
         [] { launchTwitterWithImage("\xE6\x89\x93\xF0\x9F\x8E\x89", "/tmp/ending_cutin_1.png"); },
         "launchTwitterWithImage(\"\\u6253\\ud83c\\udf89\", \"/tmp/ending_cutin_1.png\")"},
        {"invalid bytes arrive as U+FFFD", [] { oauthLaunchTwitterWithMessage("a\xFF b\xE3\x81"); },
         "oauthLaunchTwitterWithMessage(\"a\\ufffd b\\ufffd\")"},
        {"a C string ends at its NUL, and null is empty",
         [] { oauthLaunchTwitterWithImage("a\0b", nullptr); }, "oauthLaunchTwitterWithImage(\"a\", \"\")"},
        {"review popup", [] { showReviewPopup(); }, "showReviewPopup()"},
        {"game count", [] { reportFlurryWithGameCount(12); }, "reportFlurryWithGameCount(12)"},
        {"analytics event", [] { reportFlurryWithEvent("T_GAME_START"); },
         "reportFlurryWithEvent(\"T_GAME_START\")"},
        {"interstitial by count", [] { showInterstitialAdWithCount(7); }, "showOptionalAd(7)"},
        {"interstitial every time", [] { showInterstitialAdEveryTime(); }, "showOptionalAdRank()"},
        {"indicator on", [] { showIndicator(); }, "showIndicator()"},
        {"indicator off", [] { hideIndicator(); }, "hideIndicator()"},
        {"hint alert", [] { showHintAlert("\xE3\x83\x92\xE3\x83\xB3\xE3\x83\x88", -3); },
         "showHintAlert(\"\\u30d2\\u30f3\\u30c8\", -3)"},
        {"pop ad", [] { showPopAdInterstitialWithTag("tag"); }, "showPopAdInterstitialWithTag(\"tag\")"},
    };
    return cases;
}

// hostMethod is the key under which the Recorder is given its answer, so it must match the name at
// the start of recorded.
struct QueryCase {
    const char* hostMethod;
    std::function<bool()> call;
    const char* recorded;
};

// Only queries with a boolean result. getIncentiveVideoAdType returns text and is tested apart,
// and getIsNeedToDisplay is left out because it does not ask the host.
const std::vector<QueryCase>& queryCases() {
    static const std::vector<QueryCase> cases = {
        {"showPopAdReviewRequestWithTag", [] { return showPopAdReviewRequestWithTag("\xE2\x98\x85"); },
         "showPopAdReviewRequestWithTag(\"\\u2605\")"},
        {"getIsConnected", [] { return getIsConnected(); }, "getIsConnected()"},
        {"permissionCheckExternalStorage", [] { return permissionCheckExternalStorage(); },
         "permissionCheckExternalStorage()"},
        {"requestPermissionExternalStorage", [] { return requestPermissionExternalStorage(); },
         "requestPermissionExternalStorage()"},
        {"showVideoAdStir", [] { return showVideoAdStir(); }, "showVideoAdStir()"},
        {"isEnableShowVideoAdStir", [] { return isEnableShowVideoAdStir(); }, "isEnableShowVideoAdStir()"},
    };
    return cases;
}

// Every outgoing call once, for the cases where only "nothing breaks" matters.
void callEverything() {
    for (const VoidCase& c : voidCases()) c.call();
    for (const QueryCase& c : queryCases()) c.call();
    getIncentiveVideoAdType();
}

class OutgoingCallTest : public BridgeTest {};

TEST_F(OutgoingCallTest, EveryVoidCallReachesItsHostMethodWithExactArguments) {
    for (const VoidCase& c : voidCases()) {
        c.call();
        // takeCalls is expected to empty the record, so each round sees its own call alone; an
        // extra or missing host call fails the same check.
        EXPECT_THAT(testhost::takeCalls(), ElementsAre(c.recorded)) << c.what;
    }
}

TEST_F(OutgoingCallTest, EveryBooleanQueryAnswersWhatTheHostAnswers) {
    for (const QueryCase& c : queryCases()) {
        // Both answers are tried, as a bridge that returned a constant would pass with one of
        // them.
        for (bool answer : {true, false}) {
            testhost::setBooleanAnswer(c.hostMethod, answer);
            EXPECT_EQ(c.call(), answer) << c.hostMethod;
            EXPECT_THAT(testhost::takeCalls(), ElementsAre(c.recorded)) << c.hostMethod;
        }
    }
}

TEST_F(OutgoingCallTest, StringQueryComesBackAsUtf8) {
    // "動画" + U+1F3AC, then a lone surrogate that has no UTF-8 form.
    testhost::setStringAnswer("getIncentiveVideoAdType", u"\u52D5\u753B\xD83C\xDFACNet");
    // The pair D83C DFAC has to be joined into U+1F3AC and written as the four bytes F0 9F 8E AC.
    // Encoding each half on its own would give six bytes.
    EXPECT_STREQ(getIncentiveVideoAdType(),
                 "\xE5\x8B\x95\xE7\x94\xBB\xF0\x9F\x8E\xAC"
                 "Net");
    testhost::setStringAnswer("getIncentiveVideoAdType", u"\xD800x");
    // The lone D800 becomes U+FFFD, which is EF BF BD in UTF-8, and the x after it survives.
    EXPECT_STREQ(getIncentiveVideoAdType(), "\xEF\xBF\xBDx");
    EXPECT_THAT(testhost::takeCalls(), ElementsAre("getIncentiveVideoAdType()", "getIncentiveVideoAdType()"));
}

TEST_F(OutgoingCallTest, NeedToDisplayIsTrueWithoutAskingTheHost) {
    EXPECT_TRUE(getIsNeedToDisplay());
    EXPECT_THAT(testhost::takeCalls(), IsEmpty());
}

TEST_F(OutgoingCallTest, ThrowingHostMethodAnswersNeutralAndTheNextCallWorks) {
    testhost::setBooleanAnswer("getIsConnected", true);
    // The throw is armed for one call only. The first query therefore gives the neutral false
    // although the host's answer is set to true, and the second gives true, which shows that no
    // exception stayed pending.
    testhost::throwOnNextCall("getIsConnected");
    EXPECT_FALSE(getIsConnected());
    EXPECT_TRUE(getIsConnected());

    testhost::setStringAnswer("getIncentiveVideoAdType", u"net");
    testhost::throwOnNextCall("getIncentiveVideoAdType");
    EXPECT_STREQ(getIncentiveVideoAdType(), "");
    EXPECT_STREQ(getIncentiveVideoAdType(), "net");

    testhost::throwOnNextCall("launchWebView");
    launchWebView("appinfo");
    onSceneEnter(1);
    // Calls that threw are in the record too, so the failure happened in the host and the bridge
    // did not retry or skip anything.
    EXPECT_THAT(testhost::takeCalls(),
                ElementsAre("getIsConnected()", "getIsConnected()", "getIncentiveVideoAdType()",
                            "getIncentiveVideoAdType()", "launchWebView(\"appinfo\")", "onSceneEnter(1)"));
    // logged compares whole lines, so the class, the method, the exception type and its message
    // must all match exactly.
    EXPECT_TRUE(
        logged("NativeInterface: jp/velmorat/Strovelle/Strovelle.getIsConnected threw "
               "java.lang.IllegalStateException: host failure in getIsConnected"));
    EXPECT_TRUE(
        logged("NativeInterface: jp/velmorat/Strovelle/Strovelle.launchWebView threw "
               "java.lang.IllegalStateException: host failure in launchWebView"));
}

TEST_F(OutgoingCallTest, CallsFromAnotherThreadAttachReachTheHostAndDetachAtThreadEnd) {
    testhost::setBooleanAnswer("isEnableShowVideoAdStir", true);
    bool answer = false;
    bool attachedWhileRunning = false;
    std::thread worker([&] {
        answer = isEnableShowVideoAdStir();
        reportFlurryWithEvent("E_TWITTER");
        // This has to come after a bridge call. threadNamed uses testhost::env, which aborts on a
        // thread that is not attached, and it is the bridge that attaches this one.
        attachedWhileRunning = testhost::threadNamed("strovelle-native");
    });
    // The worker writes the two flags without a lock; they may be read only after the join. The
    // join also ensures that the thread has ended before its name is looked up again.
    worker.join();
    EXPECT_TRUE(answer);
    EXPECT_TRUE(attachedWhileRunning);
    EXPECT_FALSE(testhost::threadNamed("strovelle-native"));
    EXPECT_THAT(testhost::takeCalls(),
                ElementsAre("isEnableShowVideoAdStir()", "reportFlurryWithEvent(\"E_TWITTER\")"));
}

TEST_F(OutgoingCallTest, CallsLetGoOfTheirHostStrings) {
    // This thread has no Java frame that would free references for it: a
    // string the bridge forgot to delete stays reachable for ever.
    launchTwitterWithImage("first", "second");
    // callBoolean also gives false when the method cannot be found, so a missing Recorder method
    // cannot pass for a collected string.
    EXPECT_TRUE(testhost::callBoolean("lastStringCollected"));
    EXPECT_THAT(testhost::takeCalls(), ElementsAre("launchTwitterWithImage(\"first\", \"second\")"));
}

TEST_F(OutgoingCallTest, WithoutHostClassesEveryQueryIsNeutralAndNothingIsLogged) {
    // Set to true first, so that a false further down can only mean the host was not reached. The
    // same answer then proves at the end that the lookup works again.
    testhost::setBooleanAnswer("getIsConnected", true);
    jobject empty = testhost::isolatedLoader({});
    ASSERT_NE(empty, nullptr);
    // Only the bridge's lookups go through this loader. The testhost helpers call FindClass
    // themselves and still find the Recorder.
    bridge::JniHelper::setClassLoader(testhost::env(), empty);
    for (const QueryCase& c : queryCases()) EXPECT_FALSE(c.call()) << c.hostMethod;
    EXPECT_STREQ(getIncentiveVideoAdType(), "");
    callEverything();
    // The bridge is switched back before the reference is released, so it is never left set to a
    // loader this test has dropped.
    bridge::JniHelper::setClassLoader(testhost::env(), nullptr);
    testhost::dropLoader(empty);

    EXPECT_THAT(testhost::takeCalls(), IsEmpty());
    EXPECT_THAT(logLines(), IsEmpty());
    EXPECT_TRUE(getIsConnected()) << "the host is reachable again";
}

TEST_F(OutgoingCallTest, MissingMethodOfAnExistingClassIsNeutralAndTheNextCallWorks) {
    jobject partial = testhost::isolatedLoader({STROVELLE_PARTIAL_HOST_JAR});
    ASSERT_NE(partial, nullptr);
    bridge::JniHelper::setClassLoader(testhost::env(), partial);
    // Each lookup that fails is followed by getIsConnected, which this jar does answer. An
    // exception left over from the failed lookup would disturb that call.
    onSceneEnter(1);  // exists only with another signature
    EXPECT_FALSE(permissionCheckExternalStorage());
    EXPECT_TRUE(getIsConnected());
    EXPECT_FALSE(isEnableShowVideoAdStir());  // no rewarded-video class at all
    EXPECT_TRUE(getIsConnected());
    callEverything();
    EXPECT_TRUE(getIsConnected());
    bridge::JniHelper::setClassLoader(testhost::env(), nullptr);
    testhost::dropLoader(partial);
    EXPECT_THAT(testhost::takeCalls(), IsEmpty()) << "the recording host was not consulted";
    EXPECT_THAT(logLines(), IsEmpty());
}

TEST_F(OutgoingCallTest, WithoutAJvmEveryCallIsNeutral) {
    // The pointer is kept because clearing it does not stop the JVM, and the process cannot start
    // another; later tests need it back.
    JavaVM* vm = bridge::JniHelper::getJavaVM();
    // Must come before the pointer is cleared: the testhost helpers get their JVM from JniHelper
    // too and would abort without it. For the same reason takeCalls waits until the pointer is
    // restored.
    testhost::setBooleanAnswer("getIsConnected", true);
    bridge::JniHelper::setJavaVM(nullptr);
    EXPECT_EQ(bridge::JniHelper::getEnv(), nullptr);
    for (const QueryCase& c : queryCases()) EXPECT_FALSE(c.call()) << c.hostMethod;
    EXPECT_STREQ(getIncentiveVideoAdType(), "");
    EXPECT_TRUE(getIsNeedToDisplay());
    callEverything();
    bridge::JniHelper::setJavaVM(vm);
    EXPECT_THAT(testhost::takeCalls(), IsEmpty());
}

TEST_F(OutgoingCallTest, FailedClassLookupLeavesNoPendingException) {
    JNIEnv* env = testhost::env();
    EXPECT_EQ(bridge::JniHelper::findClass(env, "jp/velmorat/NoSuchHost"), nullptr);
    EXPECT_FALSE(env->ExceptionCheck());
    // A lookup that succeeds straight after the failed one shows that the thread is still usable.
    jclass found = bridge::JniHelper::findClass(env, "jp/velmorat/Strovelle/Strovelle");
    EXPECT_NE(found, nullptr);
    // No Frame surrounds this test, so the reference is freed by hand.
    env->DeleteLocalRef(found);
}

}  // namespace
