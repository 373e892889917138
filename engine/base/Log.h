#pragma once
// The debug log, with a tag and a priority per line. Lines go to the
// platform's output (stderr on the desktop, the system log on a phone), and
// to a line sink when a test installs one.
#include <functional>
#include <string>

namespace engine {

enum class LogPriority { Debug, Info, Warning, Error };

// Info, untagged: the game's own debug lines.
void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Debug, untagged: lines written often (every touch), kept out of the
// platform output unless it is asked for them.
void logDebug(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Warning, untagged: a refused input or a fallback taken; the game goes on.
void logWarning(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Error, untagged: something failed (a missing or damaged file, a write
// refused, a GL or host call that failed).
void logError(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Info, tagged.
void logWithTag(const char* tag, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
// Any priority; tag may be null.
void logAt(LogPriority priority, const char* tag, const char* fmt, ...) __attribute__((format(printf, 3, 4)));

// Where every line goes, with its priority and tag (null when untagged).
using LogOutput = std::function<void(LogPriority priority, const char* tag, const char* text)>;
// Replaces the platform output (stderr as "tag: text"); null restores stderr.
void setLogOutput(LogOutput output);

using LogSink = std::function<void(const std::string& line)>;
// Installs a sink that receives every line (tag prefixed as "tag: "); null removes it.
void setLogSink(LogSink sink);
// The lowest priority stderr shows (Info unless changed); an installed
// output (a phone host's log) and a sink receive every line whatever its priority.
void setLogMinimumPriority(LogPriority priority);
// Silences the platform output (tests and automatic play keep their console readable).
void setLogToStderr(bool enabled);

}  // namespace engine
