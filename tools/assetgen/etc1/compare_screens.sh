#!/usr/bin/env bash
# A match frame drawn with the sheets as RGBA (left) and as ETC1 (right), the
# same taps and seed, into docs/etc1/match_side_by_side.png, and the mean
# absolute colour error per channel between the two. Mesa's rasteriser would
# get RGBA on its own; the override picks each path.
#
#   tools/assetgen/etc1/compare_screens.sh [build/ci]
set -euo pipefail
root="$(cd "$(dirname "$0")/../../.." && pwd)"
runner="${1:-$root/build/ci}/platform/desktop/strovelle"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
shoot() {
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$runner" --headless --host none --size 540x960 --seed 1 \
    --data-dir "$work/$1" --screenshot "$work/$1-%04d.png" --screenshot-at 660 --frames 670 \
    --taps "90:160,219;250:31,304;320:160,171;400:160,345;490:160,200;550:160,200" >/dev/null 2>&1
}
STROVELLE_ETC1=off shoot rgba
STROVELLE_ETC1=on shoot etc1
python3 "$root/tools/assetgen/etc1/side_by_side.py" "$work/rgba-0660.png" "$work/etc1-0660.png" \
  "$root/docs/etc1/match_side_by_side.png"
