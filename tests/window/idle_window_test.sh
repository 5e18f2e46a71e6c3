#!/usr/bin/env bash
# The built program idling on a settled menu, on its own Xvfb display. It
# presents a frame only when the frame differs from the last one presented
# or the window lost its contents, so:
#  - the settled menu after a long idle is pixel for pixel the menu as it
#    settled;
#  - a window laid over it and taken away, and the window unmapped and mapped
#    again, leave the menu as it was: the program repaints.
# Usage: idle_window_test.sh PATH_TO_VESSURIN   (IDLE_SECONDS, 90 unless set)
set -uo pipefail
source "$(dirname "$0")/harness.sh"

program=$(readlink -f "$1")
idle=${IDLE_SECONDS:-90}
cover_pid=""
trap 'kill $cover_pid 2>/dev/null; cleanup' EXIT

mkdir -p "$work/game"
cp "$program" "$work/game/vessurin"
cp -r "$(dirname "$program")/gfx" "$work/game/gfx"

shot() { xwd -silent -id "$win" | convert xwd:- "$1" || fail "no screenshot"; }
pixels_apart() { compare -metric AE "$1" "$2" null: 2>&1; }

start_xvfb || fail "cannot start Xvfb"
"$work/game/vessurin" >"$work/game.out" 2>&1 &
game_pid=$!
win=$(wait_for_window Vessurin 60) || fail "no window titled Vessurin within 60 s"
sleep 4  # the intro and the menu take 2.4 s of game time
shot "$work/settled.png"

# --- 1. a long idle changes nothing -------------------------------------------
sleep "$idle"
shot "$work/idle.png"
n=$(pixels_apart "$work/settled.png" "$work/idle.png")
[ "$n" = 0 ] || fail "after $idle s of idling $n pixels differ from the settled menu"
pass "settled menu unchanged after $idle s of idling"

# --- 2. covered and uncovered -------------------------------------------------
xlogo -geometry 600x400+300+300 >/dev/null 2>&1 &
cover_pid=$!
wait_for_window xlogo 60 >/dev/null || fail "no covering window"
sleep 0.5
shot "$work/covered.png"
n=$(pixels_apart "$work/settled.png" "$work/covered.png")
[ "$n" != 0 ] || fail "the covering window did not cover the game"
kill "$cover_pid"; wait "$cover_pid" 2>/dev/null; cover_pid=""
sleep 1
shot "$work/uncovered.png"
n=$(pixels_apart "$work/settled.png" "$work/uncovered.png")
[ "$n" = 0 ] || fail "$n pixels differ after the covering window went"
pass "repainted after being covered and uncovered"

# --- 3. unmapped and mapped again ---------------------------------------------
xdotool windowunmap --sync "$win"
xdotool windowmap --sync "$win"
sleep 1
shot "$work/remapped.png"
n=$(pixels_apart "$work/settled.png" "$work/remapped.png")
[ "$n" = 0 ] || fail "$n pixels differ after the window was mapped again"
pass "repainted after being shown again"

kill -0 "$game_pid" 2>/dev/null || fail "the game ended on its own: $(cat "$work/game.out")"
