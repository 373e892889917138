#pragma once
// Test side of the JVM: the process's one JVM (started by main with checked
// JNI and the host jar), raw JNI access to the recording host, and a fixture
// that captures the log and fails a test whose JNI use made the JVM warn.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <jni.h>

#include <mutex>
#include <string>
#include <vector>

namespace testhost {

JNIEnv* env();

// Static methods of strovelle.testhost.Recorder, called with plain JNI so the
// checks do not lean on the code under test.
std::vector<std::string> takeCalls();
void reset();
void setBooleanAnswer(const char* method, bool value);
void setStringAnswer(const char* method, const std::u16string& value);
void throwOnNextCall(const char* method);
// As throwOnNextCall, with a throwable of the kind the Recorder names.
void throwKindOnNextCall(const char* method, const char* kind);
// Recorder methods taking one boolean: videoAdCompleted, permissionResult, ...
void callWithFlag(const char* method, bool flag);
float callFloat(const char* method);
bool callBoolean(const char* method);
bool threadNamed(const char* name);

// A class loader that sees only the given jars (none: no host at all), with
// no parent to fall back on. A global reference; free with dropLoader.
jobject isolatedLoader(const std::vector<std::string>& jars);
void dropLoader(jobject loader);

}  // namespace testhost

// Captures every log line; fails the test if the JVM printed a warning.
class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::vector<std::string> logLines();
    bool logged(const std::string& line);

private:
    std::mutex mutex_;
    std::vector<std::string> lines_;
};
