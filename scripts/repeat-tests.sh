#!/usr/bin/env bash
# Runs a build's tests again and again, as `make test` runs them in a fresh
# clone: no timings from earlier runs, so ctest starts them in number order
# (the window tests side by side first). Counts the runs that failed and
# names their failing tests: a test that fails now and then shows here.
#
#   scripts/repeat-tests.sh [--pages WEB_DIR] [--load] BUILD_DIR RUNS [ctest arguments...]
#
#   --pages WEB_DIR  the page's checks (tests/browser/) against WEB_DIR too,
#                    beside each run's ctest, as make test runs them
#   --load           the whole time, the game's sources compiled again and
#                    again beside the tests (no compiler cache, nice'd, in
#                    BUILD_DIR/repeat-load/), as when other builds run
#
# Each run's output is kept in BUILD_DIR/Testing/repeat-N.log (and
# repeat-N-pages.log).
set -uo pipefail

pages="" load=""
while [ $# -gt 0 ]; do
  case $1 in
    --pages) pages=$(readlink -f "$2"); shift 2 ;;
    --load) load=yes; shift ;;
    *) break ;;
  esac
done
[ $# -ge 2 ] || { sed -n '2,17s/^# \{0,1\}//p' "$0"; exit 2; }
build=$1 runs=$2
shift 2
repo=$(cd "$(dirname "$0")/.." && pwd)
cd "$build" && mkdir -p Testing || exit 2
build=$(pwd)

load_pid=""
if [ -n "$load" ]; then
  cmake -S "$repo" -B repeat-load -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null || exit 2
  # Its own process group, so that the compiler it is running ends with it.
  setsid bash -c 'while :; do
      CCACHE_DISABLE=1 nice cmake --build repeat-load --clean-first -j "$(nproc)" \
        --target vessurin_core >/dev/null 2>&1
    done' &
  load_pid=$!
  trap 'kill -- -$load_pid 2>/dev/null' EXIT
fi

failed=0
for ((i = 1; i <= runs; i++)); do
  log="Testing/repeat-$i.log" plog="Testing/repeat-$i-pages.log"
  rm -f Testing/Temporary/CTestCostData.txt
  page_pid=""
  if [ -n "$pages" ]; then
    (cd "$repo" && WEB_DIR="$pages" node --test --test-concurrency=3 tests/browser/) >"$plog" 2>&1 &
    page_pid=$!
  fi
  ok=yes why=""
  if ! ctest --output-on-failure "$@" >"$log" 2>&1; then
    ok=""
    why="$(sed -n '/The following tests FAILED/,$p' "$log" | grep -Eo '[0-9]+ - [^ ]+' | tr '\n' ' ')"
  fi
  if [ -n "$page_pid" ] && ! wait "$page_pid"; then
    ok=""
    why="$why pages: $(grep -E '^✖|^not ok' "$plog" | head -5 | tr '\n' ' ')"
  fi
  if [ -n "$ok" ]; then
    echo "run $i: passed ($(grep -Eo 'Total Test time \(real\) = +[0-9.]+ sec' "$log" | grep -Eo '[0-9.]+ sec'))"
  else
    failed=$((failed + 1))
    echo "run $i: FAILED: $why"
  fi
done
echo "$failed of $runs runs failed"
[ "$failed" -eq 0 ]
