#!/usr/bin/env bash
# The Debian package, as a player's machine would see it:
#  - CPack builds vessurin_VERSION_amd64.deb, section games, with library
#    dependencies computed from the program, and lintian finds no errors;
#  - unpacked under a scratch root, the desktop entry and the AppStream file
#    validate and agree with each other, the icons have their sizes, and
#    every picture is there again at twice the size in gfx/2x/;
#  - the unpacked program, with no gfx/ beside it and HOME in a scratch
#    folder, finds its pictures under that root and shows its menu, and
#    Escape ends it, writing nothing; without XDG_DATA_HOME it reads the
#    best score from ~/.local/share/vessurin.
# Usage: package_test.sh BUILD_DIR VERSION
set -uo pipefail
source "$(dirname "$0")/../window/harness.sh"

build=$(readlink -f "$1")
version=$2
id=io.github.vessurin.Vessurin

# --- 1. the package builds, and lintian has no errors ----------------------
# Into a folder of its own, so `make package` in the same build folder and
# this test never write the same files.
cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  fail "cpack failed: $(tail -20 "$work/cpack.log")"
deb="$work/out/vessurin_${version}_amd64.deb"
[ -f "$deb" ] || fail "no $(basename "$deb"); cpack made: $(ls "$work/out")"
pass "package $(basename "$deb") built"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Section)" = games ] || fail "section is '$(field Section)', not games"
depends=$(field Depends)
for lib in libsdl2 libpng16 libjpeg libc6; do
  grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
pass "section games; Depends: $depends"

lintian --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1
grep '^E:' "$work/lintian.log" && fail "lintian reports errors"
pass "lintian: no errors ($(grep -c '^W:' "$work/lintian.log") warnings)"

# --- 2. unpacked: the layout, the desktop files, the icons ----------------
root="$work/root"
dpkg -x "$deb" "$root" || fail "dpkg -x failed"
program="$root/usr/games/vessurin"
data="$root/usr/share/games/vessurin/gfx"
for f in "$program" "$data/background.jpg" "$data/font.dat" \
         "$root/usr/share/man/man6/vessurin.6.gz" \
         "$root/usr/share/doc/vessurin/README.md" "$root/usr/share/doc/vessurin/copyright"; do
  [ -f "$f" ] || fail "missing ${f#"$root"}"
done
[ -e "$root/usr/games/gfx" ] && fail "pictures beside the installed program"
pass "layout: program in /usr/games, pictures in /usr/share/games/vessurin/gfx"

# Each picture again at twice each side in gfx/2x/, for high-density screens.
count=0
for f in "$data"/*.png "$data"/*.jpg; do
  name=$(basename "$f")
  read -r w h < <(identify -format '%w %h\n' "$f") || fail "cannot read ${f#"$root"}"
  got=$(identify -format '%wx%h' "$data/2x/$name" 2>/dev/null) ||
    fail "missing ${data#"$root"}/2x/$name"
  [ "$got" = "$((2 * w))x$((2 * h))" ] || fail "2x/$name is $got, not $((2 * w))x$((2 * h))"
  count=$((count + 1))
done
[ "$(ls "$data/2x" | wc -l)" -eq "$count" ] || fail "2x/ holds other files: $(ls "$data/2x")"
pass "$count pictures again at twice the size in gfx/2x"

desktop="$root/usr/share/applications/$id.desktop"
metainfo="$root/usr/share/metainfo/$id.metainfo.xml"
desktop-file-validate "$desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$metainfo" >"$work/appstream.log" 2>&1 ||
  fail "appstreamcli validate: $(cat "$work/appstream.log")"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
  fail "the AppStream file does not launch $id.desktop"
grep -q "<release version=\"$version\"" "$metainfo" || fail "no AppStream release $version"
grep -qx "Icon=$id" "$desktop" || fail "the desktop entry does not name the icon $id"
pass "desktop entry and AppStream file validate and agree"

for size in 48 128 256; do
  icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png"
  got=$(identify -format '%wx%h' "$icon" 2>/dev/null) || fail "no icon at ${size}x${size}"
  [ "$got" = "${size}x${size}" ] || fail "icon in ${size}x${size}/ is $got"
done
pass "icons 48, 128 and 256 pixels"

# --- 3. the unpacked program shows its menu and its best score -----------
# Runs the unpacked program from / with the given environment, screenshots
# the settled menu into $work/NAME.png, then ends it with Escape.
menu_shot() {  # name, env assignments...
  local name=$1 win status
  shift
  (cd / && exec env "$@" "$program") >"$work/game.out" 2>&1 &
  game_pid=$!
  win=$(wait_for_window Vessurin 60) ||
    fail "$name: no window titled Vessurin within 60 s"
  # The menu slides in over about 2.5 s of the game's time.
  shot_when "$win" "$work/$name.png" 120 start_button_shown ||
    fail "$name: no start button on a still menu within 120 s (RMSE $rmse against the bare background)"
  xdotool windowfocus --sync "$win" 2>/dev/null || xdotool windowfocus "$win"
  xdotool key Escape
  ends_within "$game_pid" 30 || fail "$name: still running 30 s after Escape"
  wait "$game_pid"; status=$?; game_pid=""
  [ "$status" -eq 0 ] || fail "$name: exit status $status after Escape"
}

# "SPIEL STARTEN" covers 704 x 64 at (160, 500), where the bare background
# would otherwise show.
start_button_shown() {  # screenshot
  rmse=$(area_rmse "$1" "$data/background.jpg" 704x64+160+500)
  awk -v e="$rmse" 'BEGIN { exit !(e > 0.1) }'
}

start_xvfb || fail "cannot start Xvfb"
home="$work/home"
mkdir -p "$home"
menu_shot fresh HOME="$home" XDG_DATA_HOME="$home/xdg"
pass "menu shown (start button area RMSE $rmse against the bare background)"
[ "$(ls "$root/usr/games")" = vessurin ] || fail "files written beside the program: $(ls "$root/usr/games")"
[ -z "$(ls -A "$home")" ] || fail "files written before any save: $(find "$home")"
pass "Escape ends it with status 0; nothing written anywhere"

# Without XDG_DATA_HOME the best score is read from ~/.local/share/vessurin:
# "Rekord: 12345" instead of "Rekord: 0" changes the strip above the buttons.
mkdir -p "$home/.local/share/vessurin"
printf '\x39\x30\x00\x00' >"$home/.local/share/vessurin/highscore.dat"
menu_shot scored HOME="$home" XDG_DATA_HOME=
rmse=$(area_rmse "$work/scored.png" "$work/fresh.png" 400x50+312+414)
awk -v e="$rmse" 'BEGIN { exit !(e > 0.05) }' ||
  fail "the best score from ~/.local/share/vessurin does not show (RMSE $rmse against a fresh menu)"
pass "best score read from ~/.local/share/vessurin (record strip RMSE $rmse)"
