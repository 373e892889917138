#pragma once
// The debug log. Lines go to stderr, and to a sink when a test installs one.
#include <functional>
#include <string>

namespace engine {

void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void logWithTag(const char* tag, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

using LogSink = std::function<void(const std::string& line)>;
// Installs a sink that receives every line (tag prefixed as "tag: "); null removes it.
void setLogSink(LogSink sink);
// Silences stderr output (tests and automatic play keep their console readable).
void setLogToStderr(bool enabled);

}  // namespace engine
