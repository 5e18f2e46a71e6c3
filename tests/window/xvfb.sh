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
# are, the program's state and the X servers (what it printed, harness.sh's
# fail shows).
no_window_report() {
  echo "--- windows on $DISPLAY:"
  xwininfo -root -tree 2>&1 | grep -E '^ +0x' | head -20
  if [ -n "${game_pid:-}" ]; then
    echo "--- the program (pid $game_pid):"
    ps -o pid,stat,wchan:24,etime,time,cmd -p "$game_pid" 2>&1
    [ -r "/proc/$game_pid/stack" ] && cat "/proc/$game_pid/stack" 2>/dev/null | head -12
  fi
  echo "--- Xvfb printed:"
  tail -5 "$work/xvfb.log" 2>/dev/null
  echo "--- X servers and their sockets:"
  pgrep -a Xvfb
  ls -la /tmp/.X11-unix/ 2>&1
  grep -F '/tmp/.X11-unix/' /proc/net/unix
}

has_window() { xwininfo -root -tree 2>/dev/null | grep -qF "\"$1\":"; }

# The server picks a free display itself and tells which (-displayfd), so
# tests started side by side by ctest -j get numbers of their own.
# It never resets: by default a server resets whenever its last client leaves,
# and a reset drops every client still shaking hands. The probe below (or a
# poll for the window) leaving just as the game connects then left the game
# with no display ("no display found") while the server ran on.
# It listens on two sockets, a file and an abstract one, and clients try the
# abstract one first; a server is kept only once it answers and both of its
# number's sockets are its own, otherwise another starts. (harness.sh's
# cleanup waits for a test's server to end, so its number is free only once
# both sockets are gone.)
# The screen is 1280 x 1024 unless XVFB_SCREEN gives another size (WxH).
start_xvfb() {
  local try
  for try in 1 2 3 4 5; do
    start_one_xvfb && return 0
    [ -n "$xvfb_pid" ] && end_process "$xvfb_pid"
    xvfb_pid=""
  done
  return 1
}

start_one_xvfb() {
  local fifo="$work/xvfb.display" n=""
  rm -f "$fifo"
  mkfifo "$fifo" || return 1
  Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1280x1024}x24" -nolisten tcp -noreset 3>"$fifo" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  read -r -t 30 n <"$fifo"
  [ -n "$n" ] || return 1
  export DISPLAY=":$n"
  for _ in $(seq 1 40); do
    if xdpyinfo >/dev/null 2>&1; then
      listens_on "$xvfb_pid" "@/tmp/.X11-unix/X$n" && listens_on "$xvfb_pid" "/tmp/.X11-unix/X$n"
      return
    fi
    sleep 0.25
  done
  return 1
}

# Whether process PID has a listening Unix socket bound to NAME.
listens_on() {  # pid, socket name (@ for the abstract namespace)
  local inode
  for inode in $(awk -v name="$2" '$8 == name && $4 == "00010000" {print $7}' /proc/net/unix); do
    find "/proc/$1/fd" -lname "socket:\[$inode\]" 2>/dev/null | grep -q . && return 0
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

# Screenshots WINDOW into FILE once it has settled and CHECK (a command given
# the file) holds of the picture, for at most LIMIT seconds. Settled: twice
# running, a second with nothing drawn, and the same picture after each. (A
# starved program can draw nothing for a second in the middle of a slide; it
# does not stop twice on the same frame.) A busy machine only makes the
# game's animations arrive later, never a test fail early.
shot_when() {  # window, file, limit seconds, check command...
  local win=$1 file=$2 end=$((SECONDS + $3)) diff
  shift 3
  rm -f "$file.before"
  while ((SECONDS < end)); do
    wait_until_still "$win" 1 "$((end - SECONDS + 1))" >/dev/null || return 1
    xwd -silent -id "$win" | convert xwd:- "$file" || return 1
    if [ -f "$file.before" ]; then
      diff=$(compare -metric AE "$file" "$file.before" null: 2>&1)
      [ "$diff" = 0 ] && "$@" "$file" && { rm -f "$file.before"; return 0; }
    fi
    mv "$file" "$file.before"
  done
  return 1
}

# Prints how many drawing reports a window gets in SECONDS.
drawn_in() {  # window, seconds
  "${DAMAGE_WATCH:-damage_watch}" count "$1" "$2"
}
