#pragma once
// Statistics over repetitions that Google Benchmark does not compute itself,
// and the registration the game benchmarks share.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace bench {

inline double minOf(const std::vector<double>& v) {
    return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}
inline double maxOf(const std::vector<double>& v) {
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

// Manual time, a fixed count of iterations and of repetitions, and the min
// and max over the repetitions beside the mean, median and deviation:
// BENCHMARK(BM_X)->Apply(bench::repeated<600, 5, benchmark::kMicrosecond>);
template <int64_t Iterations, int Repetitions, benchmark::TimeUnit Unit>
void repeated(benchmark::internal::Benchmark* b) {
    b->UseManualTime()
        ->Iterations(Iterations)
        ->Repetitions(Repetitions)
        ->Unit(Unit)
        ->ComputeStatistics("min", minOf)
        ->ComputeStatistics("max", maxOf);
}

}  // namespace bench
