#!/usr/bin/env bash
# The built program idling on a settled menu, on its own Xvfb display. It
# presents a frame only when the frame differs from the last one presented
# or the window lost its contents, so:
#  - once the menu has settled, the X server sees nothing drawn into the
#    window over a stretch of idling, and the menu after it is pixel for
#    pixel the menu as it settled;
#  - a window laid over it and taken away, and the window unmapped and mapped
#    again, leave the menu as it was: the program repaints;
#  - while idling, the program sleeps: its threads wake at most once a
#    second (counted by the kernel, /proc/PID/task/*/status).
# The waits are for the window to go still, as the X server reports it
# (tests/window/damage_watch.cpp), not for a time long enough.
# Usage: idle_window_test.sh PATH_TO_VESSURIN   (IDLE_SECONDS, 15 unless set)
set -uo pipefail
source "$(dirname "$0")/harness.sh"

program=$(readlink -f "$1")
idle=${IDLE_SECONDS:-15}
cover_pid=""
intro_pid=""
trap 'kill $cover_pid $intro_pid 2>/dev/null; cleanup' EXIT

stage_game "$program"

shot() { xwd -silent -id "$win" | convert xwd:- "$1" || fail "no screenshot"; }
pixels_apart() { compare -metric AE "$1" "$2" null: 2>&1; }

start_xvfb || fail "cannot start Xvfb"
# The intro is watched from before the program starts, on the root window,
# whose reports include the game's window once it exists: a watch on the
# window itself would start only once the window had been found, and on a
# busy machine the intro could be over by then. It takes 2.4 s of game time,
# in steps at most a second apart; drawing that stops for 2 s has stopped.
coproc intro { "${DAMAGE_WATCH:-damage_watch}" drawn-then-still root 2 90; }
intro_pid=$intro_PID
read -r -t 60 line <&"${intro[0]}" && [ "$line" = watching ] || fail "the watch did not start"
"$work/game/vessurin" >"$work/game.out" 2>&1 &
game_pid=$!
win=$(wait_for_window Vessurin 60) || fail "no window titled Vessurin within 60 s"
read -r -t 120 drawn <&"${intro[0]}" || fail "the watch of the intro gave no answer"
wait "$intro_pid" || fail "the window was still being drawn 90 s after the watch began"
intro_pid=""
# Seeing the intro drawn shows the watch sees the program's frames at all.
[ "$drawn" -gt 0 ] || fail "no drawing seen during the intro: the watch cannot see frames"
shot "$work/settled.png"

# --- 1. an idle stretch draws nothing, changes nothing, and sleeps -----------
woken=$(wakeups "$game_pid")
drawn=$(drawn_in "$win" "$idle") || fail "cannot watch the window"
woken=$(( $(wakeups "$game_pid") - woken ))
[ "$drawn" = 0 ] || fail "$drawn drawing reports in $idle s of idling on a settled menu"
# Nothing comes for the window and nothing is due: the program sleeps. One
# wake-up a second is room for what a desktop might send, not for a timer.
[ "$woken" -le "$idle" ] || fail "the program woke $woken times in $idle s of idling"
shot "$work/idle.png"
n=$(pixels_apart "$work/settled.png" "$work/idle.png")
[ "$n" = 0 ] || fail "after $idle s of idling $n pixels differ from the settled menu"
pass "settled menu: nothing drawn, no pixel changed and $woken wake-ups in $idle s of idling"

# --- 2. covered and uncovered -------------------------------------------------
xlogo -geometry 600x400+300+300 >/dev/null 2>&1 &
cover_pid=$!
cover_win=$(wait_for_window xlogo 60) || fail "no covering window"
wait_until_still "$cover_win" 0.5 30 >/dev/null || fail "the covering window kept drawing"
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
