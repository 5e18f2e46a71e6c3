#!/usr/bin/env bash
# A stretch of play in a real window on its own Xvfb display, then the board
# left to settle. However the frames reached the window (only the changed
# tiles, where it draws in software), the settled screen must be pixel for
# pixel what a whole repaint gives: the window unmapped and mapped again is
# painted whole, and nothing a move drew (falling tokens, tumbling drops,
# rising labels) may linger anywhere before that.
# Usage: repaint_window_test.sh PATH_TO_VESSURIN
set -uo pipefail
source "$(dirname "$0")/harness.sh"

program=$(readlink -f "$1")
stage_game "$program"

shot() { xwd -silent -id "$win" | convert xwd:- "$1" || fail "no screenshot"; }
pixels_apart() { compare -metric AE "$1" "$2" null: 2>&1; }
click() {
  xdotool mousemove --window "$win" "$1" "$2"
  sleep 0.1
  xdotool click 1
}

start_xvfb || fail "cannot start Xvfb"
"$work/game/vessurin" >"$work/game.out" 2>&1 &
game_pid=$!
win=$(wait_for_window Vessurin 60) || fail "no window titled Vessurin within 60 s"
# The intro and the menu take 2.4 s of game time; buttons take no click
# while anything moves. The fill has landed 6.6 s after the click.
bg="$work/game/gfx/background.jpg"
menu_up() { awk -v e="$(area_rmse "$1" "$bg" 600x40+210+512)" 'BEGIN { exit !(e > 0.08) }'; }
bottom_row_filled() { awk -v e="$(area_rmse "$1" "$bg" 640x64+96+640)" 'BEGIN { exit !(e > 0.08) }'; }
shot_when "$win" "$work/menu.png" 120 menu_up || fail "no start button on a still menu within 120 s"
click 500 530
shot_when "$win" "$work/game.png" 120 bottom_row_filled || fail "no still, filled board within 120 s"

# Moves on the lower rows, where the tokens are: digits turn, groups clear,
# drops tumble, labels rise, new tokens fall in.
RANDOM=7
for _ in $(seq 1 14); do
  click $((96 + 64 * (RANDOM % 10) + 32)) $((64 * (6 + RANDOM % 5) + 32))
  sleep 0.6
done

# Settled: two shots a second apart agree.
settled=""
for _ in $(seq 1 30); do
  sleep 1
  shot "$work/a.png"
  sleep 1
  shot "$work/b.png"
  [ "$(pixels_apart "$work/a.png" "$work/b.png")" = 0 ] && { settled=yes; break; }
done
[ -n "$settled" ] || fail "the board never settled"
kill -0 "$game_pid" 2>/dev/null || fail "the game ended"

xdotool windowunmap --sync "$win"
xdotool windowmap --sync "$win"
wait_until_still "$win" 1 60 >/dev/null || fail "still drawing 60 s after the window was mapped again"
shot "$work/whole.png"
n=$(pixels_apart "$work/b.png" "$work/whole.png")
[ "$n" = 0 ] || fail "$n pixels of the settled board differ from a whole repaint"
pass "after play, the settled board is what a whole repaint shows"
