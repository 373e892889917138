#!/usr/bin/env bash
# Regenerates the committed content: builds the generators and runs them,
# writing into resources/ (and the art's contact sheets into docs/contact/).
#
#   tools/assetgen/generate.sh
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${ASSETGEN_BUILD_DIR:-$root/build/assetgen}"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DSTROVELLE_BUILD_TESTS=OFF -DSTROVELLE_BUILD_BENCH=OFF -DSTROVELLE_BUILD_ASSETGEN=ON >/dev/null

targets=(assetgen_art)
if [ -f "$root/tools/assetgen/media/CMakeLists.txt" ]; then
  targets+=(assetgen_media)
fi
cmake --build "$build" --target "${targets[@]}" -j6

"$build/tools/assetgen/art/assetgen_art" "$root/resources" "$root/docs/contact"
if [ -x "$build/tools/assetgen/media/assetgen_media" ]; then
  mkdir -p "$root/docs/media"
  "$build/tools/assetgen/media/assetgen_media" --out "$root/resources" \
    --font-preview "$root/docs/media/fonts_preview.png"
fi

# ETC1 copies of the opaque sheets (needs android-libetc1-dev; the .pkm files
# are committed, so a build never needs the encoder).
if cmake --build "$build" --target assetgen_etc1 -j6 2>/dev/null; then
  mkdir -p "$root/docs/etc1"
  "$build/tools/assetgen/etc1/assetgen_etc1" "$root/resources/images" > "$root/docs/etc1/errors.md"
else
  echo "generate.sh: android-libetc1-dev is missing; the committed .pkm files are left as they are" >&2
fi
