#!/usr/bin/env bash
# The game against a bare SDL2 loop, both on one private Xvfb display, several
# runs each, alternating; prints the medians as a Markdown table with the
# targets, and ends with status 1 if one is missed (or a run fails).
#   - time to window: from exec to the window mapped (bench/map_timer);
#   - CPU: share of one core from /proc/PID/stat over a few seconds, on the
#     settled menu, while the board fills, and on the board at rest with the
#     mouse still over a token; the bare loop meanwhile presents 60 frames a
#     second;
#   - peak resident memory: VmHWM from /proc/PID/status, read last.
# Usage: bench/compare.sh [BUILD_DIR]    (RUNS=5 by default; BUILD_DIR build/)
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(readlink -f "${1:-$here/../build}")
runs=${RUNS:-5}
for f in vessurin bench/bare_loop bench/map_timer; do
  [ -x "$build/$f" ] || { echo "no $build/$f: build first (make build)" >&2; exit 2; }
done

source "$here/../tests/window/harness.sh"  # $work, $game_pid, the display, cleanup

# A private copy, so no best score ever lands in the build folder.
mkdir -p "$work/game"
cp "$build/vessurin" "$work/game/"
cp -r "$build/gfx" "$work/game/"

hz=$(getconf CLK_TCK)
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
cpu_share() {  # pid seconds -> percent of one core
  local a b t0 t1
  t0=$(date +%s.%N); a=$(ticks "$1")
  sleep "$2"
  b=$(ticks "$1"); t1=$(date +%s.%N)
  awk -v a="$a" -v b="$b" -v t0="$t0" -v t1="$t1" -v hz="$hz" \
    'BEGIN { printf "%.1f", (b - a) / hz / (t1 - t0) * 100 }'
}
peak_mb() { awk '/^VmHWM/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status"; }

launch() {  # program -> sets game_pid, ttw (ms)
  local out
  out=$("$build/bench/map_timer" "$1" 2>>"$work/programs.log") || fail "$1 mapped no window"
  read -r game_pid ttw <<<"$out"
}
# The program is map_timer's child, not this shell's: watch it go.
finish() {
  kill "$game_pid" 2>/dev/null
  for _ in $(seq 1 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.05; done
  game_pid=""
}

declare -A fig
add() { fig[$1]+="$2 "; }

run_bare() {
  launch "$build/bench/bare_loop"
  add bare_ttw "$ttw"
  sleep 4
  add bare_cpu "$(cpu_share "$game_pid" 5)"
  add bare_mem "$(peak_mb "$game_pid")"
  finish
}

run_game() {
  local win
  launch "$work/game/vessurin"
  add game_ttw "$ttw"
  win=$(wait_for_window Vessurin 60) || fail "no Vessurin window"
  sleep 4                                   # the intro and the menu take 2.4 s
  add menu_cpu "$(cpu_share "$game_pid" 5)"
  xdotool mousemove --window "$win" 500 530 click 1   # SPIEL STARTEN
  sleep 3                                   # the fill begins 3 s after the click
  add fill_cpu "$(cpu_share "$game_pid" 3)"
  sleep 3                                   # its last token lands 6.9 s after the click
  add rest_cpu "$(cpu_share "$game_pid" 5)"      # the mouse rests over a token
  add game_mem "$(peak_mb "$game_pid")"
  finish
}

median() { tr ' ' '\n' <<<"${fig[$1]}" | grep . | sort -g | awk '{ v[NR] = $1 } END {
  if (NR % 2) print v[(NR + 1) / 2]; else printf "%.1f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

start_xvfb || fail "cannot start Xvfb"
# One run of each unmeasured: the first GL program on a fresh display pays
# for loading the driver from disk.
launch "$build/bench/bare_loop"; finish
launch "$work/game/vessurin"; finish
for ((i = 1; i <= runs; i++)); do
  echo "run $i of $runs" >&2
  run_bare
  run_game
done

bt=$(median bare_ttw) gt=$(median game_ttw)
bc=$(median bare_cpu) mc=$(median menu_cpu) fc=$(median fill_cpu) rc=$(median rest_cpu)
bm=$(median bare_mem) gm=$(median game_mem)
met() { awk "BEGIN { exit !($1) }" && echo yes || echo NO; }
ttw_met=$(met "$gt <= 1.2 * $bt")
menu_met=$(met "$mc <= 2")
rest_met=$(met "$rc <= 2")
mem_met=$(met "$gm <= $bm + 10")
echo "Medians of $runs runs each; CPU in % of one core; $(nproc) cores, $(uname -m)."
echo
echo "| Figure | Bare SDL2 loop | Vessurin | Target | Met |"
echo "|---|---|---|---|---|"
echo "| Exec to mapped window, ms | $bt | $gt | ≤ 1.2 × bare | $ttw_met |"
echo "| CPU, settled menu | $bc (presenting) | $mc | ≤ 2 % | $menu_met |"
echo "| CPU, board at rest, mouse still | | $rc | ≤ 2 % | $rest_met |"
echo "| CPU, tokens falling in | | $fc | | |"
echo "| Peak resident memory, MB | $bm | $gm | ≤ bare + 10 | $mem_met |"
[[ "$ttw_met$menu_met$rest_met$mem_met" != *NO* ]]
