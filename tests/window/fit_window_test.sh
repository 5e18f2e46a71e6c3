#!/usr/bin/env bash
# The window on displays of three sizes, each on its own private Xvfb:
#  - 1280 x 1024: the game's own 1024 x 768;
#  - 1024 x 600 and 800 x 600: the largest 4 : 3 window wholly on screen,
#    in which a click on "SPIEL STARTEN" at its scaled place starts a game
#    (the board fills) and a click on a token at its scaled place changes it;
#  - 1024 x 600 again through SDL's GL renderer, the way a machine with a GPU
#    presents (here Mesa's software GL), scaled by the renderer.
# Usage: fit_window_test.sh PATH_TO_VESSURIN [gl]
set -uo pipefail

program=$(readlink -f "$1")
source "$(dirname "$0")/harness.sh"

stage_game "$program"

geometry() {  # window id -> "x y w h"
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /^  Width/ {w=$NF} /^  Height/ {h=$NF} END {print x, y, w, h}'
}

click() {  # x y, in the game's coordinates, scaled to the window's
  xdotool mousemove --window "$win" $(($1 * w / 1024)) $(($2 * h / 768))
  sleep 0.3
  xdotool mousedown 1
  sleep 0.1
  xdotool mouseup 1
}

shot() { xwd -silent -id "$win" | convert xwd:- "$1" || fail "no screenshot"; }

# RMSE between the same game-coordinate area (WxH+X+Y) of two screenshots.
cell_rmse() {
  local scaled
  scaled=$(awk -v g="$3" -v w="$w" -v h="$h" 'BEGIN { split(g, a, /[x+]/);
    printf "%dx%d+%d+%d", a[1]*w/1024, a[2]*h/768, a[3]*w/1024, a[4]*h/768 }')
  area_rmse "$1" "$2" "$scaled"
}

differs() { awk -v e="$1" 'BEGIN { exit !(e > 0.08) }'; }

# "SPIEL STARTEN" stands over the background.
menu_up() {  # screenshot
  rmse=$(cell_rmse "$1" "$work/bg_scaled.png" 600x40+210+512)
  differs "$rmse"
}

# The bottom row holds tokens where the menu showed none.
bottom_row_filled() {  # screenshot
  for c in 0 5 9; do
    rmse=$(cell_rmse "$1" "$work/menu.png" "48x48+$((96 + 64 * c + 8))+$((64 * 10 + 8))")
    differs "$rmse" || return 1
  done
}

try_screen() {  # screen WxH, expected window WxH [render driver]
  local screen=$1 want=$2
  XVFB_SCREEN=$screen start_xvfb || fail "cannot start Xvfb at $screen"
  if [ -n "${3:-}" ]; then
    screen="$screen ($3)"
    SDL_RENDER_DRIVER=$3 "$work/game/vessurin" >"$work/game.out" 2>&1 &
  else
    "$work/game/vessurin" >"$work/game.out" 2>&1 &
  fi
  game_pid=$!
  win=$(wait_for_window Vessurin 60) ||
    fail "$screen: no window titled Vessurin within 60 s"
  read -r x y w h < <(geometry "$win")
  [ "${w}x${h}" = "$want" ] || fail "$screen: window ${w}x${h} at $x,$y, wanted $want"
  local sw=${1%x*} sh=${1#*x}
  ((x >= 0 && y >= 0 && x + w <= sw && y + h <= sh)) ||
    fail "$screen: window ${w}x${h} at $x,$y is not wholly on screen"
  pass "$screen: a ${w}x${h} window wholly on screen"
  [ "$want" = 1024x768 ] && { stop_screen; return; }

  # The intro and the menu take 2.4 s of game time; the last token of the
  # fill lands 6.9 s after the click on the start button.
  convert "$work/game/gfx/background.jpg" -resize "${w}x${h}!" "$work/bg_scaled.png"
  shot_when "$win" "$work/menu.png" 120 menu_up ||
    fail "$screen: no start button on a still menu within 120 s (RMSE $rmse)"
  click 500 530
  shot_when "$win" "$work/game.png" 120 bottom_row_filled ||
    fail "$screen: no token in column $c of the bottom row of a still board (RMSE $rmse)"
  pass "$screen: the scaled start button starts a game that fills the board"

  # The pointer rests on the token first, so only the click tells the shots apart.
  xdotool mousemove --window "$win" $(((96 + 64 * 4 + 32) * w / 1024)) $(((64 * 10 + 32) * h / 768))
  sleep 0.5
  shot "$work/before.png"
  click $((96 + 64 * 4 + 32)) $((64 * 10 + 32))
  local try
  for try in $(seq 150); do
    shot "$work/after.png"
    rmse=$(cell_rmse "$work/after.png" "$work/before.png" "40x40+$((96 + 64 * 4 + 12))+$((64 * 10 + 12))")
    differs "$rmse" && break
    sleep 0.2
  done
  differs "$rmse" || fail "$screen: a click on the token at its scaled place left it for 30 s (RMSE $rmse)"
  pass "$screen: a click on a token at its scaled place changes it"
  stop_screen
}

stop_screen() {
  end_process "$game_pid"; game_pid=""
  end_process "$xvfb_pid"; xvfb_pid=""
}

# With "gl" only the last, so that ctest can run it beside the others.
if [ "${2:-}" = gl ]; then
  try_screen 1024x600 800x600 opengl
else
  try_screen 1280x1024 1024x768
  try_screen 1024x600 800x600
  try_screen 800x600 800x600
fi
