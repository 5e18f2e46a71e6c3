#!/usr/bin/env bash
# Plays every input script through two builds of play_trace and holds their
# traces side by side: the same game must draw the same frames and end with
# the same score and status in both. Fails naming the script, the first
# frame that differs (with both hashes) and both ends.
#
#   compare_traces.sh CMD_A CMD_B SCRIPTS GFX
#
# CMD_A and CMD_B are command lines, each run as `CMD SCRIPT GFX`, such as
#   build/tests/play/play_trace
#   node --no-experimental-fetch build-web/tests/play/play_trace.js
# SCRIPTS is a folder of *.txt input scripts, or one script; GFX the
# generated pictures both read. Exits 1 on any difference, or when either
# side does not play a script to its end with status 0.
set -uo pipefail

if [ $# -ne 4 ]; then
  echo "usage: compare_traces.sh CMD_A CMD_B SCRIPTS GFX" >&2
  exit 2
fi
cmd_a=$1 cmd_b=$2 scripts=$3 gfx=$(readlink -f "$4")
work=$(mktemp -d) || exit 2
trap 'rm -rf "$work"' EXIT

if [ -d "$scripts" ]; then
  shopt -s nullglob
  files=("$scripts"/*.txt)
else
  files=("$scripts")
fi
[ ${#files[@]} -gt 0 ] || { echo "no input scripts in $scripts" >&2; exit 2; }

# Runs a command line with the script and the pictures after it.
trace() {  # command script out
  bash -c "$1"' "$@"' trace "$2" "$gfx" >"$3" 2>"$3.err"
}

# The number of the first line where two files differ; empty when they match.
first_difference() {  # a b
  awk -v other="$2" '
    { if ((getline line < other) <= 0 || line != $0) { print NR; found = 1; exit } }
    END { if (!found && (getline line < other) > 0) print NR + 1 }' "$1"
}

ending() {  # trace
  grep '^end ' "$1" || echo "no end line"
}

failed=0
for script in "${files[@]}"; do
  name=$(basename "$script")
  trace "$cmd_a" "$script" "$work/a"
  status_a=$?
  trace "$cmd_b" "$script" "$work/b"
  status_b=$?
  line=$(first_difference "$work/a" "$work/b")
  if [ -n "$line" ]; then
    at_a=$(sed -n "${line}p" "$work/a")
    at_b=$(sed -n "${line}p" "$work/b")
    frame=$(echo "${at_a:-$at_b}" | awk '$1 == "frame" { print $2 }')
    if [ -n "$frame" ]; then
      echo "FAIL $name: frame $frame differs"
    else
      echo "FAIL $name: the same frames, then different ends"
    fi
    echo "  A: ${at_a:-(nothing)}"
    echo "  B: ${at_b:-(nothing)}"
    echo "  A ended: $(ending "$work/a")    B ended: $(ending "$work/b")"
    failed=1
  fi
  for side in a b; do
    status_var=status_$side
    if [ "${!status_var}" -ne 0 ]; then
      echo "FAIL $name: ${side^^} exited with status ${!status_var} ($(ending "$work/$side"))"
      tail -n 5 "$work/$side.err" | sed 's/^/  /'
      failed=1
    fi
  done
  if [ -z "$line" ] && [ "$status_a" -eq 0 ] && [ "$status_b" -eq 0 ]; then
    echo "ok   $name: $(grep -c '^frame ' "$work/a") frames, both $(ending "$work/a")"
  fi
done
exit $failed
