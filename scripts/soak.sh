#!/usr/bin/env bash
# The soak: the autoplay plays LEVELS levels (default 100) from a fresh store under the sanitizer
# build (AddressSanitizer with leak checking, UndefinedBehaviorSanitizer), then the figures of
# every level are judged: resident memory and frame cost must stay flat from level FROM
# (default 10) to the last. Fails on any sanitizer report, a leak, a stuck run, or a trend.
#   scripts/soak.sh [LEVELS]
#     --from N              judge the trend from level N on (default 10; at most LEVELS)
#     --binary PATH         play this paperfall instead of building build-sanitize/
#     --seed S              the autoplay's seed (default 1)
#     --frame-cost-advisory print the frame-cost verdict without failing on it (a loaded machine,
#                           as in CI, makes wall time noisy); memory and sanitizers still fail
#     --quarantine-mb N     AddressSanitizer holds back N MB of freed blocks (default 256); a
#                           short soak judged from level 1 takes a small one (see below)
#   PF_JOBS=N  at most N compiles at once (default 4)
#
# Flat means the line fitted through the levels' figures from FROM to the last rises by at
# most: resident memory 10%, mean frame cost 25%, p99 frame cost 50% of the fitted value at FROM.
# Under AddressSanitizer the resident memory also holds the quarantine of freed blocks, which
# fills over the first levels (about 10 with the default 256 MB) and then stays: a trend judged
# from an earlier level needs a quarantine that is full within level 1 (4 MB is).
set -euo pipefail
cd "$(dirname "$0")/.."

levels=100 from=10 binary="" seed=1 advisory=0 quarantine=""
while [ $# -gt 0 ]; do
  case "$1" in
    --from) from=${2:-}; shift 2 ;;
    --binary) binary=${2:-}; shift 2 ;;
    --seed) seed=${2:-}; shift 2 ;;
    --frame-cost-advisory) advisory=1; shift ;;
    --quarantine-mb) quarantine=${2:-}; shift 2 ;;
    -h|--help) sed -n '2,20p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "soak.sh: unknown flag '$1' (see --help)" >&2; exit 2 ;;
    *) levels=$1; shift ;;
  esac
done
for n in "$levels" "$from" "$seed" "${quarantine:-0}"; do
  case "$n" in ''|*[!0-9]*) echo "soak.sh: LEVELS, --from, --seed and --quarantine-mb take whole numbers, got '$n'" >&2; exit 2 ;; esac
done
[ "$levels" -ge 1 ] || { echo "soak.sh: LEVELS must be at least 1" >&2; exit 2; }
[ "$from" -ge 1 ] || from=1
[ "$from" -le "$levels" ] || from=$levels

if [ -z "$binary" ]; then
  scripts/deps.sh build
  cmake --preset sanitize >/dev/null
  cmake --build --preset sanitize -j "${PF_JOBS:-4}" --target paperfall
  binary=build-sanitize/bin/paperfall
fi
[ -x "$binary" ] || { echo "soak.sh: no paperfall at '$binary'" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/paperfall-soak.XXXXXX")
lines=$work/levels.jsonl
errors=$work/stderr.txt
echo "soak: $levels levels, seed $seed, $binary; store, log and sanitizer output in $work"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:halt_on_error=1${quarantine:+:quarantine_size_mb=$quarantine}
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=${LSAN_OPTIONS:-}
printf '%6s %-8s %4s %10s %10s %9s %9s\n' level scene room rss-MiB frame-ms p99-ms wall-s
start=$(date +%s.%N)
set +e
"$binary" --headless --autoplay --levels "$levels" --seed "$seed" --settings "$work/settings.store" 2>"$errors" |
  while IFS= read -r line; do
    case "$line" in '{"level": '*) ;; *) continue ;; esac
    printf '%s\n' "$line" >>"$lines"
    now=$(date +%s.%N)
    printf '%s\n' "$line" | awk -v wall="$(awk -v a="$start" -v b="$now" 'BEGIN { printf "%.1f", b - a }')" '
      function field(name,   m) {
        if (match($0, "\"" name "\": (\"[^\"]*\"|[-0-9.]+)")) {
          m = substr($0, RSTART + length(name) + 4, RLENGTH - length(name) - 4); gsub("\"", "", m); return m
        }
        return "?"
      }
      { rss = field("rssKb"); if (rss ~ /^[0-9]+$/) rss = sprintf("%.1f", rss / 1024)
        printf "%6s %-8s %4s %10s %10s %9s %9s\n", field("level"), field("scene"), field("room"), rss,
               field("frameMsMean"), field("frameMsP99"), wall }'
  done
