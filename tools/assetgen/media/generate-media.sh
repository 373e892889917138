#!/usr/bin/env bash
# Rebuilds the fonts, sounds, particle file, shaders and level tables under
# resources/ (and the font preview under docs/media/). Extra arguments go to
# assetgen_media, e.g. --only sounds. Output is reproducible byte for byte.
set -euo pipefail
cd "$(dirname "$0")/../../.."

./scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target assetgen_media
mkdir -p docs/media
build/release/tools/assetgen/media/assetgen_media --font-preview docs/media/fonts_preview.png "$@"
