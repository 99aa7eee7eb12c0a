#!/usr/bin/env bash
# Time from the start of Crv to its main window on screen: the median of
# several runs (default 7) on a copy of the program folder (no agreement, no
# first-run dialog), under Xvfb when it is installed.
#   scripts/bench_startup.sh [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
runs=${1:-7}
cmake --build "$build_dir" --target bench_startup Crv >/dev/null
bench="$PWD/$build_dir/benchmarks/bench_startup"
bin="$PWD/$build_dir/bin"

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cp -r "$bin/Data" "$bin/Language" "$bin/System.ini" "$folder/"
[ -d "$bin/Help" ] && cp -r "$bin/Help" "$folder/"
sed -i -e 's/^DisplayAgree=.*/DisplayAgree=0/' -e 's/^StartNum=.*/StartNum=1/' "$folder/System.ini"

run() {
  if command -v xvfb-run >/dev/null; then
    QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" "$bench" "$folder"
  else
    QT_QPA_PLATFORM=offscreen "$bench" "$folder"
  fi
}

shown=()
whole=()
for _ in $(seq "$runs"); do
  start=$(date +%s%N)
  ms=$(run 2>/dev/null | tail -n 1)
  end=$(date +%s%N)
  shown+=("$ms")
  whole+=($(( (end - start) / 1000000 )))
done

median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
echo "runs: $runs"
echo "start of main() to main window painted: median $(median "${shown[@]}") ms (runs: ${shown[*]})"
echo "whole run incl. process start, X server and shutdown: median $(median "${whole[@]}") ms"
