#!/usr/bin/env bash
# Builds and runs every benchmark, then the arena: bench/run.sh
# Figures go to the terminal; the arena also rewrites docs/arena.md and docs/arena.png.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/deps.sh"
velbrano_install_missing libbenchmark-dev libx11-dev libxdamage-dev

build="$root/build-bench"
cmake -S "$root" --preset bench
cmake --build "$build" -j "$(nproc)"

echo "== The core alone"
"$build/bench/core_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true --benchmark_min_time=0.5

echo "== The window"
"$root/bench/window/run.sh" "$build"

echo "== The arena"
"$root/bench/arena/run.sh"
