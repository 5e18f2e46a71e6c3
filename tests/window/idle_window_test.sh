#!/usr/bin/env bash
# The built program idling on a settled menu, on its own Xvfb display. It
# presents a frame only when the frame differs from the last one presented
# or the window lost its contents, so:
#  - once the menu has settled, the X server sees nothing drawn into the
#    window over a stretch of idling, and the menu after it is pixel for
#    pixel the menu as it settled;
#  - a window laid over it and taken away, and the window unmapped and mapped
#    again, leave the menu as it was: the program repaints.
# The waits are for the window to go still, as the X server reports it
# (tests/window/damage_watch.cpp), not for a time long enough.
# Usage: idle_window_test.sh PATH_TO_VESSURIN   (IDLE_SECONDS, 15 unless set)
set -uo pipefail
source "$(dirname "$0")/harness.sh"

program=$(readlink -f "$1")
idle=${IDLE_SECONDS:-15}
cover_pid=""
trap 'kill $cover_pid 2>/dev/null; cleanup' EXIT

stage_game "$program"

shot() { xwd -silent -id "$win" | convert xwd:- "$1" || fail "no screenshot"; }
pixels_apart() { compare -metric AE "$1" "$2" null: 2>&1; }

start_xvfb || fail "cannot start Xvfb"
"$work/game/vessurin" >"$work/game.out" 2>&1 &
game_pid=$!
win=$(wait_for_window Vessurin 60) || fail "no window titled Vessurin within 60 s"
# The intro and the menu take 2.4 s of game time, in steps at most a second
# apart; drawing that stops for 2 s has stopped.
drawn=$(wait_until_still "$win" 2 60) || fail "the window was still being drawn 60 s after it opened"
# Seeing the intro drawn shows the watch sees the program's frames at all.
[ "$drawn" -gt 0 ] || fail "no drawing seen during the intro: the watch cannot see frames"
shot "$work/settled.png"

# --- 1. an idle stretch draws nothing and changes nothing ----------------------
drawn=$(drawn_in "$win" "$idle") || fail "cannot watch the window"
[ "$drawn" = 0 ] || fail "$drawn drawing reports in $idle s of idling on a settled menu"
shot "$work/idle.png"
n=$(pixels_apart "$work/settled.png" "$work/idle.png")
[ "$n" = 0 ] || fail "after $idle s of idling $n pixels differ from the settled menu"
pass "settled menu: nothing drawn and no pixel changed in $idle s of idling"

# --- 2. covered and uncovered -------------------------------------------------
xlogo -geometry 600x400+300+300 >/dev/null 2>&1 &
cover_pid=$!
wait_for_window xlogo 60 >/dev/null || fail "no covering window"
sleep 0.5
shot "$work/covered.png"
n=$(pixels_apart "$work/settled.png" "$work/covered.png")
[ "$n" != 0 ] || fail "the covering window did not cover the game"
kill "$cover_pid"; wait "$cover_pid" 2>/dev/null; cover_pid=""
wait_until_still "$win" 1 30 >/dev/null || fail "still drawing 30 s after being uncovered"
shot "$work/uncovered.png"
n=$(pixels_apart "$work/settled.png" "$work/uncovered.png")
[ "$n" = 0 ] || fail "$n pixels differ after the covering window went"
pass "repainted after being covered and uncovered"

# --- 3. unmapped and mapped again ---------------------------------------------
xdotool windowunmap --sync "$win"
xdotool windowmap --sync "$win"
wait_until_still "$win" 1 30 >/dev/null || fail "still drawing 30 s after being mapped again"
shot "$work/remapped.png"
n=$(pixels_apart "$work/settled.png" "$work/remapped.png")
[ "$n" = 0 ] || fail "$n pixels differ after the window was mapped again"
pass "repainted after being shown again"

kill -0 "$game_pid" 2>/dev/null || fail "the game ended on its own"
