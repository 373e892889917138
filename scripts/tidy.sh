#!/usr/bin/env bash
# clang-tidy (checks in .clang-tidy) over the engine, the game, the bridge, the
# desktop runner, the examples, the tests and the benchmarks, with the ci
# build's compile commands, files in parallel. Fails on any warning. TIDY_JOBS
# sets the parallelism. The content generator is not checked yet.
set -euo pipefail
cd "$(dirname "$0")/.."
db=build/ci/compile_commands.json
[ -f "$db" ] || cmake --preset ci >/dev/null

# The tests' GCC precompiled headers are not clang's: tidy reads a copy of the
# compile commands without them (each test source includes what it uses).
tidy_db=build/ci/tidy
mkdir -p "$tidy_db"
sed -E -e 's/ -include [^ ]*cmake_pch\.hxx//g' -e 's/ -Winvalid-pch//g' "$db" >"$tidy_db/compile_commands.json"

# The build's -Werror would make clang's own warnings errors that NOLINT
# cannot silence; .clang-tidy makes every warning fail the run anyway.

# Only what this build compiles (android/ has its own).
files=()
while IFS= read -r f; do
  grep -qF "\"file\": \"$PWD/$f\"" "$db" && files+=("$f")
done < <(git ls-files 'engine/*.cpp' 'Classes/*.cpp' 'bridge/*.cpp' 'platform/*.cpp' 'examples/*.cpp' 'tests/*.cpp' 'bench/*.cpp')

log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
printf '%s\n' "${files[@]}" |
  xargs -P "${TIDY_JOBS:-$(nproc)}" -n 2 clang-tidy -p "$tidy_db" --quiet --extra-arg=-Wno-error >"$log" 2>&1 ||
  status=$?
# clang-tidy names what it suppressed on stderr; only diagnostics matter.
grep -v -E '^[0-9]+ (warning|error)s? (generated|and [0-9]+ (warning|error)s? generated)\.$' "$log" || true
if [ "$status" -ne 0 ]; then
  echo "tidy: clang-tidy found problems in ${#files[@]} files (see above)" >&2
  exit 1
fi
echo "tidy: ${#files[@]} files clean"
