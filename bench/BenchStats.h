#pragma once
// Statistics over repetitions that Google Benchmark does not compute itself.
#include <algorithm>
#include <vector>

namespace bench {

inline double minOf(const std::vector<double>& v) {
    return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}
inline double maxOf(const std::vector<double>& v) {
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

}  // namespace bench
