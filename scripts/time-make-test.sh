#!/usr/bin/env bash
# Times `make test` in a fresh clone, command by command (installing packages,
# each configure and build, each test run), and prints a table with the
# slowest tests of each run and the load average before and after.
#
#   scripts/time-make-test.sh [--cold] [--change FILE] [--rev REV] [--keep]
#
#   --cold         an empty compiler cache, as on a fresh machine; otherwise
#                  the machine's own (~/.cache/ccache) is used and filled
#   --change FILE  then add a line of code to FILE (a C++ source in the
#                  clone) and time `make test` again, as after editing one
#                  source file; a comment would not do, as the compiler
#                  cache sees through it
#   --rev REV      the commit to clone (HEAD unless given)
#   --keep         leave the clone (and its build folders) for a look
#
# The packages are not removed first: on a machine that has them the install
# steps only check them, so their lines show the check, not an install. (The
# README tells how a fresh machine's installation was measured.)
set -euo pipefail

cold="" change="" rev=HEAD keep=""
while [ $# -gt 0 ]; do
  case $1 in
    --cold) cold=yes ;;
    --change) change=$2; shift ;;
    --rev) rev=$2; shift ;;
    --keep) keep=yes ;;
    *) sed -n '2,15s/^# \{0,1\}//p' "$0"; exit 2 ;;
  esac
  shift
done

repo=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)
commit=$(git -C "$repo" rev-parse "$rev")
top=$(mktemp -d /tmp/vessurin-timing-XXXXXX)
[ -n "$keep" ] || trap 'rm -rf "$top"' EXIT
clone="$top/vessurin"
git clone -q "$repo" "$clone"
git -C "$clone" checkout -q "$commit"
if [ -n "$cold" ]; then
  export CCACHE_DIR="$top/ccache"
fi

# make runs every recipe line through $SHELL: this one notes how long each of
# make test's took.
shell="$top/timed-shell"
cat >"$shell" <<'EOF'
#!/usr/bin/env bash
# make test's own lines and those of the make it runs for its groups of
# tests side by side; a make that something deeper runs inherits SHELL too.
[ "${MAKELEVEL:-1}" -le 2 ] || exec /bin/bash "$@"
start=$(date +%s.%N)
status=0
/bin/bash "$@" || status=$?
end=$(date +%s.%N)
cmd=$(printf '%s' "${@: -1}" | tr -s ' \t\n\\' ' ')
printf '%s\t%s\t%s\t%s\t%s\n' "$start" "$end" "$status" "$cmd" "${MAKELEVEL:-1}" >>"$TIMING_LOG"
exit $status
EOF
chmod +x "$shell"

# One `make test`, its table, and its slowest tests. $1 names the run.
timed_make_test() {
  local name=$1 log="$top/$1.log" status=0
  export TIMING_LOG="$top/$1.times"
  : >"$TIMING_LOG"
  echo "== $name: $(uptime | sed 's/.*load/load/')"
  local t0 t1
  t0=$(date +%s.%N)
  # The CPU time of everything make ran: over the cores, what the run would
  # take on a machine with nothing else to do.
  (cd "$clone" && make test SHELL="$shell" && times >"$top/$name.cpu") \
    >"$log" 2>&1 || status=$?
  t1=$(date +%s.%N)
  # In the order they started; the lines run side by side inside another
  # are indented under it.
  sort -n "$TIMING_LOG" | awk -F'\t' '$2 - $1 >= 0.5 {
      pad = ($5 > 1 ? "  " : ""); cmd = $4;
      # The Makefile'"'"'s configure step, shown by the folder it is for.
      if (cmd ~ /^if \[ -f [^ ]*\/CMakeCache.txt/) {
        split(cmd, w, " "); sub(/\/CMakeCache.txt$/, "", w[4]); cmd = "configure " w[4] "/ (if its command changed)" }
      if (length(pad cmd) > 78) cmd = substr(cmd, 1, 75 - length(pad)) "...";
      printf "  %7.1f s  %s%s%s\n", $2 - $1, pad, cmd, ($3 != 0 ? "  [status " $3 "]" : "") }'
  awk -v a="$t0" -v b="$t1" 'BEGIN { s = b - a; printf "  %7.1f s  total (%d min %02d s)\n", s, s / 60, s % 60 }'
  # The test tools install beside the builds: their time overlaps the lines above.
  local tools="$clone/build/tools-install"
  if [ -s "$tools/pid" ] && [ -s "$tools/status" ]; then
    printf "  %7d s  the test tools' installation, beside the builds\n" \
      $(($(stat -c %Y "$tools/status") - $(stat -c %Y "$tools/pid")))
  fi
  [ -s "$top/$name.cpu" ] && awk -v n="$(nproc)" '{
      split($1, u, /[ms]/); split($2, y, /[ms]/); c = u[1] * 60 + u[2] + y[1] * 60 + y[2];
      printf "  %7.1f s  CPU (user + system), %.1f s over %d cores\n", c, c / n, n }' <(tail -1 "$top/$name.cpu")
  echo "  slowest tests:"
  grep -E '^ *[0-9]+/[0-9]+ Test +#[0-9]+:' "$log" |
    sed -E 's/.*Test +#[0-9]+: ([^ ]+) .* ([0-9.]+) sec.*/\2 \1/' | sort -rn |
    awk 'NR <= 8 { printf "  %7.1f s  %s\n", $1, $2 }'
  grep -E 'tests passed|tests failed' "$log" | sed 's/^/  /' || true
  echo "  load after: $(uptime | sed 's/.*average: //')"
  [ "$status" -eq 0 ] || { echo "make test failed (status $status); the log: $log"; keep=yes; trap - EXIT; }
  return 0
}

echo "Commit $(git -C "$repo" log -1 --format='%h %s' "$commit" | cut -c1-70)"
if [ -n "$cold" ]; then cache="empty, in $CCACHE_DIR"; else cache="the machine's own"; fi
echo "$(nproc) cores; compiler cache: $cache"
timed_make_test first
if [ -n "$change" ]; then
  echo "[[maybe_unused]] static const int kChangedForTiming = __LINE__;" >>"$clone/$change"
  timed_make_test "after-changing-$(basename "$change")"
fi
[ -z "$keep" ] || echo "Clone and logs kept in $top"
