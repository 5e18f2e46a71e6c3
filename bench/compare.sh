#!/usr/bin/env bash
# The game against a bare SDL2 loop, both on one private Xvfb display, several
# runs each, alternating; prints the medians as a Markdown table with the
# targets, and ends with status 1 if one is missed (or a run fails).
#   - time to window: from exec to the window mapped (bench/map_timer);
#   - CPU: share of one core from /proc/PID/stat over a few seconds, on the
#     settled menu, while the board fills, and on the board at rest with the
#     mouse still over a token; the bare loop meanwhile presents 60 frames a
#     second;
#   - wake-ups per second over the same seconds: how often any of the
#     program's threads went to sleep (and so woke again), the kernel's count
#     of voluntary context switches summed over /proc/PID/task/*/status;
#   - CPU while playing: 30 s of clicks on board cells, one every 1.2 s, the
#     cells drawn from a fixed seed so every run clicks the same ones; the bare
#     loop gets the same clicks for the same 30 s;
#   - frames presented, counted from outside by bench/present_counter.so
#     (preloaded into both programs, so neither carries more than the other):
#     per second over the whole fill, and while playing;
#   - peak resident memory: VmHWM from /proc/PID/status, read after the board
#     has come to rest, before the playing.
# Usage: bench/compare.sh [BUILD_DIR]    (RUNS=5 by default; BUILD_DIR build/)
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(readlink -f "${1:-$here/../build}")
runs=${RUNS:-5}
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || { echo "RUNS must be a positive whole number" >&2; exit 2; }
((runs >= 3)) || echo "RUNS=$runs: fewer than 3 runs make shaky medians" >&2
for f in vessurin bench/bare_loop bench/map_timer bench/present_counter.so; do
  [ -e "$build/$f" ] || { echo "no $build/$f: build first (make build)" >&2; exit 2; }
done
lib="$build/bench/present_counter.so"

source "$here/../tests/window/harness.sh"  # $work, $game_pid, the display, cleanup
source "$here/presents.sh"

# A private copy, so no best score ever lands in the build folder.
mkdir -p "$work/game"
cp "$build/vessurin" "$work/game/"
cp -r "$build/gfx" "$work/game/"

# The new game's timeline (src/game/game_flow.cpp, StartNewGame): the menu
# slides out for 1.5 s, the consoles in for 1 s, the base for 0.5 s; then the
# fill, rows 5 to 10 (60 tokens), leaves one token every 50 ms, the last
# 2.95 s after the first, from two rows above the window: its fall of 7 rows
# takes 669 ms, so the fill has landed 6.62 s after the click.
fill_from=3.0
fill_to=6.62
# The play stretch: a click every 1.2 s for 30 s, cells from this seed.
play_seed=20240611
play_secs=30
play_every=1.2

