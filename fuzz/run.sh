#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build over its seeds, then mutates for
# FUZZ_SECONDS (3 by default) each, or until FUZZ_RUNS inputs ran; any
# finding fails. New inputs gather in <build>/corpus/<target>, findings in
# <build>/findings, the output in <build>/fuzz-<target>.log.
#   fuzz/run.sh [build-fuzz] [target ...]
set -uo pipefail
src=$(cd "$(dirname "$0")" && pwd)
dir=${1:-build-fuzz}
shift || true
secs=${FUZZ_SECONDS:-3}
runs=${FUZZ_RUNS:--1}
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for exe in "$dir"/fuzz/fuzz_*; do
    [ -x "$exe" ] && [ -f "$exe" ] && [ "${exe##*/}" != fuzz_seedgen ] && targets+=("${exe##*/fuzz_}")
  done
fi
mkdir -p "$dir/findings"
# No fill of new blocks, a small quarantine and short allocation stacks:
# the readers allocate much, and these triple the executions per second. A
# huge allocation is a finding (no allocator_may_return_null).
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:max_malloc_fill_size=0:quarantine_size_mb=16:malloc_context_size=5}
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# Leaks of system libraries below the program (font caches) are not findings.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$src/../tests/sanitizer/lsan.supp:print_suppressions=0}
status=0
for t in "${targets[@]}"; do
  mkdir -p "$dir/corpus/$t"
  log="$dir/fuzz-$t.log"
  if "$dir/fuzz/fuzz_$t" -max_total_time="$secs" -runs="$runs" -timeout=25 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$dir/findings/$t-" "$dir/corpus/$t" "$src/seeds/$t" >"$log" 2>&1; then
    echo "fuzz_$t: $(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | grep -o '[0-9]*$') runs clean" \
      "in $(grep -o 'Done [0-9]* runs in [0-9]* second' "$log" | grep -o '[0-9]* second' | grep -o '[0-9]*') s"
  else
    status=1
    echo "fuzz_$t: FINDING (see $log)"
    tail -40 "$log"
  fi
done
exit $status
