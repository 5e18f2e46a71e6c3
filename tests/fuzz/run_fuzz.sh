#!/usr/bin/env bash
# One fuzz run on a scratch corpus made from the seeds: files, globs and
# folders (their files), missing ones skipped. Inputs that crash the target
# are kept in fuzz-artifacts/ beside the fuzzer, to become fixtures in found/.
#   run_fuzz.sh FUZZER "SEEDS..." [libFuzzer options...]
set -euo pipefail
fuzzer=$1 seeds=$2
shift 2

corpus=$(mktemp -d "${TMPDIR:-/tmp}/vessurin-fuzz-XXXXXX")
log="$corpus.log"
trap 'rm -rf "$corpus" "$log"' EXIT
for s in $seeds; do
  if [ -d "$s" ]; then
    find "$s" -maxdepth 1 -type f -exec cp {} "$corpus"/ \;
  elif [ -f "$s" ]; then
    cp "$s" "$corpus"/
  fi
done

artifacts="$(dirname "$fuzzer")/fuzz-artifacts/$(basename "$fuzzer")"
mkdir -p "$artifacts"
status=0
"$fuzzer" -artifact_prefix="$artifacts/" -timeout=10 -print_final_stats=1 "$@" "$corpus" \
  >"$log" 2>&1 || status=$?
grep -E '^(stat::number_of_executed_units|Done [0-9]+ runs)' "$log" || true
if [ $status -ne 0 ]; then
  tail -n 60 "$log"
  echo "$(basename "$fuzzer") failed (status $status); the input is in $artifacts/"
fi
exit $status
