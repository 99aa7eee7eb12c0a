#!/usr/bin/env bash
# Installs what is missing, builds Crv and runs every test; then runs the
# calculation libraries' tests once more under the address and
# undefined-behaviour sanitizers.
set -euo pipefail
cd "$(dirname "$0")"
start=$(date +%s)
scripts/setup.sh
t0=$(date +%s)
scripts/build.sh
t1=$(date +%s)
status=0
(cd "${BUILD_DIR:-build}" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)") || status=$?
t2=$(date +%s)
asan_dir=${BUILD_DIR:-build}-sanitize
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
[ -f "$asan_dir/CMakeCache.txt" ] ||
  cmake -S . -B "$asan_dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCRV_SANITIZE=ON -DCRV_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$asan_dir" -j "$(nproc)" --target Tolm1 Sirq Inertak tolm1_tests sirq_tests inertak_tests
for t in tolm1_tests sirq_tests inertak_tests; do
  (cd "$asan_dir/tests" && QT_QPA_PLATFORM=offscreen "./$t" --gtest_brief=1) || status=$?
done
t3=$(date +%s)
echo "setup: $((t0 - start)) s, build: $((t1 - t0)) s, tests: $((t2 - t1)) s, sanitized library tests: $((t3 - t2)) s"
exit $status
