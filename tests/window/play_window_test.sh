#!/usr/bin/env bash
# The built program played through its real window on a private Xvfb display:
#  - the menu slides in: the start button stands where the background was;
#  - a click on "SPIEL STARTEN" starts a game: after the fill, rows 5 to 10
#    hold tokens, rows 0 to 4 are empty, and the score display stands on the
#    right console half;
#  - a tap on Escape (pressed and released between two frames) ends the game
#    at once with status 0, and writes no best score;
#  - in a new run, a click on "SPIEL BEENDEN" ends the program with status 0,
#    but only once the consoles have slid out.
# Usage: play_window_test.sh PATH_TO_VESSURIN   (VESSURIN_SHOT=FILE keeps the game screenshot)
set -uo pipefail

program=$(readlink -f "$1")
source "$(dirname "$0")/harness.sh"

stage_game "$program"
bg="$work/game/gfx/background.jpg"

start_game() {  # -> sets game_pid and win
  "$work/game/vessurin" >"$work/game.out" 2>&1 &
  game_pid=$!
  win=$(wait_for_window Vessurin 60) || fail "no window titled Vessurin within 60 s"
  # Buttons take no click while anything still moves: the menu must have settled.
  shot_when "$win" "$work/menu.png" 120 menu_shown ||
    fail "no start button on a still menu within 120 s (RMSE $rmse against the background)"
}

click() {  # x y, in window pixels
  xdotool mousemove --window "$win" "$1" "$2"
  sleep 0.2
  xdotool mousedown 1
  sleep 0.1
  xdotool mouseup 1
}

shot() { xwd -silent -id "$win" | convert xwd:- "$1" || fail "no screenshot"; }

differs() { awk -v e="$1" 'BEGIN { exit !(e > 0.08) }'; }
matches() { awk -v e="$1" 'BEGIN { exit !(e < 0.03) }'; }

menu_shown() {  # screenshot
  rmse=$(area_rmse "$1" "$bg" 600x40+210+512)
  differs "$rmse"
}

# Rows 5 to 10 hold tokens, rows 0 to 4 show the bare background; says where
# not. Each cell's middle (32 x 32 of its 64 x 64) against the background, all
# in one pass: the RMSE of each tile of the squared difference.
board_filled() {  # screenshot
  local r=0 c=0 rmse
  while read -r rmse; do
    if ((c % 3 == 0)); then
      if [ "$r" -ge 5 ]; then
        differs "$rmse" || { why="no token in column $c, row $r (RMSE $rmse)"; return 1; }
      else
        matches "$rmse" || { why="something in column $c, row $r above the fill (RMSE $rmse)"; return 1; }
      fi
    fi
    c=$((c + 1)); ((c == 10)) && { c=0; r=$((r + 1)); }
  done < <(convert "$1" "$bg" -compose difference -composite -evaluate pow 2 \
             -crop 640x704+96+0 +repage -crop 64x64 -shave 16x16 -format '%[fx:sqrt(mean)]\n' info:)
  ((r == 11)) || { why="the board's cells could not be measured"; return 1; }
}

start_xvfb || fail "cannot start Xvfb"

# --- 1. the menu, then a game -----------------------------------------------
start_game
pass "menu shows the start button"

click 500 530
# The board fills from 3 s after the click; the last token lands 6.9 s after it.
why="the window never stood still"
shot_when "$win" "$work/game.png" 120 board_filled || fail "$why"
[ -n "${VESSURIN_SHOT:-}" ] && cp "$work/game.png" "$VESSURIN_SHOT"
pass "tokens in rows 5 to 10 only"
# The queue of next numbers stands on the right console half, at x 928..992.
convert "$work/game/gfx/console.jpg" -crop 64x384+192+376 +repage "$work/console_q.png"
convert "$work/game.png" -crop 64x384+928+376 +repage "$work/shot_q.png"
rmse=$(compare -metric RMSE "$work/shot_q.png" "$work/console_q.png" null: 2>&1 | sed -E 's/.*\((.*)\).*/\1/')
differs "$rmse" || fail "no score display on the right (RMSE $rmse against the bare console)"
pass "score display on the right"

# Through the server's own keyboard (XTEST), not as events sent to the
# window: once the window has gone, xdotool would send the release to it and
# fail, and the server, which never resets, would hold Escape down into the
# next run, whose game reads it on its first focus and quits.
xdotool key Escape
ends_within "$game_pid" 30 || fail "still running 30 s after a tap on Escape"
wait "$game_pid"; status=$?; game_pid=""
[ "$status" -eq 0 ] || fail "exit status $status after Escape"
[ -e "$work/game/highscore.dat" ] && fail "leaving by Escape wrote a best score"
pass "a tap on Escape ends a game with status 0, nothing saved"

# --- 2. the quit button waits for the consoles ------------------------------
start_game
click 500 630
sleep 1
kill -0 "$game_pid" 2>/dev/null || fail "ended before the consoles slid out"
ends_within "$game_pid" 60 || fail "still running 60 s after the quit button"
wait "$game_pid"; status=$?; game_pid=""
[ "$status" -eq 0 ] || fail "exit status $status after the quit button"
pass "the quit button ends the program with status 0 after the slide"
