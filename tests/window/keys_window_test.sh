#!/usr/bin/env bash
# The built program played by keys alone, through its real window on a
# private Xvfb display, the mouse never touched:
#  - Down marks "SPIEL BEENDEN", Up marks "SPIEL STARTEN" again;
#  - Enter starts a game; after the fill, Up puts the cursor on the empty
#    cell above the middle, which gets a mark of its own;
#  - down to the bottom row and Space: the token there changes its digit;
#  - Escape still ends the program at once, with status 0.
# Usage: keys_window_test.sh PATH_TO_VESSURIN   (VESSURIN_SHOTS=DIR keeps the screenshots)
set -uo pipefail

program=$(readlink -f "$1")
source "$(dirname "$0")/harness.sh"

stage_game "$program"
bg="$work/game/gfx/background.jpg"

shot() {
  xwd -silent -id "$win" | convert xwd:- "$work/$1.png" || fail "no screenshot"
  [ -n "${VESSURIN_SHOTS:-}" ] && cp "$work/$1.png" "$VESSURIN_SHOTS/$1.png"
  return 0
}
# RMSE (0..1) between the same area of two screenshots.
shots_rmse() {  # a b WxH+X+Y
  area_rmse "$work/$1.png" "$work/$2.png" "$3"
}
differs() { awk -v e="$1" 'BEGIN { exit !(e > 0.04) }'; }
matches() { awk -v e="$1" 'BEGIN { exit !(e < 0.02) }'; }
# Keys through the server's own keyboard, to the window holding the focus.
press() { xdotool key --delay 120 "$@"; }
settle() { wait_until_still "$win" 1 "$1" >/dev/null || fail "still drawing after $1 s ($2)"; }
# The band just above a button, where its mark shows.
rim() { echo "724x8+150+$(($1 - 14))"; }

start_xvfb || fail "cannot start Xvfb"
"$work/game/vessurin" >"$work/game.out" 2>&1 &
game_pid=$!
win=$(wait_for_window Vessurin 60) || fail "no window titled Vessurin within 60 s"
xdotool windowfocus --sync "$win" || fail "cannot give the window the focus"
# The mouse rests off the board, so the cursor starts in its middle.
xdotool mousemove --window "$win" 1000 740
# The start button in its place, the menu still: the intro is over.
for ((i = 0; i < 240; i++)); do
  shot menu
  differs "$(area_rmse "$work/menu.png" "$bg" 600x40+210+512)" && break
  sleep 0.25
done
settle 30 "the intro"
shot menu

# --- 1. the menu's buttons --------------------------------------------------
press Down
settle 10 "after Down"
shot quit
differs "$(shots_rmse menu quit "$(rim 600)")" || fail "no mark at SPIEL BEENDEN after Down"
matches "$(shots_rmse menu quit "$(rim 500)")" || fail "SPIEL STARTEN still marked after Down"
press Up
settle 10 "after Up"
shot start
differs "$(shots_rmse menu start "$(rim 500)")" || fail "no mark at SPIEL STARTEN after Up"
matches "$(shots_rmse menu start "$(rim 600)")" || fail "SPIEL BEENDEN still marked after Up"
pass "the arrows move the mark between the buttons"

# --- 2. a game --------------------------------------------------------------
press Return
settle 30 "the game's start"
shot board
for c in 0 9; do
  rmse=$(area_rmse "$work/board.png" "$bg" "32x32+$((96 + 64 * c + 16))+$((64 * 10 + 16))")
  differs "$rmse" || fail "Enter started no game: no token in column $c, row 10"
done
pass "Enter starts a game"

cell() { echo "60x60+$((96 + 64 * $1 + 2))+$((64 * $2 + 2))"; }  # column row
matches "$(area_rmse "$work/board.png" "$bg" "$(cell 4 4)")" || fail "cell (4, 4) is not empty"
press Up
settle 10 "after Up on the board"
shot empty
differs "$(area_rmse "$work/empty.png" "$bg" "$(cell 4 4)")" || fail "no mark on the empty cell (4, 4)"
pass "the cursor marks an empty cell"

press Down Down Down Down Down Down
settle 10 "after Down to the bottom row"
shot before
matches "$(area_rmse "$work/before.png" "$bg" "$(cell 4 4)")" || fail "the empty cell's mark stayed"
press space
settle 30 "after the move"
shot after
differs "$(shots_rmse before after "$(cell 4 10)")" || fail "Space made no move on the token at (4, 10)"
pass "Space makes the move on the token under the cursor"

press Escape
ends_within "$game_pid" 2 || fail "still running 2 s after Escape"
wait "$game_pid"; status=$?; game_pid=""
[ "$status" -eq 0 ] || fail "exit status $status after Escape"
pass "Escape ends the program at once, with status 0"
