#!/usr/bin/env bash
# One fuzz run on a scratch corpus seeded with the generated art and the
# inputs that once crashed the target. Inputs that crash it are kept in
# fuzz-artifacts/ beside the fuzzer, to become fixtures under found/.
#   run_fuzz.sh FUZZER GFX_DIR "SEED PATTERNS" FOUND_DIR [libFuzzer options...]
set -euo pipefail
fuzzer=$1 gfx=$2 patterns=$3 found=$4
shift 4

corpus=$(mktemp -d "${TMPDIR:-/tmp}/vessurin-fuzz-XXXXXX")
trap 'rm -rf "$corpus"' EXIT
for p in $patterns; do cp "$gfx"/$p "$corpus"/; done
[ -d "$found" ] && cp "$found"/* "$corpus"/ 2>/dev/null || true

artifacts="$(dirname "$fuzzer")/fuzz-artifacts/$(basename "$fuzzer")"
mkdir -p "$artifacts"
log="$corpus.log"
status=0
"$fuzzer" -artifact_prefix="$artifacts/" -timeout=10 -print_final_stats=1 "$@" "$corpus" \
  >"$log" 2>&1 || status=$?
grep -E '^(stat::number_of_executed_units|Done [0-9]+ runs)' "$log" || true
if [ $status -ne 0 ]; then
  tail -n 60 "$log"
  echo "$(basename "$fuzzer") failed (status $status); the input is in $artifacts/"
fi
rm -f "$log"
exit $status
