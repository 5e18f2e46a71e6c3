#!/usr/bin/env bash
# compare_traces.sh must catch what it is there for: a second build that
# draws one frame differently, ends with another score, or dies mid-game.
# Each case compares play_trace with a copy of its output changed on the way.
# Usage: compare_traces_test.sh PLAY_TRACE SCRIPT GFX
set -uo pipefail
compare="$(dirname "$0")/compare_traces.sh"
play_trace=$(readlink -f "$1") script=$2 gfx=$3

failed=0
# The case's name, the second command line, then texts the report must hold.
expect_failure() {
  local name=$1 cmd_b=$2
  shift 2
  local out status
  out=$("$compare" "$play_trace" "$cmd_b" "$script" "$gfx" 2>&1)
  status=$?
  local ok=1
  [ "$status" -eq 1 ] || ok=0
  for want in "$@"; do grep -qF -- "$want" <<<"$out" || ok=0; done
  if [ $ok -eq 1 ]; then
    echo "ok   $name"
  else
    echo "FAIL $name: status $status, wanted 1 and a report holding: $*"
    echo "$out" | sed 's/^/  /'
    failed=1
  fi
}

expect_failure "one frame drawn differently" \
  "changed() { \"$play_trace\" \"\$@\" | sed 's/^frame 100 .*/frame 100 0000000000000000/'; }; changed" \
  "frame 100 differs" "B: frame 100 0000000000000000"
expect_failure "another score at the end" \
  "changed() { \"$play_trace\" \"\$@\" | sed 's/^end score [0-9]*/end score 999/'; }; changed" \
  "the same frames, then different ends" "B: end score 999"
expect_failure "a run that dies mid-game" \
  "dies() { \"$play_trace\" \"\$@\" | head -n 50; exit 3; }; dies" \
  "frame 50 differs" "B: (nothing)" "B exited with status 3"
exit $failed
