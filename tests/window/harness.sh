# The start of every test of the real program on a private Xvfb display:
# the scratch folder $work; a trap that, on exit, ends the game ($game_pid)
# and the display ($xvfb_pid) if they still run and removes $work; fail and
# pass; stage_game, the private copy of the program; and the display
# helpers of xvfb.sh.

work=$(mktemp -d /tmp/vessurin-window-XXXXXX)
xvfb_pid=""
game_pid=""

cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# A failure also shows what the game said, if it said anything.
fail() {
  echo "FAIL: $*"
  [ -s "$work/game.out" ] && { echo "--- the game printed:"; tail -20 "$work/game.out"; }
  exit 1
}
pass() { echo "ok: $*"; }

source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"

# A private copy of the program with its art in $work/game, so no best score
# lands in the build folder.
stage_game() {  # program
  mkdir -p "$work/game"
  cp "$1" "$work/game/vessurin"
  cp -r "$(dirname "$1")/gfx" "$work/game/gfx"
}
