#!/usr/bin/env bash
# Start-up of the Windows build under Wine: launch to the first painted frame of velbrano.exe
# against the bare Qt window drawing one text (bare_window.exe --text), both cross-built with
# the same Qt for Windows, interleaved in one run under a private Xvfb (1024 x 768):
#
#   bench/window/run-wine.sh [--runs N]     (default 15)
#
# Builds what it needs: the game and bare_window.exe in build-windows-game/ (Qt for Windows
# first, when its cache lacks it), and first_frame, the Linux watcher of run.sh, in the
# temporary folder. Both programs sit in C:\Program Files\Velbrano of a Wine prefix of their
# own, where the game finds its data folder and may write it (Wine run by root writes
# anywhere), so every game run is a prepared one. One wineserver serves every run.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
runs=15
[ "${1:-}" = "--runs" ] && runs=$2

source "$root/scripts/deps.sh"
source "$root/scripts/windows-env.sh"
velbrano_install_missing xvfb xdotool pulseaudio pulseaudio-utils libxdamage-dev wine wine64

"$root/scripts/package-windows.sh" >/dev/null
build="$root/build-windows-game"
(cd "$root" && cmake --preset windows -DVELBRANO_BUILD_BENCH=ON >/dev/null &&
    cmake --build --preset windows --target bare_window >/dev/null)

work=$(mktemp -d)
source "$root/scripts/private_session.sh"
unset DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY
start_private_session bench || exit 1
gcc -O2 "$here/first_frame.c" -o "$work/first_frame" -lX11 -lXdamage

# shellcheck disable=SC2086
export WINEPREFIX="$work/wine" $velbrano_wine_settings
wineboot -i >/dev/null 2>&1
folder="$WINEPREFIX/drive_c/Program Files/Velbrano"
mkdir -p "$folder"
cp -r "$build/stage/." "$folder/"
cp "$build/bench/window/bare_window.exe" "$folder/"
wineserver -w
wineserver -p # persistent: no run pays for starting it
game='C:\Program Files\Velbrano\velbrano.exe'
bare='C:\Program Files\Velbrano\bare_window.exe'

# median min max of the numbers on standard input
stats() { sort -g | awk '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.1f %.1f %.1f\n", m, v[1], v[NR] }'; }

# One run of each first, unmeasured: Wine's first start of a program fills its caches.
"$work/first_frame" --timeout 60 -- wine "$bare" --text >/dev/null 2>&1 || true
"$work/first_frame" --timeout 60 -- wine "$game" >/dev/null 2>&1 || true
: >"$work/bare.txt"; : >"$work/game.txt"
echo "== start-up under Wine: launch to first painted frame, $runs runs each, interleaved"
for i in $(seq 1 "$runs"); do
    "$work/first_frame" --timeout 60 -- wine "$bare" --text >>"$work/bare.txt" 2>>"$work/ff.err"
    "$work/first_frame" --timeout 60 -- wine "$game" >>"$work/game.txt" 2>>"$work/ff.err"
done
grep -v "^velbrano:" "$work/ff.err" >&2 || true
read -r bm bmin bmax < <(stats <"$work/bare.txt")
read -r gm gmin gmax < <(stats <"$work/game.txt")
printf 'wine startup  bare + one text  median %6.1f ms  (min %.1f, max %.1f)\n' "$bm" "$bmin" "$bmax"
printf 'wine startup  game, prepared   median %6.1f ms  (min %.1f, max %.1f)  ratio %.2f\n' \
    "$gm" "$gmin" "$gmax" "$(echo "$gm $bm" | awk '{ print $1 / $2 }')"
wineserver -k || true
