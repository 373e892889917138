#include "engine/base/Log.h"

#include <locale.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace engine {

namespace {
std::mutex logMutex;
LogSink logSink;
LogOutput logOutput;
bool logToStderr = true;
LogPriority minimumPriority = LogPriority::Info;

// A host may switch the process to a locale with a decimal comma (the JVM
// does as it starts); log lines keep the point whatever it chose.
locale_t plainLocale() {
    static const locale_t plain = newlocale(LC_ALL_MASK, "C", nullptr);
    return plain;
}

void format(char* buffer, size_t size, const char* fmt, va_list args) {
    const locale_t plain = plainLocale();
    // Only this thread's locale changes, and only while the line is made.
    const locale_t previous = plain ? uselocale(plain) : nullptr;
    vsnprintf(buffer, size, fmt, args);
    if (previous) uselocale(previous);
}

void emit(LogPriority priority, const char* tag, const char* fmt, va_list args) {
    char buffer[4096];
    format(buffer, sizeof buffer, fmt, args);
    std::string line = tag ? std::string(tag) + ": " + buffer : std::string(buffer);
    std::lock_guard<std::mutex> lock(logMutex);
    if (logToStderr) {
        // A host's own output gets every line and filters as its platform does.
        if (logOutput) {
            logOutput(priority, tag, buffer);
        } else if (priority >= minimumPriority) {
            fprintf(stderr, "%s\n", line.c_str());
        }
    }
    if (logSink) logSink(line);
}
}  // namespace

void log(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    emit(LogPriority::Info, nullptr, fmt, args);
    va_end(args);
}

void logDebug(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    emit(LogPriority::Debug, nullptr, fmt, args);
    va_end(args);
}

void logWarning(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    emit(LogPriority::Warning, nullptr, fmt, args);
    va_end(args);
}

void logError(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    emit(LogPriority::Error, nullptr, fmt, args);
    va_end(args);
}

void logWithTag(const char* tag, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    emit(LogPriority::Info, tag, fmt, args);
    va_end(args);
}

void logAt(LogPriority priority, const char* tag, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    emit(priority, tag, fmt, args);
    va_end(args);
}

void setLogOutput(LogOutput output) {
    std::lock_guard<std::mutex> lock(logMutex);
    logOutput = std::move(output);
}

void setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(logMutex);
    logSink = std::move(sink);
}

void setLogMinimumPriority(LogPriority priority) {
    std::lock_guard<std::mutex> lock(logMutex);
    minimumPriority = priority;
}

void setLogToStderr(bool enabled) {
    std::lock_guard<std::mutex> lock(logMutex);
    logToStderr = enabled;
}

}  // namespace engine
