#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build over its seeds, then mutates for
# FUZZ_SECONDS (3 by default) each, or until FUZZ_RUNS inputs ran; any
# finding fails. New inputs gather in <build>/corpus/<target>, findings in
# <build>/findings, the output in <build>/fuzz-<target>.log. FUZZ_WORKERS=N
# (1 by default) runs N processes of each target side by side on the one
# corpus (libFuzzer's jobs), FUZZ_RUNS shared among them, each with its log
# in <build>/jobs-<target>/fuzz-<n>.log.
#   fuzz/run.sh [build-fuzz] [target ...]
set -uo pipefail
src=$(cd "$(dirname "$0")" && pwd)
dir=${1:-build-fuzz}
shift || true
secs=${FUZZ_SECONDS:-3}
runs=${FUZZ_RUNS:--1}
workers=${FUZZ_WORKERS:-1}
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
# The whole-program build makes and frees screens of hundreds of controls for
# each input, and then the allocator and libFuzzer's bookkeeping set the
# pace: two-frame allocation stacks, freed memory kept instead of handed back
# to the system every few seconds, the plain schedule (entropic's frequency
# table over some 90,000 features took a fifth of the time) and no leak check
# after each input (an input that replaces a changed screen ends with more
# allocations than it freed and was run twice): leaks are still reported when
# the run ends. A finding is run once more with whole stacks.
opts=()
if grep -q '^CRV_FUZZ_SCREENS:BOOL=ON' "$dir/CMakeCache.txt" 2>/dev/null; then
  export ASAN_OPTIONS=${FUZZ_ASAN_OPTIONS:-$ASAN_OPTIONS:malloc_context_size=2:allocator_release_to_os_interval_ms=-1}
  opts=(-entropic=0 -detect_leaks=0)
fi
status=0
for t in "${targets[@]}"; do
  mkdir -p "$dir/corpus/$t"
  log="$dir/fuzz-$t.log"
  args=(-max_total_time="$secs" -timeout=25 -rss_limit_mb=2048 -print_final_stats=1 "${opts[@]}")
  if [ "$workers" -gt 1 ]; then
    # The jobs write their logs into the folder they start in.
    abs=$(cd "$dir" && pwd)
    jobs="$abs/jobs-$t"
    rm -rf "$jobs"
    mkdir -p "$jobs"
    each=$runs
    [ "$runs" -gt 0 ] && each=$(((runs + workers - 1) / workers))
    (cd "$jobs" && "$abs/fuzz/fuzz_$t" -jobs="$workers" -workers="$workers" -runs="$each" "${args[@]}" \
      -artifact_prefix="$abs/findings/$t-" "$abs/corpus/$t" "$src/seeds/$t") >"$log" 2>&1
    rc=$?
    logs=("$jobs"/fuzz-*.log)
    by=" ($workers processes)"
  else
    "$dir/fuzz/fuzz_$t" -runs="$runs" "${args[@]}" -artifact_prefix="$dir/findings/$t-" "$dir/corpus/$t" \
      "$src/seeds/$t" >"$log" 2>&1
    rc=$?
    logs=("$log")
    by=""
  fi
  if [ $rc -eq 0 ]; then
    echo "fuzz_$t: $(cat "${logs[@]}" | grep -o 'stat::number_of_executed_units: [0-9]*' | awk '{n += $2} END {print n + 0}')" \
      "runs clean in $(cat "${logs[@]}" | grep -o 'Done [0-9]* runs in [0-9]* second' | awk '$5 > s {s = $5} END {print s + 0}') s$by"
  else
    status=1
    found=$(grep -l "Test unit written to\|ERROR: \|==ERROR" "${logs[@]}" 2>/dev/null | head -1)
    echo "fuzz_$t: FINDING (see ${found:-$log})"
    tail -40 "${found:-$log}"
    input=$(cat "${logs[@]}" | grep -o "Test unit written to [^ ]*" | tail -1 | cut -d' ' -f5)
    if [ -n "$input" ] && [ -f "$input" ]; then
      ASAN_OPTIONS=detect_leaks=1:malloc_context_size=30 "$dir/fuzz/fuzz_$t" "$input" >"$log.whole" 2>&1
      echo "fuzz_$t: the finding again with whole stacks: $log.whole"
    fi
  fi
done
exit $status
