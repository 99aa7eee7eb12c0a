#!/usr/bin/env bash
# Installs what is missing, builds Crv and runs every test.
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
echo "setup: $((t0 - start)) s, build: $((t1 - t0)) s, tests: $((t2 - t1)) s"
exit $status
