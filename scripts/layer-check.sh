#!/usr/bin/env bash
# Fails on an include that points the wrong way between the layers:
#   engine/  includes only the engine and the system, never the game, the
#            bridge or a host;
#   bridge/  includes the bridge, the engine's public headers and JNI, never
#            the game;
#   Classes/ (the game) includes the game, the bridge's declarations and the
#            engine's public headers: no engine internals
#            (engine/internal-headers.txt), no harness, and none of SDL,
#            OpenGL, SQLite, pugixml or libzip, which live behind the engine.
# Classes/Autoplay is the headless player built on the harness, outside the
# shipped library, and may use the harness.
set -euo pipefail
cd "$(dirname "$0")/.."

failures=0
fail() {
  echo "layer-check: $1" >&2
  failures=$((failures + 1))
}

internal=$(grep -v -e '^#' -e '^$' engine/internal-headers.txt)
game_headers=$(git ls-files 'Classes/*.h' | sed 's#^Classes/##')
third_party='<(SDL[^>]*|GL/[^>]*|GLES2/[^>]*|EGL/[^>]*|sqlite3\.h|pugixml\.hpp|zip\.h|spng\.h|stb_[^>]*)>'

# Every include of one file as "file:line:target".
includes_of() {
  git ls-files "$@" | while IFS= read -r f; do
    [ -f "$f" ] || continue
    grep -n -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]' "$f" |
      sed -E "s#^([0-9]+):[[:space:]]*\#[[:space:]]*include[[:space:]]*([\"<][^\">]*[\">]).*#$f:\1:\2#" || true
  done
}

is_game_header() {
  local name=$1
  grep -qxF "$name" <<<"$game_headers"
}

while IFS=: read -r file line target; do
  quoted=${target:1:${#target}-2}
  case "$target" in
    \"*)
      case "$quoted" in
        engine/*) ;;
        *) fail "$file:$line includes $target: the engine includes only engine/ headers" ;;
      esac
      ;;
  esac
done < <(includes_of 'engine/*.h' 'engine/*.cpp')

while IFS=: read -r file line target; do
  quoted=${target:1:${#target}-2}
  [[ "$target" == \"* ]] || continue
  case "$quoted" in
    bridge/*) ;;
    engine/*) grep -qxF "$quoted" <<<"$internal" && fail "$file:$line includes the engine internal $target" ;;
    *) fail "$file:$line includes $target: the bridge never includes the game" ;;
  esac
done < <(includes_of 'bridge/*.h' 'bridge/*.cpp' 'bridge/*.c')

while IFS=: read -r file line target; do
  quoted=${target:1:${#target}-2}
  if [[ "$target" == \<* ]]; then
    [[ "$target" =~ ^$third_party$ ]] && fail "$file:$line includes $target: the game reaches it through the engine"
    continue
  fi
  case "$quoted" in
    engine/testing/*)
      [[ "$file" == Classes/Autoplay/* ]] || fail "$file:$line includes the test harness $target"
      ;;
    engine/*)
      grep -qxF "$quoted" <<<"$internal" && fail "$file:$line includes the engine internal $target"
      [ -f "$quoted" ] || fail "$file:$line includes $target, which is not in the tree"
      ;;
    bridge/*) ;;
    platform/* | tests/* | bench/* | tools/*) fail "$file:$line includes $target from outside the game" ;;
  esac
done < <(includes_of 'Classes/*.h' 'Classes/*.cpp')

# The screens are built in one place (Classes/Screens): a screen that
# includes another screen's header would build its neighbour itself. The
# title holds the stage list as its upper storey, the one pair allowed.
screens='TitleLayer SelectLayer GameScene ClearLayer PauseLayer HelpLayer CalibrationLayer'
for screen in $screens; do
  for other in $screens; do
    [ "$screen" = "$other" ] && continue
    [ "$screen/$other" = "TitleLayer/SelectLayer" ] && continue
    for f in "Classes/$screen.cpp" "Classes/$screen.h"; do
      [ -f "$f" ] || continue
      if grep -q "^#include \"$other.h\"" "$f"; then
        fail "$f includes $other.h: screens reach each other through Screens"
      fi
    done
  done
done

# One source list: a layer's source that cmake/StrovelleSources.cmake does not
# name would be left out of one platform's build without a word.
while IFS= read -r f; do
  grep -qF "/$f" cmake/StrovelleSources.cmake cmake/PhoneLibrary.cmake CMakeLists.txt ||
    fail "$f is in no source list (cmake/StrovelleSources.cmake)"
done < <(git ls-files 'engine/*.cpp' 'Classes/*.cpp' 'bridge/*.cpp' 'bridge/*.c' 'android/native/*.cpp')

if [ "$failures" -ne 0 ]; then
  echo "layer-check: $failures problem(s)" >&2
  exit 1
fi
echo "layer-check: every include points the right way"
