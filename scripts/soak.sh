#!/usr/bin/env bash
# Soak run, outside normal CI: builds the sanitizer preset and plays many
# matches of automatic play under ASan, UBSan and LeakSanitizer.
#   scripts/soak.sh [MATCHES]     (default 1000)
set -euo pipefail
cd "$(dirname "$0")/.."
matches="${1:-1000}"

cmake --preset asan >/dev/null
cmake --build --preset asan -j"${SOAK_JOBS:-8}" --target reliability_tests

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LP_NUM_THREADS=0
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export STROVELLE_SOAK_MATCHES="$matches"

# Any sanitizer report fails the run: ASan and UBSan stop the process, and
# LeakSanitizer turns the exit status non-zero at exit.
exec build/asan/tests/reliability_tests --gtest_filter='SoakTest.*'
