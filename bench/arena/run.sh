#!/usr/bin/env bash
# Builds and runs the arena, the scripted players and the replay of real people's recorded
# streams, draws their pictures and writes both into docs/arena.md:
#   bench/arena/run.sh [--matches N] [--curve-series N]
# Seeds are fixed: running it again reproduces every figure, and every file, byte for byte.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/scripts/deps.sh"
velbrano_install_missing gnuplot-nox

build="$root/build-arena"
(cd "$root" && cmake --preset arena >/dev/null && cmake --build --preset arena)
out="$build/arena-out"
mkdir -p "$out"
"$build/bench/arena/arena" --out "$out" --matches 2000 --curve-series 400 "$@"
gnuplot -c "$root/bench/arena/plot.gp" "$out/curve.dat" "$root/docs/arena.png"

for experiment in 1 2; do
    gzip -dc "$root/bench/arena/data/humans_e$experiment.csv.gz" >"$out/humans_e$experiment.csv"
done
"$build/bench/arena/arena_humans" --out "$out" "$out/humans_e1.csv" "$out/humans_e2.csv"
gnuplot -c "$root/bench/arena/humans_plot.gp" "$out/humans.dat" "$root/docs/arena-humans.png"

# Each table goes between its two markers in docs/arena.md; the words around them stay.
doc="$root/docs/arena.md"
python3 - "$doc" arena "$out/tables.md" humans "$out/humans.md" <<'PY'
import sys
doc, pairs = sys.argv[1], sys.argv[2:]
text = open(doc).read()
for name, tables in zip(pairs[::2], pairs[1::2]):
    begin, end = f"<!-- {name} figures: begin -->\n", f"<!-- {name} figures: end -->"
    head, rest = text.split(begin, 1)
    _, tail = rest.split(end, 1)
    text = head + begin + open(tables).read() + end + tail
open(doc, "w").write(text)
PY
echo "Wrote docs/arena.md, docs/arena.png and docs/arena-humans.png"
