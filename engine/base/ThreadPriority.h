#pragma once
// Lowers the calling thread below the main thread's priority, so work that
// can wait (decoding sheets ahead) takes only the time the frames leave.
namespace engine {

// Nice values: higher is lower. A thread cannot raise itself again.
inline constexpr int kPrefetchNice = 5;
// The stage loader decodes while frames run: it yields to them, but not so far
// that other busy processes starve it (at 19 a loaded two-core machine left it
// a few percent of a core and the loading overlay never ended).
inline constexpr int kLoaderNice = 10;

void lowerThisThreadPriority(int nice);

}  // namespace engine
