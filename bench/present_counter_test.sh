#!/usr/bin/env bash
# The frame counter preloaded into the bare loop on a private Xvfb display:
#  - with VESSURIN_PRESENT_LOG set, one well-formed line per frame, exactly as
#    many as the loop says it presented: fewer would mean calls are missed,
#    more that one frame is counted twice;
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

# Its first frames may come a while after the window maps on a busy machine.
frames_arrive() {  # window
  local i
  for ((i = 0; i < 300; i++)); do
    shows_frames "$1" && return 0
    sleep 0.2
  done
  return 1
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
frames_arrive "$win" || fail "the window shows no frame with the log on"
ends_cleanly || fail "the loop did not end with status 0 on SIGTERM with the log on"
t_end=$(mono_now)
said=$(sed -nE 's/^bare_loop: ([0-9]+) frames presented$/\1/p' "$work/bare.out")
logged=$(wc -l <"$log")
[ -n "$said" ] && [ "$said" -gt 0 ] || fail "the loop did not say how many frames it presented: $(cat "$work/bare.out")"
[ "$logged" -eq "$said" ] || fail "$logged frames logged while the loop presented $said"
bad=$(awk -v a="$t_start" -v b="$t_end" '
  !/^[0-9]+\.[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9] SDL_RenderPresent$/ || $1 < a || $1 > b || $1 < last { n++ }
  { last = $1 } END { print n + 0 }' "$log")
[ "$bad" -eq 0 ] || fail "$bad log lines malformed, out of order or outside the run: $(head -3 "$log")"
pass "$logged frames logged, as many as the loop presented, each a time and the call"

# --- 2. only forwarded -------------------------------------------------------
mkdir "$work/quiet"
(cd "$work/quiet" && exec env -u VESSURIN_PRESENT_LOG LD_PRELOAD="$lib" "$bare") >"$work/bare2.out" 2>&1 &
game_pid=$!
win=$(wait_for_window "Bare loop" 60) || fail "no Bare loop window within 60 s without the log"
frames_arrive "$win" || fail "the window shows no frame without the log"
ends_cleanly || fail "the loop did not end with status 0 on SIGTERM without the log"
[ -z "$(ls -A "$work/quiet")" ] || fail "files written without the log: $(ls -A "$work/quiet")"
pass "without VESSURIN_PRESENT_LOG the frames are shown and nothing is written"
