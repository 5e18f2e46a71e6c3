# Helpers for tests that run the real program on a private Xvfb display.
# Source after setting `work` (a scratch folder); sets `xvfb_pid` and DISPLAY.
# The caller's cleanup kills "$xvfb_pid".

# The first GL program after a pause has been seen to take 20 to 40 s to map
# its window under Xvfb's software renderer, so waits are generous.
wait_for_window() {  # title, seconds -> prints the window id
  local name=$1 limit=$2 i id
  for ((i = 0; i < limit * 4; i++)); do
    id=$(xwininfo -root -tree 2>/dev/null | awk -v n="\"$name\":" 'index($0, n) {print $1; exit}')
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.25
  done
  no_window_report >&2
  return 1
}

# What a run that never showed its window left to go by: the windows there
# are, the program's state and what it printed.
no_window_report() {
  echo "--- windows on $DISPLAY:"
  xwininfo -root -tree 2>&1 | grep -E '^ +0x' | head -20
  if [ -n "${game_pid:-}" ]; then
    echo "--- the program (pid $game_pid):"
    ps -o pid,stat,wchan:24,etime,time,cmd -p "$game_pid" 2>&1
    [ -r "/proc/$game_pid/stack" ] && cat "/proc/$game_pid/stack" 2>/dev/null | head -12
  fi
  [ -f "$work/game.out" ] && { echo "--- it printed:"; cat "$work/game.out"; }
  echo "--- Xvfb printed:"
  tail -5 "$work/xvfb.log" 2>/dev/null
  echo "--- X servers and their sockets:"
  pgrep -a Xvfb
  ls -la /tmp/.X11-unix/ 2>&1
  grep -F '/tmp/.X11-unix/' /proc/net/unix
}

has_window() { xwininfo -root -tree 2>/dev/null | grep -qF "\"$1\":"; }

# Each test's server takes a display number of its own at random, from 100
# up, not the lowest free one: ctest -j starts and ends servers side by side,
# and a number just given up by one is then not taken at once by the next
# while the old server may still be going. A server is kept only once it
# answers, still runs, and owns its number's lock file: had the number been
# taken after all, the answer would have come from another test's server.
# The server never resets (by default it does whenever its last client
# leaves, as the probe below does, just as the game connects).
# The screen is 1280 x 1024 unless XVFB_SCREEN gives another size (WxH).
start_xvfb() {
  local try
  for try in 1 2 3 4 5 6 7 8; do
    start_one_xvfb && return 0
    [ -n "$xvfb_pid" ] && { kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; }
    xvfb_pid=""
  done
  return 1
}

start_one_xvfb() {
  local n=$((100 + RANDOM % 900))
  [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && return 1
  Xvfb ":$n" -screen 0 "${XVFB_SCREEN:-1280x1024}x24" -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  export DISPLAY=":$n"
  for _ in $(seq 1 120); do
    kill -0 "$xvfb_pid" 2>/dev/null || return 1
    if xdpyinfo >/dev/null 2>&1; then
      kill -0 "$xvfb_pid" 2>/dev/null &&
        [ "$(tr -d ' \n' <"/tmp/.X$n-lock" 2>/dev/null)" = "$xvfb_pid" ]
      return
    fi
    sleep 0.25
  done
  return 1
}

# RMSE (0..1) between the same area of a screenshot and of a picture.
area_rmse() {  # screenshot, picture, WxH+X+Y
  convert "$1" -crop "$3" +repage "$work/area_a.png"
  convert "$2" -crop "$3" +repage "$work/area_b.png"
  compare -metric RMSE "$work/area_a.png" "$work/area_b.png" null: 2>&1 | sed -E 's/.*\((.*)\).*/\1/'
}

# Waits until nothing has been drawn in a window for QUIET seconds, at most
# LIMIT seconds; prints how many drawing reports came first. The watcher is
# built beside the tests (ctest tells where; by hand, set DAMAGE_WATCH).
wait_until_still() {  # window, quiet seconds, limit seconds
  "${DAMAGE_WATCH:-damage_watch}" settle "$1" "$2" "$3"
}

# Prints how many drawing reports a window gets in SECONDS.
drawn_in() {  # window, seconds
  "${DAMAGE_WATCH:-damage_watch}" count "$1" "$2"
}
