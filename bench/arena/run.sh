#!/usr/bin/env bash
# Builds and runs the arena, draws its learning curve and writes both into docs/arena.md:
#   bench/arena/run.sh [--matches N] [--curve-series N]
# Seeds are fixed: running it again reproduces every figure.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/scripts/deps.sh"
velbrano_install_missing gnuplot-nox

build="$root/build-arena"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELBRANO_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target arena
out="$build/arena-out"
"$build/bench/arena/arena" --out "$out" --matches 2000 --curve-series 400 "$@"
gnuplot -c "$root/bench/arena/plot.gp" "$out/curve.dat" "$root/docs/arena.png"

# The figures go between the two markers of docs/arena.md; the words around them stay.
doc="$root/docs/arena.md"
python3 - "$doc" "$out/tables.md" <<'PY'
import sys
doc, tables = sys.argv[1], open(sys.argv[2]).read()
text = open(doc).read()
begin, end = "<!-- arena figures: begin -->\n", "<!-- arena figures: end -->"
head, rest = text.split(begin, 1)
_, tail = rest.split(end, 1)
open(doc, "w").write(head + begin + tables + end + tail)
PY
echo "Wrote docs/arena.md and docs/arena.png"