hz=$(getconf CLK_TCK)
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# Adds NAME_cpu, the percent of one core, and NAME_wake, wake-ups a second.
idle_figures() {  # pid, seconds, name
  local a b w0 w1 t0 t1
  t0=$(date +%s.%N); a=$(ticks "$1"); w0=$(wakeups "$1")
  sleep "$2"
  b=$(ticks "$1"); w1=$(wakeups "$1"); t1=$(date +%s.%N)
  add "$3_cpu" "$(awk -v a="$a" -v b="$b" -v t0="$t0" -v t1="$t1" -v hz="$hz" \
    'BEGIN { printf "%.2f", (b - a) / hz / (t1 - t0) * 100 }')"
  add "$3_wake" "$(awk -v a="$w0" -v b="$w1" -v t0="$t0" -v t1="$t1" \
    'BEGIN { printf "%.1f", (b - a) / (t1 - t0) }')"
}
peak_mb() { awk '/^VmHWM/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status"; }
sleep_until() {  # a moment on CLOCK_MONOTONIC
  sleep "$(awk -v t="$1" -v n="$(mono_now)" 'BEGIN { d = t - n; printf "%.3f", (d > 0 ? d : 0) }')"
}
plus() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.6f", a + b }'; }

launch() {  # program, present log -> sets game_pid, ttw (ms)
  local out
  out=$(LD_PRELOAD="$lib" VESSURIN_PRESENT_LOG="$2" \
        "$build/bench/map_timer" "$1" 2>>"$work/programs.log") || fail "$1 mapped no window"
  read -r game_pid ttw <<<"$out"
}
# The program is map_timer's child, not this shell's: watch it go.
finish() {
  kill "$game_pid" 2>/dev/null
  ends_within "$game_pid" 5
  game_pid=""
}

declare -A fig
add() { fig[$1]+="$2 "; }

# Clicks on board cells (10 columns x 11 rows of 64 pixels from (96, 0) in the
# window, src/board/ttkn.h) on a fixed beat, from a fixed seed; the same
# clicks, whatever the window shows.
play_stretch() {  # window, present log, name -> adds NAME_play_cpu, NAME_play_fps
  local win=$1 log=$2 name=$3 t0 t1 a b at c r
  RANDOM=$play_seed
  t0=$(mono_now); a=$(ticks "$game_pid")
  for at in $(awk -v s="$play_secs" -v e="$play_every" \
                'BEGIN { for (k = 0; k * e < s - 1e-6; k++) print k * e }'); do
    sleep_until "$(plus "$t0" "$at")"
    c=$((RANDOM % 10)) r=$((RANDOM % 11))
    xdotool mousemove --window "$win" $((96 + 64 * c + 32)) $((64 * r + 32)) click 1
  done
  sleep_until "$(plus "$t0" "$play_secs")"
  b=$(ticks "$game_pid"); t1=$(mono_now)
  add "${name}_play_cpu" "$(awk -v a="$a" -v b="$b" -v t0="$t0" -v t1="$t1" -v hz="$hz" \
    'BEGIN { printf "%.1f", (b - a) / hz / (t1 - t0) * 100 }')"
  add "${name}_play_fps" "$(present_rate "$log" "$t0" "$t1")"
}

run_bare() {
  local win log="$work/bare.$1.presents"
  launch "$build/bench/bare_loop" "$log"
  add bare_ttw "$ttw"
  win=$(wait_for_window "Bare loop" 60) || fail "no Bare loop window"
  sleep 4
  idle_figures "$game_pid" 5 bare
  add bare_mem "$(peak_mb "$game_pid")"
  play_stretch "$win" "$log" bare
  finish
}

run_game() {
  local win click log="$work/game.$1.presents"
  launch "$work/game/vessurin" "$log"
  add game_ttw "$ttw"
  win=$(wait_for_window Vessurin 60) || fail "no Vessurin window"
  sleep 4                                   # the intro and the menu take 2.4 s
  idle_figures "$game_pid" 5 menu
  click=$(mono_now)
  xdotool mousemove --window "$win" 500 530 click 1   # SPIEL STARTEN
  sleep 3                                   # the fill begins 3 s after the click
  idle_figures "$game_pid" 3 fill
  sleep 3                                   # its last token lands 6.62 s after the click
  idle_figures "$game_pid" 5 rest                # the mouse rests over a token
  add game_mem "$(peak_mb "$game_pid")"
  add fill_fps "$(present_rate "$log" "$(plus "$click" "$fill_from")" "$(plus "$click" "$fill_to")")"
  add fill_best "$(densest_second "$log" "$(plus "$click" "$fill_from")" "$(plus "$click" "$fill_to")")"
  play_stretch "$win" "$log" game
  finish
}

median() { tr ' ' '\n' <<<"${fig[$1]}" | grep . | sort -g | awk '{ v[NR] = $1 } END {
  if (NR % 2) print v[(NR + 1) / 2]; else printf "%.1f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

load_before=$(uptime)
start_xvfb || fail "cannot start Xvfb"
# One run of each unmeasured: the first GL program on a fresh display pays
# for loading the driver from disk.
launch "$build/bench/bare_loop" "$work/warm.presents"; finish
launch "$work/game/vessurin" "$work/warm.presents"; finish
for ((i = 1; i <= runs; i++)); do
  echo "run $i of $runs" >&2
  run_game "$i"
  run_bare "$i"
done
load_after=$(uptime)

bt=$(median bare_ttw) gt=$(median game_ttw)
bc=$(median bare_cpu) mc=$(median menu_cpu) fc=$(median fill_cpu) rc=$(median rest_cpu)
bw=$(median bare_wake) mw=$(median menu_wake) rw=$(median rest_wake)
bm=$(median bare_mem) gm=$(median game_mem)
bp=$(median bare_play_cpu) gp=$(median game_play_cpu)
bpf=$(median bare_play_fps) gpf=$(median game_play_fps)
ff=$(median fill_fps) fb=$(median fill_best)
met() { awk "BEGIN { exit !($1) }" && echo yes || echo NO; }
ttw_met=$(met "$gt <= 1.2 * $bt")
menu_met=$(met "$mc <= 0.2")
rest_met=$(met "$rc <= 0.2")
menu_wake_met=$(met "$mw <= 3")
rest_wake_met=$(met "$rw <= 3")
mem_met=$(met "$gm <= $bm + 10")
play_met=$(met "$gp <= 0.5 * $bp")
fill_met=$(met "$ff >= 55")
echo "Medians of $runs runs each, game and bare loop alternating; CPU in % of one core;"
echo "$(nproc) cores, $(uname -m). Load before:$(sed 's/.*load average:/ /' <<<"$load_before");" \
  "after:$(sed 's/.*load average:/ /' <<<"$load_after")."
echo "Fill: frames presented from ${fill_from} s to ${fill_to} s after the click on" \
  "SPIEL STARTEN, over the whole span (densest 1 s inside it in brackets)."
echo "Playing: ${play_secs} s, a click on a board cell every ${play_every} s, seed ${play_seed}."
echo
echo "| Figure | Bare SDL2 loop | Vessurin | Target | Met |"
echo "|---|---|---|---|---|"
echo "| Exec to mapped window, ms | $bt | $gt | ≤ 1.2 × bare | $ttw_met |"
echo "| CPU, settled menu | $bc (presenting) | $mc | ≤ 0.2 % | $menu_met |"
echo "| CPU, board at rest, mouse still | | $rc | ≤ 0.2 % | $rest_met |"
echo "| Wake-ups per second, settled menu | $bw (presenting) | $mw | ≤ 3 | $menu_wake_met |"
echo "| Wake-ups per second, board at rest | | $rw | ≤ 3 | $rest_wake_met |"
echo "| CPU, tokens falling in | | $fc | | |"
echo "| CPU while playing, % of a core | $bp | $gp | ≤ ½ bare | $play_met |"
echo "| Frames presented per second during the fill | | $ff ($fb) | ≥ 55 | $fill_met |"
echo "| Frames presented per second while playing | $bpf | $gpf | | |"
echo "| Peak resident memory, MB | $bm | $gm | ≤ bare + 10 | $mem_met |"
[[ "$ttw_met$menu_met$rest_met$menu_wake_met$rest_wake_met$mem_met$play_met$fill_met" != *NO* ]]
