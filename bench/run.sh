#!/usr/bin/env bash
# Installs what the benchmarks need, builds them, and runs each of them, then the arena:
#   bench/run.sh [--build-only]
# Figures go to the terminal; the arena also rewrites docs/arena.md and its two pictures,
# docs/arena.png and docs/arena-humans.png. --build-only stops once they are built.
set -euo pipefail
case ${1:-} in
"" | --build-only) ;;
*) echo "usage: bench/run.sh [--build-only]" >&2; exit 2 ;;
esac
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/deps.sh"
velbrano_install_missing "${velbrano_bench_packages[@]}"

build="$root/build-bench"
(cd "$root" && cmake --preset bench && cmake --build --preset bench -j "$(nproc)")
[ "${1:-}" = --build-only ] && exit 0

echo "== The core alone"
"$build/bench/core_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true --benchmark_min_time=0.5

echo "== The window"
"$root/bench/window/run.sh" "$build"

echo "== The arena"
"$root/bench/arena/run.sh"
