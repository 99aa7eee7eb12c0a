#!/usr/bin/env bash
# Installs what is missing, builds Crv and runs every test; then builds the
# tests once more under the address and undefined-behaviour sanitizers (in
# build-sanitize/) and runs them there: the three calculation libraries'
# tests and the program's headless services (core_tests: records, SQL,
# units, files, packets, catalogue, on the core library and the shared widgets).
# SANITIZE=all builds the whole program so and runs every test there, which
# does not fit the 30-minute budget on two cores; SANITIZE=0 leaves the
# sanitizer run out. Last, the fuzz targets (build-fuzz/, clang) run a few
# seconds each over their seeds; FUZZ=0 leaves them out.
set -euo pipefail
cd "$(dirname "$0")"
build_dir=${BUILD_DIR:-build}
sanitize=${SANITIZE:-1}
fuzz=${FUZZ:-1}
start=$(date +%s)
scripts/setup.sh
t0=$(date +%s)
scripts/build.sh
t1=$(date +%s)
status=0
(cd "$build_dir" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)") || status=$?
t2=$(date +%s)
t3=$t2
if [ "$sanitize" != 0 ]; then
  san_dir=$build_dir-sanitize
  generator=()
  command -v ninja >/dev/null && generator=(-G Ninja)
  [ -f "$san_dir/CMakeCache.txt" ] ||
    cmake -S . -B "$san_dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCRV_SANITIZE=ON \
      -DCRV_BUILD_BENCHMARKS=OFF >/dev/null
  suites=(tolm1_tests sirq_tests inertak_tests core_tests)
  if [ "$sanitize" = all ]; then
    cmake --build "$san_dir" -j "$(nproc)"
  else
    cmake --build "$san_dir" -j "$(nproc)" --target "${suites[@]}" Tolm1 Sirq Inertak crv_catalogue crv_program_files
  fi
  t3=$(date +%s)
  # Any finding fails the suite; leaks inside system libraries are listed
  # in the suppressions.
  export ASAN_OPTIONS=detect_leaks=1
  export LSAN_OPTIONS=suppressions=$PWD/tests/sanitizer/lsan.supp:print_suppressions=0
  export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
  if [ "$sanitize" = all ]; then
    (cd "$san_dir" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)") || status=$?
  else
    for t in "${suites[@]}"; do
      (cd "$san_dir/tests" && QT_QPA_PLATFORM=offscreen "./$t" --gtest_brief=1) || status=$?
    done
  fi
fi
t4=$(date +%s)
t5=$t4
if [ "$fuzz" != 0 ]; then
  fuzz_dir=$build_dir-fuzz
  generator=()
  command -v ninja >/dev/null && generator=(-G Ninja)
  [ -f "$fuzz_dir/CMakeCache.txt" ] ||
    cmake -S . -B "$fuzz_dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCRV_FUZZ=ON \
      -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang >/dev/null
  cmake --build "$fuzz_dir" -j "$(nproc)" --target fuzz_all
  t5=$(date +%s)
  FUZZ_SECONDS=${FUZZ_SECONDS:-2} fuzz/run.sh "$fuzz_dir" || status=$?
fi
t6=$(date +%s)
echo "setup: $((t0 - start)) s, build: $((t1 - t0)) s, tests: $((t2 - t1)) s," \
  "sanitizer build: $((t3 - t2)) s, sanitizer tests: $((t4 - t3)) s," \
  "fuzz build: $((t5 - t4)) s, fuzz runs: $((t6 - t5)) s, total: $((t6 - start)) s"
exit $status
