#!/usr/bin/env bash
# Fuzzes with libFuzzer for a bounded time, each target for SECONDS (default 60): the parsers
# of outside bytes, the settings journal (pf_fuzz_store), the touch script (pf_fuzz_input) and
# the autoplay's recording (pf_fuzz_recording), and the settings store under failing writes
# (pf_fuzz_store_writes).
# Builds with Debian's clang in build-fuzz/, starts from the seed corpora in fuzz/corpus/ and
# keeps what it learns in build-fuzz/corpus/. Exits non-zero when a target finds a fault; the
# input that shows it is left in build-fuzz/ as crash-*, leak-* or timeout-*.
#   scripts/fuzz.sh [SECONDS]      PF_JOBS=N   at most N compiles at once (default 4)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
case "$seconds" in ''|*[!0-9]*) echo "fuzz.sh: SECONDS must be a whole number, got '$seconds'" >&2; exit 2 ;; esac

scripts/deps.sh fuzz
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DPF_FUZZ=ON -DPF_TESTS=OFF >/dev/null
cmake --build build-fuzz -j "${PF_JOBS:-4}" --target pf_fuzz_store pf_fuzz_input pf_fuzz_recording pf_fuzz_store_writes

status=0
for target in store input recording store_writes; do
  corpus=build-fuzz/corpus/$target
  mkdir -p "$corpus"
  echo "fuzz: pf_fuzz_$target for ${seconds}s"
  # The store under failing writes says so on stderr at every pause: kept from the fuzzer's
  # own output, which still shows.
  quiet=(); [ "$target" = store_writes ] && quiet=(-close_fd_mask=2)
  # The seeds are read, never written: what libFuzzer adds goes into the build folder.
  if ! (cd build-fuzz && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
        "bin/pf_fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 "${quiet[@]}" \
        "corpus/$target" "../fuzz/corpus/$target"); then
    echo "fuzz: pf_fuzz_$target found a fault (its input is in build-fuzz/)" >&2
    status=1
  fi
done
exit $status
