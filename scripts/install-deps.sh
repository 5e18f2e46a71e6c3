#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the game and the tests need.
# Does nothing when they are all there.
set -euo pipefail

packages=(
  g++ cmake make pkg-config ninja-build ccache
  clang libclang-rt-14-dev
  libsdl2-dev libx11-dev libxdamage-dev libpng-dev libjpeg-dev zlib1g-dev
  libcairo2-dev libfreetype-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xfonts-base x11-utils x11-apps xdotool imagemagick
  dpkg-dev lintian desktop-file-utils appstream file
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
"${sudo[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q "${missing[@]}"
