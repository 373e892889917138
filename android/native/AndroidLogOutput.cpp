// On Android the log goes to the system log with its tag and priority
// (logcat), installed when the library is loaded.
#include <android/log.h>

#include "engine/base/Log.h"

namespace {

int androidPriority(engine::LogPriority priority) {
    switch (priority) {
        case engine::LogPriority::Debug:
            return ANDROID_LOG_DEBUG;
        case engine::LogPriority::Info:
            return ANDROID_LOG_INFO;
        case engine::LogPriority::Warning:
            return ANDROID_LOG_WARN;
        case engine::LogPriority::Error:
            return ANDROID_LOG_ERROR;
    }
    return ANDROID_LOG_INFO;
}

[[maybe_unused]] const bool installed = [] {
    engine::setLogOutput([](engine::LogPriority priority, const char* tag, const char* text) {
        __android_log_write(androidPriority(priority), tag ? tag : "strovelle", text);
    });
    return true;
}();

}  // namespace
