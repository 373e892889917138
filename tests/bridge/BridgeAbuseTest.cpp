// The bridge against input and hosts it was not written for: bytes that are
// not UTF-8 in every string argument, throwables that cannot describe
// themselves, a null string answer, and host classes that fail to initialise
// or have methods of the wrong shape. Nothing aborts (the JVM runs with
// -Xcheck:jni), the answers are neutral and the next call works.
#include <functional>
#include <string>
#include <vector>

#include "JvmFixture.h"
#include "bridge/JniHelper.h"
#include "bridge/NativeInterfaceCpp.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct Bytes {
    const char* what;
    std::string utf8;
    std::string recorded;  // as the Recorder quotes it, without the quotes
};

std::string repeated(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

// Expected replacements follow the usual UTF-8 rule: a byte that cannot belong to a character
// gives one U+FFFD, while a well-begun character that stops early gives one for the whole piece.
// So ED A0 80 gives three, as A0 may not follow ED, but F0 9F 8E gives one. Characters above
// U+FFFF are recorded as surrogate pairs, so the last row's 5000 characters are 20000 bytes going
// in and 10000 UTF-16 units coming out.
const std::vector<Bytes>& nastyInputs() {
    static const std::vector<Bytes> inputs = {
        {"4-byte character", "\xF0\x9F\x8E\x89", "\\ud83c\\udf89"},
        {"highest code point", "\xF4\x8F\xBF\xBF", "\\udbff\\udfff"},
        {"encoded surrogate", "\xED\xA0\x80", "\\ufffd\\ufffd\\ufffd"},
        {"overlong slash", "\xC0\xAF", "\\ufffd\\ufffd"},
        {"4-byte character cut short at the end", "x\xF0\x9F\x8E", "x\\ufffd"},
        {"bytes that never start a character", "\xFF\xFE", "\\ufffd\\ufffd"},
        {"many 4-byte characters", repeated("\xF0\x9F\x8E\xAC", 5000), repeated("\\ud83c\\udfac", 5000)},
    };
    return inputs;
}

// One string argument position of one outgoing call.
struct StringSlot {
    const char* what;
    std::function<void(const std::string&)> call;
    // The recorded call around the argument.
    std::string before, after;
};

// A call with two strings has one slot for each of them, with the other argument held plain, so a
// failure points to one position. The text before, the recorded input and the text after must join
// into the whole recorded line, which is why the hint alert's fixed 3 stands in the closing part.
// A new outgoing call with a string argument needs a slot here to be covered.
const std::vector<StringSlot>& stringSlots() {
    static const std::vector<StringSlot> slots = {
        {"web view", [](const std::string& s) { launchWebView(s); }, "launchWebView(\"", "\")"},
        {"add web view", [](const std::string& s) { addWebViewJNI(s); }, "addWebView(\"", "\")"},
        {"tweet", [](const std::string& s) { launchTwitterWithMessage(s); }, "launchTwitterWithMessage(\"",
         "\")"},
        {"tweet text with image", [](const std::string& s) { launchTwitterWithImage(s, "p.png"); },
         "launchTwitterWithImage(\"", "\", \"p.png\")"},
        {"tweet image path", [](const std::string& s) { launchTwitterWithImage("t", s); },
         "launchTwitterWithImage(\"t\", \"", "\")"},
        {"oauth tweet", [](const std::string& s) { oauthLaunchTwitterWithMessage(s); },
         "oauthLaunchTwitterWithMessage(\"", "\")"},
        {"oauth tweet text with image", [](const std::string& s) { oauthLaunchTwitterWithImage(s, "p.png"); },
         "oauthLaunchTwitterWithImage(\"", "\", \"p.png\")"},
        {"oauth tweet image path", [](const std::string& s) { oauthLaunchTwitterWithImage("t", s); },
         "oauthLaunchTwitterWithImage(\"t\", \"", "\")"},
        {"analytics event", [](const std::string& s) { reportFlurryWithEvent(s); },
         "reportFlurryWithEvent(\"", "\")"},
        {"hint alert", [](const std::string& s) { showHintAlert(s, 3); }, "showHintAlert(\"", "\", 3)"},
        {"pop ad", [](const std::string& s) { showPopAdInterstitialWithTag(s); },
         "showPopAdInterstitialWithTag(\"", "\")"},
        {"review request", [](const std::string& s) { showPopAdReviewRequestWithTag(s); },
         "showPopAdReviewRequestWithTag(\"", "\")"},
    };
    return slots;
}

class BridgeAbuseTest : public BridgeTest {};

TEST_F(BridgeAbuseTest, EveryStringArgumentCarriesAnyBytesAndTheNextCallWorks) {
    for (const StringSlot& slot : stringSlots()) {
        for (const Bytes& input : nastyInputs()) {
            SCOPED_TRACE(std::string(slot.what) + ", " + input.what);
            slot.call(input.utf8);
            // A plain call follows each input, because a Java exception left pending by the first
            // would spoil the next JNI call. Both lines must be recorded, and taking them empties
            // the record for the next round.
            onSceneEnter(7);
            EXPECT_THAT(testhost::takeCalls(),
                        ElementsAre(slot.before + input.recorded + slot.after, "onSceneEnter(7)"));
        }
    }
    // Replacing bad bytes is not reported as a failure: the log is still empty after every slot
    // and input.
    EXPECT_THAT(logLines(), IsEmpty());
}

// `described` is a printf format: a %s in it takes the bare method name, and a text such as "?"
// has no place for one.
struct ThrowCase {
    const char* kind;
    const char* described;  // how the log line names what was thrown
};

TEST_F(BridgeAbuseTest, ThrowablesThatCannotDescribeThemselvesStillGiveNeutralAnswers) {
    const std::vector<ThrowCase> kinds = {
        {"error", "java.lang.StackOverflowError: deep in %s"},
        {"toStringThrows", "?"},
        {"toStringNull", "?"},
        {"loneSurrogate", "java.lang.IllegalStateException: bad \xEF\xBF\xBD text"},
    };
    // These answers differ from the neutral ones, so a false or an empty string below can come
    // only from the throw.
    testhost::setBooleanAnswer("getIsConnected", true);
    testhost::setStringAnswer("getIncentiveVideoAdType", u"S");
    for (const ThrowCase& k : kinds) {
        SCOPED_TRACE(k.kind);
        // The throw is armed for one call. The first call must turn it into the neutral answer,
        // and the second must reach the host again and get the real one.
        testhost::throwKindOnNextCall("getIsConnected", k.kind);
        EXPECT_FALSE(getIsConnected());
        EXPECT_TRUE(getIsConnected());
        testhost::throwKindOnNextCall("getIncentiveVideoAdType", k.kind);
        EXPECT_STREQ(getIncentiveVideoAdType(), "");
        EXPECT_STREQ(getIncentiveVideoAdType(), "S");
        // launchWebView gives no answer to inspect, so the onSceneEnter that follows shows that
        // the bridge still works.
        testhost::throwKindOnNextCall("launchWebView", k.kind);
        launchWebView("help");
        onSceneEnter(2);
        // A call that throws is recorded too, so each of the two answering methods appears twice.
        EXPECT_THAT(testhost::takeCalls(),
                    ElementsAre("getIsConnected()", "getIsConnected()", "getIncentiveVideoAdType()",
                                "getIncentiveVideoAdType()", "launchWebView(\"help\")", "onSceneEnter(2)"));
        for (const char* method : {"jp/velmorat/Strovelle/Strovelle.getIsConnected",
                                   "jp/velmorat/Incentive/IncentiveManager.getIncentiveVideoAdType",
                                   "jp/velmorat/Strovelle/Strovelle.launchWebView"}) {
            // Class names here use '/', so the last '.' is the one before the method: the first
            // entry gives "getIsConnected".
            const std::string name = std::string(method).substr(std::string(method).rfind('.') + 1);
            char described[160];
            // For the "error" kind and getIsConnected this gives "java.lang.StackOverflowError:
            // deep in getIsConnected". A format without %s ignores the extra argument, so one call
            // serves all four kinds.
            snprintf(described, sizeof described, k.described, name.c_str());
            EXPECT_TRUE(logged(std::string("NativeInterface: ") + method + " threw " + described))
                << method << " threw " << described;
        }
    }
}

TEST_F(BridgeAbuseTest, NullStringAnswerIsEmpty) {
    JNIEnv* env = testhost::env();
    jclass recorder = env->FindClass("strovelle/testhost/Recorder");
    ASSERT_NE(recorder, nullptr);
    // The Recorder's setter is called through plain JNI so that a null jstring can be passed as
    // the answer, which is different from an empty Java string.
    jmethodID set =
        env->GetStaticMethodID(recorder, "setStringAnswer", "(Ljava/lang/String;Ljava/lang/String;)V");
    ASSERT_NE(set, nullptr);
    jstring method = env->NewStringUTF("getIncentiveVideoAdType");
    env->CallStaticVoidMethod(recorder, set, method, static_cast<jstring>(nullptr));
    ASSERT_FALSE(env->ExceptionCheck());
    // No Java method returns here to release these local references, so they are deleted by hand.
    env->DeleteLocalRef(method);
    env->DeleteLocalRef(recorder);

    EXPECT_STREQ(getIncentiveVideoAdType(), "");
    testhost::setStringAnswer("getIncentiveVideoAdType", u"S");
    EXPECT_STREQ(getIncentiveVideoAdType(), "S");
    EXPECT_THAT(testhost::takeCalls(), ElementsAre("getIncentiveVideoAdType()", "getIncentiveVideoAdType()"));
}

TEST_F(BridgeAbuseTest, HostClassesThatFailToInitialiseOrHaveTheWrongShapeAreNeutral) {
    // The recording host is given answers that are not neutral, so a false or empty result below
    // shows that it was not the one asked.
    testhost::setBooleanAnswer("getIsConnected", true);
    testhost::setStringAnswer("getIncentiveVideoAdType", u"S");
    jobject broken = testhost::isolatedLoader({STROVELLE_BROKEN_HOST_JAR});
    ASSERT_NE(broken, nullptr);
    // From here the bridge looks up its host classes through the loader of the broken jar, until
    // the loader is set back to null.
    bridge::JniHelper::setClassLoader(testhost::env(), broken);
    // Twice: the first lookup meets the initialiser's error, the second a
    // class the JVM has marked as unusable.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_FALSE(getIsConnected());
        onSceneEnter(1);
        launchTwitterWithImage("\xF0\x9F\x8E\x89", "\xFF");
        EXPECT_FALSE(showVideoAdStir());              // an instance method
        EXPECT_FALSE(isEnableShowVideoAdStir());      // answers an int
        EXPECT_STREQ(getIncentiveVideoAdType(), "");  // answers bytes
    }
    // A failed lookup or initialiser leaves a Java exception pending unless it is cleared, and the
    // calls below need a clean state.
    EXPECT_FALSE(testhost::env()->ExceptionCheck());
    // The bridge lets go of the loader before the test drops its own reference, and later calls
    // find the recording host again.
    bridge::JniHelper::setClassLoader(testhost::env(), nullptr);
    testhost::dropLoader(broken);

    EXPECT_THAT(testhost::takeCalls(), IsEmpty()) << "the recording host was not consulted";
    EXPECT_TRUE(getIsConnected()) << "the real host answers again";
    EXPECT_STREQ(getIncentiveVideoAdType(), "S");
}

}  // namespace
