# Helpers for reading the log bench/present_counter.so writes: the moment now
# on the same clock, and counts of the frames presented between two moments.

mono_now() {  # -> seconds on CLOCK_MONOTONIC, as the log has them
  perl -MTime::HiRes=clock_gettime,CLOCK_MONOTONIC -e 'printf "%.6f\n", clock_gettime(CLOCK_MONOTONIC)'
}

presents_between() {  # log, from, to -> frames presented in [from, to)
  awk -v a="$2" -v b="$3" '$1 >= a && $1 < b { n++ } END { print n + 0 }' "$1" 2>/dev/null || echo 0
}

present_rate() {  # log, from, to -> frames presented per second in [from, to)
  awk -v a="$2" -v b="$3" '$1 >= a && $1 < b { n++ } END { printf "%.1f\n", n / (b - a) }' "$1" 2>/dev/null || echo 0
}

densest_second() {  # log, from, to -> most frames presented in any 1 s inside [from, to]
  awk -v a="$2" -v b="$3" '$1 >= a && $1 <= b { t[n++] = $1 }
    END { best = 0; j = 0
          for (i = 0; i < n; i++) {
            if (t[i] + 1 > b) break          # the second must lie inside the span
            while (j < n && t[j] < t[i] + 1) j++
            if (j - i > best) best = j - i }
          print best }' "$1" 2>/dev/null || echo 0
}
