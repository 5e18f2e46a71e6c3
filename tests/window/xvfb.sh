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
  return 1
}

has_window() { xwininfo -root -tree 2>/dev/null | grep -qF "\"$1\":"; }

start_xvfb() {
  local n
  for n in $(seq 90 140); do
    [ -e "/tmp/.X${n}-lock" ] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 1 40); do
      if xdpyinfo -display ":$n" >/dev/null 2>&1; then export DISPLAY=":$n"; return 0; fi
      kill -0 "$xvfb_pid" 2>/dev/null || break
      sleep 0.25
    done
    kill "$xvfb_pid" 2>/dev/null; xvfb_pid=""
  done
  return 1
}

# RMSE (0..1) between the same area of a screenshot and of a picture.
area_rmse() {  # screenshot, picture, WxH+X+Y
  convert "$1" -crop "$3" +repage "$work/area_a.png"
  convert "$2" -crop "$3" +repage "$work/area_b.png"
  compare -metric RMSE "$work/area_a.png" "$work/area_b.png" null: 2>&1 | sed -E 's/.*\((.*)\).*/\1/'
}
