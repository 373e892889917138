/*
 * Drives the Java recording host from the tests with plain JNI and collects the bridge's log for
 * each test. A recorder helper opens a Frame, looks up the class and the static method, calls it,
 * and lets the Frame's destructor report a pending exception and free the local references.
 * BridgeTest clears the recorder before each test and redirects the log into a list guarded by a
 * mutex, then scans that list for JVM complaints at the end. The JVM must be running and the
 * calling thread attached before a helper is used.
 */
#include "JvmFixture.h"

#include <algorithm>
#include <cstring>

#include "bridge/DesktopJvm.h"
#include "bridge/JniHelper.h"
#include "engine/base/Log.h"

namespace testhost {

namespace {
constexpr const char* kRecorder = "strovelle/testhost/Recorder";

// Every helper runs in its own local frame and must leave no exception.
class Frame {
public:
    Frame() : env_(env()) { EXPECT_EQ(env_->PushLocalFrame(16), 0); }
    ~Frame() {
        // The exception is described and cleared before the frame is popped. Left pending, it
        // would leak into the next JNI call, perhaps one made by the code under test.
        if (env_->ExceptionCheck()) {
            env_->ExceptionDescribe();
            env_->ExceptionClear();
            ADD_FAILURE() << "the test host threw";
        }
        env_->PopLocalFrame(nullptr);
    }
    JNIEnv* operator->() const { return env_; }
    JNIEnv* get() const { return env_; }

private:
    JNIEnv* env_;
};

// Gives null in two different cases: a missing class is cleared and stays quiet, so the helpers do
// nothing on the desktop host, while a missing method leaves its exception pending for ~Frame to
// turn into a test failure. cls is a local reference, valid only as long as f.
jmethodID recorderMethod(Frame& f, jclass& cls, const char* name, const char* sig) {
    cls = f->FindClass(kRecorder);
    if (!cls) {  // the desktop host has no recorder
        f->ExceptionClear();
        return nullptr;
    }
    jmethodID m = f->GetStaticMethodID(cls, name, sig);
    return f->ExceptionCheck() ? nullptr : m;
}

jstring ascii(Frame& f, const char* text) { return f->NewStringUTF(text); }
}  // namespace

JNIEnv* env() {
    JNIEnv* e = nullptr;
    JavaVM* vm = bridge::JniHelper::getJavaVM();
    // GetEnv does not attach a thread, it only reports whether one is attached. The process aborts
    // here because callers use the result without a check.
    if (!vm || vm->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6) != JNI_OK) {
        ADD_FAILURE() << "no JVM for this thread";
        std::abort();
    }
    return e;
}

std::vector<std::string> takeCalls() {
    Frame f;
    jclass cls;
    jmethodID m = recorderMethod(f, cls, "takeCalls", "()[Ljava/lang/String;");
    std::vector<std::string> calls;
    if (!m) return calls;
    auto array = static_cast<jobjectArray>(f->CallStaticObjectMethod(cls, m));
    if (f->ExceptionCheck() || !array) return calls;
    for (jsize i = 0; i < f->GetArrayLength(array); ++i) {
        auto s = static_cast<jstring>(f->GetObjectArrayElement(array, i));
        if (f->ExceptionCheck()) return calls;
        const char* chars = f->GetStringUTFChars(s, nullptr);
        calls.emplace_back(chars);
        f->ReleaseStringUTFChars(s, chars);
        // Freed inside the loop because the frame reserves only 16 references, and the list of
        // calls may be longer.
        f->DeleteLocalRef(s);
    }
    return calls;
}

void reset() {
    Frame f;
    jclass cls;
    if (jmethodID m = recorderMethod(f, cls, "reset", "()V")) f->CallStaticVoidMethod(cls, m);
}

void setBooleanAnswer(const char* method, bool value) {
    Frame f;
    jclass cls;
    if (jmethodID m = recorderMethod(f, cls, "setBooleanAnswer", "(Ljava/lang/String;Z)V"))
        f->CallStaticVoidMethod(cls, m, ascii(f, method), static_cast<jboolean>(value));
}

void setStringAnswer(const char* method, const std::u16string& value) {
    Frame f;
    jclass cls;
    // The UTF-16 units go over unchanged with an explicit length, so a lone surrogate or an
    // embedded NUL reaches Java, which NewStringUTF could not carry.
    jstring text =
        f->NewString(reinterpret_cast<const jchar*>(value.data()), static_cast<jsize>(value.size()));
    if (jmethodID m = recorderMethod(f, cls, "setStringAnswer", "(Ljava/lang/String;Ljava/lang/String;)V"))
        f->CallStaticVoidMethod(cls, m, ascii(f, method), text);
}

