#!/usr/bin/env bash
# Redraws docs/screens/shapes/: every screen and the match on every phone
# shape from 3:4 to 9:21 and at 1080x2400, and the desktop window resized to
# other shapes. The pictures are the ones the shapes tests draw and check
# (tests/e2e/ShapesTest.cpp, tests/e2e/ResizedWindowTest.cpp).
#
#   scripts/shapes-screens.sh
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset ci >/dev/null
cmake --build --preset ci --target e2e_tests -j6

out="$PWD/docs/screens/shapes"
mkdir -p "$out"
rm -f "$out"/*.png
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LP_NUM_THREADS=0 STROVELLE_SHAPES_OUT="$out" \
  build/ci/tests/e2e_tests --gtest_filter='Phones/ShapesTest.*:Windows/ResizedWindowTest.*'
ls "$out"/*.png | wc -l | xargs printf '%s pictures in docs/screens/shapes\n'
