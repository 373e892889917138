#!/usr/bin/env bash
# Builds everything and runs every test. Optional argument: the preset
# (ci by default: optimised, warnings as errors; asan: ASan+UBSan with leak checks).
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-ci}"

./scripts/install-deps.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"

# Software GL without its worker threads: the same pixels, fewer threads for
# the sanitizers to stop.
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LP_NUM_THREADS=0
retry=()
if [ "$preset" = asan ]; then
  # LeakSanitizer's own thread tracer has crashed once at exit under full
  # parallel load, after every test had passed; a second run tells that apart
  # from a real failure, which fails both times.
  retry=(--repeat until-pass:2)
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
fi
ctest --preset "$preset" -j"$(nproc)" --timeout 600 "${retry[@]}"
