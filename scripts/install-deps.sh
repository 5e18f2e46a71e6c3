#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the game and the tests need.
# Does nothing when they are all there.
#
#   scripts/install-deps.sh                  everything
#   scripts/install-deps.sh build            what compiling and playing need
#   scripts/install-deps.sh tools            what only the tests need (the X
#                                            server, ImageMagick, lintian,
#                                            Chromium, Firefox, WebKitGTK, the
#                                            browser tests' npm packages...)
#   scripts/install-deps.sh web              what the browser build needs
#                                            (Emscripten, stb_image)
#   scripts/install-deps.sh tools --background DIR
#                                            the same and the browser build's,
#                                            started behind the builds; its
#                                            output goes to DIR
#   scripts/install-deps.sh --wait DIR       waits for that, shows its output
#                                            when it failed, exits as it did
#
# The test tools are more than half of a fresh machine's download and
# unpacking, and nothing compiles against them, so `make test` installs them
# while it compiles.
set -euo pipefail

browser_tests=$(cd "$(dirname "$0")/.." && pwd)/tests/browser

build_packages=(
  g++ cmake make pkg-config ninja-build ccache
  clang libclang-rt-14-dev
  libsdl2-dev libx11-dev libxdamage-dev libpng-dev libjpeg-dev zlib1g-dev
  libcairo2-dev libfreetype-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  libstb-dev
  libimagequant-dev libdeflate-dev
)
tool_packages=(
  xvfb xfonts-base x11-utils x11-apps xdotool imagemagick
  dpkg-dev lintian desktop-file-utils appstream file
  chromium-headless-shell
  # The whole browser, for the one check the shell cannot make: whether the
  # page could be installed as an app.
  chromium
  # The page in the other engines a phone runs: Firefox, and WebKit (whose
  # driver brings the library and its MiniBrowser).
  firefox-esr webkit2gtk-driver
)
# Emscripten's own ports (SDL2, libpng...) are downloads it cannot make
# here: the browser build uses none, and decodes with stb_image.
web_packages=(
  emscripten libstb-dev
)
# Node and npm for the browser tests, unless a Node is there already: one
# from outside Debian brings its own npm, which Debian's would conflict with.
command -v npm >/dev/null || tool_packages+=(nodejs npm)

if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi

missing_of() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
  done
}

# What is recommended but not needed (ImageMagick's ghostscript and fonts,
# say) is left out. An apt run of another program is waited for, not failed.
apt_install() {
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends \
    -o DPkg::Lock::Timeout=300 "$@"
}

apt_update() {
  "${sudo[@]}" apt-get update -q -o DPkg::Lock::Timeout=300
}

install_now() {
  local missing
  mapfile -t missing < <(missing_of "$@")
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  apt_update
  apt_install "${missing[@]}"
}

# The browser tests' npm packages, exactly as locked. Once they are in, later
# runs need no network: npm runs again only when the lock file changes. No
# browser is downloaded; the tests drive the system's Chromium.
node_modules_current() {
  [ "$browser_tests/node_modules/.package-lock.json" -nt "$browser_tests/package-lock.json" ]
}

install_node_modules() {
  node_modules_current && return 0
  echo "Installing the browser tests' npm packages in $browser_tests"
  (cd "$browser_tests" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
}

start_background() {
  local dir=$1 missing what
  mkdir -p "$dir"
  rm -f "$dir/status" "$dir/pid" "$dir/log"
  # Emscripten too: the browser build is make test's last, so it installs
  # while the desktop's builds compile instead of after them.
  mapfile -t missing < <(missing_of "${tool_packages[@]}" "${web_packages[@]}")
  what=("${missing[@]}")
  node_modules_current || what+=("(the browser tests' npm packages)")
  if [ ${#what[@]} -eq 0 ]; then
    echo 0 >"$dir/status"
    return
  fi
  echo "Installing beside the builds (log in $dir/log): ${what[*]}"
  # A password is asked now, while there is a terminal to ask on.
  [ ${#sudo[@]} -eq 0 ] || [ ${#missing[@]} -eq 0 ] || sudo -v
  # Its output goes to the log only: whoever reads make's output is not
  # kept waiting on a pipe this holds open.
  (
    status=0
    { [ ${#missing[@]} -eq 0 ] || { apt_update && apt_install "${missing[@]}"; }; } &&
      install_node_modules || status=$?
    echo "$status" >"$dir/status"
  ) </dev/null >"$dir/log" 2>&1 &
  echo $! >"$dir/pid"
}

wait_background() {
  local dir=$1
  while [ ! -s "$dir/status" ]; do
    if [ ! -s "$dir/pid" ] || ! kill -0 "$(cat "$dir/pid")" 2>/dev/null; then
      sleep 0.2   # it may have just written its status
      [ -s "$dir/status" ] && break
      echo "The test tools' installation ended without a word; its log:" >&2
      cat "$dir/log" >&2 2>/dev/null || true
      return 1
    fi
    sleep 0.2
  done
  local status
  status=$(cat "$dir/status")
  if [ "$status" != 0 ]; then
    echo "Installing the test tools failed (status $status); its log:" >&2
    cat "$dir/log" >&2
    return "$status"
  fi
}

case "${1:-all}" in
  all) install_now "${build_packages[@]}" "${tool_packages[@]}" "${web_packages[@]}" &&
    install_node_modules ;;
  build) install_now "${build_packages[@]}" ;;
  web) install_now "${web_packages[@]}" ;;
  tools)
    if [ "${2:-}" = --background ]; then
      start_background "${3:?a folder for the log}"
    else
      install_now "${tool_packages[@]}" && install_node_modules
    fi ;;
  --wait) wait_background "${2:?the folder given to --background}" ;;
  *) sed -n '2,17s/^# \{0,1\}//p' "$0"; exit 2 ;;
esac
