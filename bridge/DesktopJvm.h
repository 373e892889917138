#pragma once
// Starts a JVM inside the desktop runner (or a test) so the bridge talks to
// a Java host as it would on a phone. libjvm is opened at run time, so the
// library itself never depends on it: a runner without Java still starts.
#include <string>

namespace bridge {

// Creates the process's one JVM with `classPath` (the host jar), optionally
// with checked JNI, then loads this library into it from Java so the JVM binds
// the host's native methods and runs JNI_OnLoad. JVM messages (checked-JNI
// warnings among them) go to the log under "JVM". Answers false, with a log
// line, when libjvm is missing, a JVM already exists or the load fails.
bool startDesktopJvm(const std::string& classPath, bool checkJni);

// Where this library's shared object lives (what the JVM is asked to load).
std::string libraryPath();

}  // namespace bridge