status=${PIPESTATUS[0]}
set -e

fail=0
played=0
[ -f "$lines" ] && played=$(wc -l <"$lines")
if grep -qE "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|SUMMARY: (Address|Leak|UndefinedBehavior)Sanitizer" "$errors"; then
  echo "soak: FAIL, the sanitizers reported:"
  grep -E -A12 "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:" "$errors" | head -60
  fail=1
elif [ "$status" -ne 0 ]; then
  echo "soak: FAIL, paperfall exited with $status after $played of $levels levels:"
  tail -5 "$errors"
  tail -3 "$work/paperfall.log" 2>/dev/null || true
  fail=1
elif { ldd "$binary" 2>/dev/null | grep -q libasan; } || grep -qa __asan_init "$binary"; then
  echo "soak: no sanitizer report and no leak ($played levels, exit 0)"
else
  echo "soak: $played levels, exit 0 (this build has no sanitizers: nothing checked for leaks)"
fi
[ "$played" -ge "$from" ] || { echo "soak: FAIL, no level $from to judge from"; exit 1; }

# The fitted trend of each figure over levels FROM to the last.
judge() {   # name field bound(%) scale unit
  awk -v from="$from" -v name="$1" -v key="$2" -v bound="$3" -v scale="$4" -v unit="$5" '
    { if (!match($0, "\"level\": [0-9]+")) next
      level = substr($0, RSTART + 9, RLENGTH - 9) + 0
      if (level < from) next
      if (!match($0, "\"" key "\": [-0-9.]+")) { unknown = 1; next }
      v = substr($0, RSTART + length(key) + 4, RLENGTH - length(key) - 4) / scale
      n++; sx += level; sy += v; sxx += level * level; sxy += level * v
      if (n == 1) { first = level; firstV = v } last = level; lastV = v }
    END {
      if (unknown || n == 0) { printf "%s: unknown on this platform; cannot judge\n", name; exit 1 }
      slope = n > 1 && (n * sxx - sx * sx) != 0 ? (n * sxy - sx * sy) / (n * sxx - sx * sx) : 0
      base = (sy - slope * sx) / n + slope * first
      growth = slope * (last - first)
      pct = base > 0 ? 100 * growth / base : 0
      verdict = pct <= bound ? "flat" : "GROWS"
      printf "%s: level %d %.3f %s, level %d %.3f %s (%.2fx); fitted %+.4f %s a level, %+.3f %s (%+.1f%%) over %d levels: %s (bound %d%%)\n",
             name, first, firstV, unit, last, lastV, unit, (firstV > 0 ? lastV / firstV : 0), slope, unit, growth, unit,
             pct, last - first, verdict, bound
      exit (pct <= bound ? 0 : 1) }' "$lines"
}
judge "resident memory" rssKb 10 1024 MiB || fail=1
frames=0
judge "mean frame cost" frameMsMean 25 1 ms || frames=1
judge "p99 frame cost" frameMsP99 50 1 ms || frames=1
if [ "$frames" -ne 0 ]; then
  if [ "$advisory" -eq 1 ]; then echo "soak: the frame cost rose (advisory only: not failing)"; else fail=1; fi
fi

if [ "$fail" -eq 0 ]; then
  echo "soak: PASS, $played levels from a fresh store, flat from level $from to $played"
  rm -rf "$work"
else
  echo "soak: FAIL (kept $work)"
fi
exit "$fail"