void throwOnNextCall(const char* method) {
    Frame f;
    jclass cls;
    if (jmethodID m = recorderMethod(f, cls, "throwOnNextCall", "(Ljava/lang/String;)V"))
        f->CallStaticVoidMethod(cls, m, ascii(f, method));
}

void throwKindOnNextCall(const char* method, const char* kind) {
    Frame f;
    jclass cls;
    if (jmethodID m =
            recorderMethod(f, cls, "throwKindOnNextCall", "(Ljava/lang/String;Ljava/lang/String;)V"))
        f->CallStaticVoidMethod(cls, m, ascii(f, method), ascii(f, kind));
}

void callWithFlag(const char* method, bool flag) {
    Frame f;
    jclass cls;
    if (jmethodID m = recorderMethod(f, cls, method, "(Z)V"))
        f->CallStaticVoidMethod(cls, m, static_cast<jboolean>(flag));
}

float callFloat(const char* method) {
    Frame f;
    jclass cls;
    jmethodID m = recorderMethod(f, cls, method, "()F");
    // A method that was not found gives -1. A throw stays pending for ~Frame to report, whatever
    // value came back.
    const float value = m ? f->CallStaticFloatMethod(cls, m) : -1.0f;
    f->ExceptionCheck();
    return value;
}

bool callBoolean(const char* method) {
    Frame f;
    jclass cls;
    jmethodID m = recorderMethod(f, cls, method, "()Z");
    const bool value = m && f->CallStaticBooleanMethod(cls, m);
    f->ExceptionCheck();
    return value;
}

bool threadNamed(const char* name) {
    Frame f;
    jclass cls;
    jmethodID m = recorderMethod(f, cls, "threadNamed", "(Ljava/lang/String;)Z");
    const bool value = m && f->CallStaticBooleanMethod(cls, m, ascii(f, name));
    f->ExceptionCheck();
    return value;
}

jobject isolatedLoader(const std::vector<std::string>& jars) {
    Frame f;
    std::string joined;
    // Joined with colons and none in front: {"a.jar", "b.jar"} becomes "a.jar:b.jar".
    for (const std::string& jar : jars) joined += (joined.empty() ? "" : ":") + jar;
    jclass cls;
    jmethodID m = recorderMethod(f, cls, "isolatedLoader", "(Ljava/lang/String;)Ljava/lang/ClassLoader;");
    if (!m) return nullptr;
    jobject loader = f->CallStaticObjectMethod(cls, m, ascii(f, joined.c_str()));
    if (f->ExceptionCheck() || !loader) return nullptr;
    // The local reference ends with this function's Frame, so the loader is promoted to a global
    // one, which the caller owns.
    return f->NewGlobalRef(loader);
}

void dropLoader(jobject loader) {
    if (loader) env()->DeleteGlobalRef(loader);
}

}  // namespace testhost

void BridgeTest::SetUp() {
    testhost::reset();
    engine::setLogToStderr(false);
    // JVM threads log too, so the sink takes the fixture's lock.
    engine::setLogSink([this](const std::string& line) {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.push_back(line);
    });
}

void BridgeTest::TearDown() {
    engine::setLogSink(nullptr);
    engine::setLogToStderr(true);
    // logLines returns a copy, so the lock is not held while the lines are checked. Only lines
    // that begin with "JVM: " count as complaints; the same text further in does not.
    for (const std::string& line : logLines()) {
        EXPECT_EQ(line.rfind("JVM: ", 0), std::string::npos) << "the JVM complained: " << line;
    }
}

std::vector<std::string> BridgeTest::logLines() {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
}

bool BridgeTest::logged(const std::string& line) {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

#ifndef STROVELLE_TEST_STARTS_ITS_JVM
namespace {
// One JVM per process, so it starts once for every test; gtest does not run
// environments when it only lists the tests.
class JvmEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // A fatal failure here makes gtest skip the tests, which could not run without a JVM. A
        // binary that defines STROVELLE_TEST_STARTS_ITS_JVM leaves out this class and main and
        // supplies its own.
        ASSERT_TRUE(bridge::startDesktopJvm(STROVELLE_HOST_JAR, true))
            << "could not start the JVM with " << STROVELLE_HOST_JAR;
    }
};
}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new JvmEnvironment);
    return RUN_ALL_TESTS();
}
#endif
