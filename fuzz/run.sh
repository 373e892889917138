#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, ASan, UBSan) in build/fuzz and
# runs each for a bounded time: fuzz/run.sh [seconds-per-target] [target...]
# (FUZZ_PARALLEL=n runs n targets at once; FUZZ_JOBS sets the build's -j).
# New inputs go to build/fuzz/corpus/<target> (seeded from fuzz/corpus), and
# crashes to build/fuzz/findings/<target>; copy a crash into
# fuzz/regressions/<target>/ once its fault is fixed.
set -euo pipefail

seconds=${1:-60}
shift || true
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=$root/build/fuzz
# The targets and their dictionaries, from the one list the build reads too.
all=()
declare -A dicts
while read -r name _entry dict; do
  case $name in '' | '#'*) continue ;; esac
  all+=("$name")
  dicts[$name]=${dict:-}
done <"$here/targets.txt"
targets=("$@")
for t in "${targets[@]}"; do
  [ -n "${dicts[$t]+set}" ] || { echo "no fuzz target '$t' in fuzz/targets.txt" >&2; exit 2; }
done
[ ${#targets[@]} -eq 0 ] && targets=("${all[@]}")
jobs=${FUZZ_JOBS:-4}

cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DSTROVELLE_FUZZ=ON -DSTROVELLE_BUILD_TESTS=OFF -DSTROVELLE_BUILD_BENCH=OFF \
  -DSTROVELLE_BUILD_ASSETGEN=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target $(printf 'fuzz_%s ' "${targets[@]}")

# Scratch files (settings stores, fonts) live in memory, not on the disk.
[ -d /dev/shm ] && export TMPDIR=/dev/shm
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/lsan.supp}

# One target: its own corpus, findings and log; answers non-zero on a finding.
run_one() {
  local t=$1 corpus=$build/corpus/$1 findings=$build/findings/$1 log=$build/findings/$1.log
  mkdir -p "$corpus" "$findings"
  local dict=()
  [ -n "${dicts[$t]}" ] && dict=(-dict="$here/dict/${dicts[$t]}")
  local seeds=("$here/corpus/$t")
  [ -d "$here/regressions/$t" ] && seeds+=("$here/regressions/$t")
  local rc=0
  "$build/fuzz/fuzz_$t" "$corpus" "${seeds[@]}" "${dict[@]}" \
    -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -max_len=65536 \
    -artifact_prefix="$findings/" -print_final_stats=1 >"$log" 2>&1 || rc=$?
  # The last status line carries execs, cov and ft.
  local last
  last=$(grep -E '^#[0-9]+' "$log" | tail -1 || true)
  if [ $rc -ne 0 ]; then
    echo "!! $t stopped on a finding ($log, $findings/): $last"
  else
    echo "== $t ${seconds}s: $last"
  fi
  return $rc
}

# FUZZ_PARALLEL targets run at once (one core each).
parallel=${FUZZ_PARALLEL:-1}
status=0
running=0
for t in "${targets[@]}"; do
  if [ "$running" -ge "$parallel" ]; then
    wait -n || status=1
    running=$((running - 1))
  fi
  run_one "$t" &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || status=1
  running=$((running - 1))
done
exit $status
