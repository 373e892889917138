#!/usr/bin/env bash
# Installs the Debian packages the build, the runner and the tests need,
# only when some are missing. sqlite3 reads and seeds stores in the documented
# screenshot runs; android-libetc1-dev encodes the ETC1 copies of the sheets.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri
  libpugixml-dev libsqlite3-dev libstb-dev libspng-dev libzip-dev libcli11-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev libsfml-dev
  android-libnativehelper-dev android-platform-frameworks-native-headers android-liblog-dev
  openjdk-17-jdk-headless
  fonts-sawarabi-gothic fonts-dejavu-core
  libcairo2-dev libfreetype-dev
  lame sox
  sqlite3 android-libetc1-dev
  xvfb xauth
  clang libclang-rt-14-dev clang-format clang-tidy
  locales
)

# The number readers are tested under a decimal-comma locale.
ensure_test_locale() {
  locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$' && return 0
  local sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null ||
    echo 'de_DE.UTF-8 UTF-8' | "${sudo_cmd[@]}" tee -a /etc/locale.gen >/dev/null
  "${sudo_cmd[@]}" locale-gen >/dev/null
}

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  ensure_test_locale
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
ensure_test_locale
