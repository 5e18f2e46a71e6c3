#!/usr/bin/env bash
# Runs a build's tests again and again, as `make test` runs them in a fresh
# clone: no timings from earlier runs, so ctest starts them in number order
# (the window tests side by side first). Counts the runs that failed and
# names their failing tests: a test that fails now and then shows here.
#
#   scripts/repeat-tests.sh BUILD_DIR RUNS [ctest arguments...]
#
# Each run's output is kept in BUILD_DIR/Testing/repeat-N.log.
set -uo pipefail

[ $# -ge 2 ] || { sed -n '2,9s/^# \{0,1\}//p' "$0"; exit 2; }
build=$1 runs=$2
shift 2
cd "$build" || exit 2
failed=0
for ((i = 1; i <= runs; i++)); do
  log="Testing/repeat-$i.log"
  rm -f Testing/Temporary/CTestCostData.txt
  if ctest --output-on-failure "$@" >"$log" 2>&1; then
    echo "run $i: passed ($(grep -Eo 'Total Test time \(real\) = +[0-9.]+ sec' "$log" | grep -Eo '[0-9.]+ sec'))"
  else
    failed=$((failed + 1))
    echo "run $i: FAILED: $(sed -n '/The following tests FAILED/,$p' "$log" | grep -Eo '[0-9]+ - [^ ]+' | tr '\n' ' ')"
  fi
done
echo "$failed of $runs runs failed"
[ "$failed" -eq 0 ]
