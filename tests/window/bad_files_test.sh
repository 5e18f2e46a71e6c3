#!/usr/bin/env bash
# The built program where a new user's damaged install or odd set-up would
# start it, without any display:
#  - no display server reachable: a message on stderr and status 1, instead
#    of running for ever with no window; an off-screen driver asked for by
#    name still runs;
#  - a folder, a FIFO, an endless device or a huge sparse file in place of a
#    picture or a font file: status 1 and a message naming the file, instead
#    of an abort, a hang or a read until memory runs out.
# Every run is bounded by `timeout`, only so a regression fails instead of
# hanging the test; the bound is far above what a healthy run takes.
# Usage: bad_files_test.sh PATH_TO_VESSURIN
set -uo pipefail

program=$(readlink -f "$1")
bindir=$(dirname "$program")
# $work, the cleanup trap, fail and pass; its display helpers go unused.
source "$(dirname "$0")/harness.sh"

# A private copy of the program with its art, so files can be replaced.
stage() {  # folder
  mkdir -p "$1"
  cp "$program" "$1/vessurin"
  cp -r "$bindir/gfx" "$1/gfx"
}

# Runs a staged program with no display at all; sets status, leaves its
# output in $work/out.
run_headless() {  # folder, extra env assignments...
  local dir=$1
  shift
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$@" \
    timeout -k 5 60 "$dir/vessurin" >"$work/out" 2>&1
  status=$?
}

stage "$work/game"

# --- no display -------------------------------------------------------------
run_headless "$work/game"
[ "$status" -eq 1 ] || fail "no display: status $status, expected 1; said: $(cat "$work/out")"
grep -qi "display" "$work/out" || fail "no display: no word of it on stderr: $(cat "$work/out")"
pass "no display: status 1 and a message"

# A display named but not there (no X server listens on this socket).
free_display=""
for n in $(seq 150 250); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { free_display=":$n"; break; }
done
run_headless "$work/game" DISPLAY="$free_display"
[ "$status" -eq 1 ] || fail "unreachable display $free_display: status $status, expected 1"
pass "unreachable display: status 1"

# Off-screen on purpose: the game runs (and would until ended).
env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen "$work/game/vessurin" >"$work/offscreen.out" 2>&1 &
game_pid=$!
sleep 3
kill -0 "$game_pid" 2>/dev/null ||
  fail "SDL_VIDEODRIVER=offscreen: the program ended; said: $(cat "$work/offscreen.out")"
end_process "$game_pid"; game_pid=""
pass "SDL_VIDEODRIVER=offscreen still runs"

# --- files that are not plain files -------------------------------------------
bad_file_case() {  # name, file under gfx/, command that puts the bad file at $target
  local name=$1 file=$2 make=$3
  local dir="$work/$name"
  stage "$dir"
  target="$dir/gfx/$file"
  rm -f "$target"
  eval "$make" || fail "$name: cannot set up"
  run_headless "$dir"
  [ "$status" -eq 1 ] || fail "$name: status $status, expected 1; said: $(cat "$work/out")"
  grep -qF "gfx/$file" "$work/out" || fail "$name: message does not name gfx/$file: $(cat "$work/out")"
  pass "$name: status 1, names gfx/$file"
  rm -rf "$dir"
}

bad_file_case folder token.png 'mkdir "$target"'
bad_file_case fifo font.dat 'mkfifo "$target"'
bad_file_case device background.jpg 'ln -s /dev/zero "$target"'
bad_file_case sparse howto.png 'truncate -s 4G "$target"'
bad_file_case font_cell_size font.dat \
  'for i in $(seq 256); do echo 3; done >"$target" && echo "0 0 0 1" >>"$target"'
