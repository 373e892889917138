#pragma once
// Lowers the calling thread below the main thread's priority, so work that
// can wait (decoding sheets ahead) takes only the time the frames leave.
namespace engine {

// Nice values: higher is lower. A thread cannot raise itself again.
inline constexpr int kPrefetchNice = 5;
// The stage loader decodes while frames run: it should only take idle time.
inline constexpr int kLoaderNice = 19;

void lowerThisThreadPriority(int nice);

}  // namespace engine
