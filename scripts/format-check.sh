#!/usr/bin/env bash
# Fails when a tracked C or C++ file differs from .clang-format, and names each
# one. See what would change with `clang-format --dry-run FILE`; reformat every
# file with: git ls-files '*.cpp' '*.h' '*.c' | xargs clang-format -i
set -euo pipefail
cd "$(dirname "$0")/.."
differ=$(git ls-files -z '*.cpp' '*.h' '*.c' |
  xargs -0 -P "$(nproc)" -n 1 sh -c 'clang-format --dry-run --Werror "$1" >/dev/null 2>&1 || echo "$1"' _ |
  sort)
if [ -n "$differ" ]; then
  echo "$differ"
  echo "format-check: $(echo "$differ" | wc -l) of $(git ls-files '*.cpp' '*.h' '*.c' | wc -l) files differ from .clang-format" >&2
  exit 1
fi
echo "format-check: every file follows .clang-format"
