# The start of every test of the real program on a private Xvfb display:
# the scratch folder $work; a trap that, on exit, ends the game ($game_pid)
# and the display ($xvfb_pid) if they still run and removes $work; fail and
# pass; stage_game, the private copy of the program; and the display
# helpers of xvfb.sh.

work=$(mktemp -d /tmp/vessurin-window-XXXXXX)
xvfb_pid=""
game_pid=""

# Both are waited for: a display number is free again for the next test's
# server only once this one has closed its sockets.
cleanup() {
  [ -n "$game_pid" ] && end_process "$game_pid"
  [ -n "$xvfb_pid" ] && end_process "$xvfb_pid"
  rm -rf "$work"
}

# Whether a process ends within SECONDS (0 once it has).
ends_within() {  # pid, seconds
  local i
  for ((i = 0; i < $2 * 20; i++)); do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.05
  done
  return 1
}

# How often a process's threads have gone to sleep so far (each sleep ends
# in a wake-up): the kernel's count of voluntary context switches.
wakeups() {  # pid
  cat "/proc/$1/task/"*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ { n += $2 } END { print n + 0 }'
}

# Asks a child to end and waits for it; one that is stuck (a game waiting on
# its own message box) is killed after 5 s.
end_process() {  # pid
  kill "$1" 2>/dev/null
  ends_within "$1" 5 || kill -9 "$1" 2>/dev/null
  wait "$1" 2>/dev/null
}
trap cleanup EXIT

# A failure also shows what the game said, if it said anything.
fail() {
  echo "FAIL: $*"
  [ -s "$work/game.out" ] && { echo "--- the game printed:"; tail -20 "$work/game.out"; }
  # A game that died of a signal prints nothing: its status tells.
  if [ -n "$game_pid" ] && ! kill -0 "$game_pid" 2>/dev/null; then
    wait "$game_pid"
    echo "--- the game had ended, status $?"
    game_pid=""
  fi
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
