#!/usr/bin/env bash
# The frame counter preloaded into the bare loop on a private Xvfb display:
#  - with VESSURIN_PRESENT_LOG set, one well-formed line per frame, about as
#    many a second as the loop presents (60): none would mean the calls are not
#    caught, twice as many that one frame is counted twice;
#  - with or without the log, the frames still reach the window and the loop
#    still ends cleanly on SIGTERM: the real calls are forwarded.
# Usage: present_counter_test.sh PATH_TO_BARE_LOOP PATH_TO_PRESENT_COUNTER_SO
set -uo pipefail

bare=$(readlink -f "$1")
lib=$(readlink -f "$2")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tests/window/harness.sh"  # $work, $game_pid, the display, cleanup
source "$here/presents.sh"

# The gradient the loop draws averages about a third of full brightness; a
# window whose frames never arrived stays black.
shows_frames() {
  local mean
  mean=$(xwd -silent -id "$1" | convert xwd:- -format '%[fx:mean]' info:) || return 1
  awk -v m="$mean" 'BEGIN { exit !(m > 0.1) }'
}

ends_cleanly() {  # after SIGTERM, within 10 s, status 0
  local status
  kill "$game_pid"
  ends_within "$game_pid" 10 || return 1
  wait "$game_pid"; status=$?; game_pid=""
  [ "$status" -eq 0 ]
}

start_xvfb || fail "cannot start Xvfb"

# --- 1. counted -------------------------------------------------------------
log="$work/presents.log"
t_start=$(mono_now)
LD_PRELOAD="$lib" VESSURIN_PRESENT_LOG="$log" "$bare" >"$work/bare.out" 2>&1 &
game_pid=$!
win=$(wait_for_window "Bare loop" 60) || fail "no Bare loop window within 60 s"
sleep 0.5
t0=$(mono_now)
sleep 1.5
t1=$(mono_now)
rate=$(present_rate "$log" "$t0" "$t1")
shows_frames "$win" || fail "the window shows no frame with the log on"
ends_cleanly || fail "the loop did not end with status 0 on SIGTERM with the log on"
t_end=$(mono_now)
awk -v r="$rate" 'BEGIN { exit !(r >= 10 && r <= 90) }' ||
  fail "$rate frames a second logged while the loop presents 60"
bad=$(awk -v a="$t_start" -v b="$t_end" '
  !/^[0-9]+\.[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9] SDL_RenderPresent$/ || $1 < a || $1 > b || $1 < last { n++ }
  { last = $1 } END { print n + 0 }' "$log")
[ "$bad" -eq 0 ] || fail "$bad log lines malformed, out of order or outside the run: $(head -3 "$log")"
pass "$rate frames a second logged, $(wc -l <"$log") lines in all, each a time and the call"

# --- 2. only forwarded -------------------------------------------------------
mkdir "$work/quiet"
(cd "$work/quiet" && exec env -u VESSURIN_PRESENT_LOG LD_PRELOAD="$lib" "$bare") >"$work/bare2.out" 2>&1 &
game_pid=$!
win=$(wait_for_window "Bare loop" 60) || fail "no Bare loop window within 60 s without the log"
sleep 1
shows_frames "$win" || fail "the window shows no frame without the log"
ends_cleanly || fail "the loop did not end with status 0 on SIGTERM without the log"
[ -z "$(ls -A "$work/quiet")" ] || fail "files written without the log: $(ls -A "$work/quiet")"
pass "without VESSURIN_PRESENT_LOG the frames are shown and nothing is written"
