#!/usr/bin/env bash
# Builds the game if needed and plays it in a window. Arguments go to the runner.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [[ " $* " != *" --headless "* ]]; then
  echo "No display found: run 'xvfb-run -a ./scripts/play.sh', or './scripts/strovelle --headless --screenshot /tmp/shot.png --frames 120' for a picture." >&2
  exit 1
fi
exec ./scripts/strovelle "$@"
