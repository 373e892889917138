#!/usr/bin/env bash
# Builds everything and runs every test. Optional argument: the preset
# (ci by default: optimised, warnings as errors; asan: ASan+UBSan with leak
# checks; tsan: ThreadSanitizer). A failing test fails the run: no retries.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-ci}"

./scripts/install-deps.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"

# Software GL without its worker threads: the same pixels, fewer threads for
# the sanitizers to stop.
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LP_NUM_THREADS=0
case "$preset" in
  asan)
    # LeakSanitizer's scan of dynamic TLS (the GL driver's, opened with dlopen)
    # read a freed block's bounds at the runner's exit now and then, and its
    # tracer died of it; without __tls_get_addr tracking it skips that TLS.
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:intercept_tls_get_addr=0"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
    ;;
  tsan)
    # The preset leaves out the tests labelled `fork` (tests/ForkLabels.cmake).
    export TSAN_OPTIONS="suppressions=$PWD/tests/tsan.supp:second_deadlock_stack=1:halt_on_error=0"
    ;;
esac
ctest --preset "$preset" -j"$(nproc)" --timeout 600
