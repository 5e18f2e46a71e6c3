#!/usr/bin/env bash
# Ending the built program, many times over on one Xvfb display: by an
# Escape tap and by a close request (what a window manager's close button
# sends), each as soon as the window shows and on the settled menu, where
# the program sleeps until something arrives for its window and is woken by
# a mouse movement just before. Every run must end with status 0: a program
# that sent the X server anything about its window from a second connection
# while waiting (as waiting in SDL's event queue does) could have it arrive
# after the window was gone, and die of the error that comes back.
# Usage: exit_window_test.sh PATH_TO_VESSURIN [escape|close]
#   (RUNS, 10 of each unless set; both ways, one after the other, unless one
#   is named: make test runs the two side by side, on displays of their own)
set -uo pipefail
source "$(dirname "$0")/harness.sh"

program=$(readlink -f "$1")
runs=${RUNS:-10}
stage_game "$program"
start_xvfb || fail "cannot start Xvfb"

# Whether a window is mapped and shown within SECONDS.
viewable_within() {  # window, seconds
  local i
  for ((i = 0; i < $2 * 20; i++)); do
    xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable' && return 0
    sleep 0.05
  done
  return 1
}

end_once() {  # escape|close, at-once|settled, run number
  local how=$1 when=$2 status
  "$work/game/vessurin" >"$work/game.out" 2>&1 &
  game_pid=$!
  win=$(wait_for_window Vessurin 60) || fail "no window titled Vessurin within 60 s"
  viewable_within "$win" 60 || fail "the window was not shown within 60 s"
  if [ "$when" = settled ]; then
    wait_until_still "$win" 0.5 60 >/dev/null || fail "still drawing 60 s after the window showed"
  fi
  xdotool mousemove --window "$win" $((200 + $3 * 20)) 300
  if [ "$how" = escape ]; then
    xdotool windowfocus --sync "$win" 2>/dev/null || xdotool windowfocus "$win"
    xdotool key Escape
  else
    "${CLOSE_WINDOW:-close_window}" "$win" || fail "cannot ask the window to close"
  fi
  ends_within "$game_pid" 30 || fail "still running 30 s after $how ($when, run $3)"
  wait "$game_pid"
  status=$?
  game_pid=""
  [ "$status" -eq 0 ] || fail "exit status $status after $how ($when, run $3)"
}

ways=(escape close)
[ $# -ge 2 ] && ways=("$2")
for how in "${ways[@]}"; do
  for ((i = 1; i <= runs; i++)); do
    end_once "$how" at-once "$i"
    end_once "$how" settled "$i"
  done
  pass "$((2 * runs)) runs ended by $how, half as the window showed, half on the settled menu: status 0"
done
