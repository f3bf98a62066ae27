#!/usr/bin/env bash
# The window-side benchmarks, each under a private Xvfb (1024 x 768) and a private PulseAudio
# with a null sink, so they need no display and no sound server to begin with:
#   1. start-up: launch to first painted frame, game against a bare Qt window, interleaved
#   2. click latency: symbol click to the flushed frame that shows both move pictures
#   3. idle cost: CPU time and wakeups between matches and over a throw's countdown
#   4. memory: peak resident memory after a whole match, against the bare window
#   5. accessibility: start-up with no accessibility bus, and with the AT-SPI bus on and no
#      screen reader asking, interleaved; then what the screen reader's first and later
#      readings of the window's tree cost
#
#   bench/window/run.sh [build dir, default ../../build-bench] [options]
#     --runs N       start-up runs of each program (default 15)
#     --throws N     throws for the click latency (default 300)
#     --idle S       seconds of idle measurement (default 30)
#     --only LIST    comma-separated subset of startup,click,idle,memory,accessibility (default all)
#     --against DIR  with accessibility: the velbrano of another build (one made before a
#                    change) started too, interleaved, with no accessibility bus
#
# Without a build folder, builds the benchmarks first through the preset "bench" (build-bench);
# a build folder given is used as it is (bench/run.sh builds it before).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
source "$root/scripts/deps.sh"
build=
if [ $# -gt 0 ] && [ "${1#--}" = "$1" ]; then
    build=$1
    shift
fi
runs=15
throws=300
idle=30
only=startup,click,idle,memory,accessibility
against=
while [ $# -gt 0 ]; do
    case $1 in
    --runs) runs=$2; shift 2 ;;
    --throws) throws=$2; shift 2 ;;
    --idle) idle=$2; shift 2 ;;
    --only) only=$2; shift 2 ;;
    --against) against=$(cd "$2" && pwd); shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
    esac
done
if [ -z "$build" ]; then
    velbrano_install_missing "${velbrano_bench_packages[@]}"
    build="$root/build-bench"
    (cd "$root" && cmake --preset bench && cmake --build --preset bench -j "$(nproc)")
fi
build=$(cd "$build" && pwd)
velbrano="$build/bin/velbrano"
tools="$build/bench/window"
for f in "$velbrano" "$tools/first_frame" "$tools/bare_window" "$tools/click_latency"; do
    [ -x "$f" ] || { echo "missing $f: build with -DVELBRANO_BUILD_BENCH=ON first" >&2; exit 1; }
done
wants() { [[ ",$only," == *",$1,"* ]]; }

# --- what the machine needs, and a display and a sound server of our own -----------------
velbrano_install_missing xvfb xdotool pulseaudio pulseaudio-utils dbus at-spi2-core python3-pyatspi gir1.2-atspi-2.0

work=$(mktemp -d)
source "$root/scripts/private_session.sh"
fail() { echo "$*" >&2; exit 1; }
source "$root/tests/e2e/lib.sh"
design_places "$build/design_places.sh"
unset DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
start_private_session bench || exit 1

# A brand-new player's folder: the game copies its data folder there on the first run.
fresh_home() { mktemp -d "$work/home.XXXXXX"; }

# median min max of the numbers on standard input
stats() { sort -g | awk '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.1f %.1f %.1f\n", m, v[1], v[NR] }'; }

summary=()
note() { summary+=("$1"); echo "$1"; }

# --- 1. start-up -------------------------------------------------------------------------
if wants startup; then
    echo "== start-up: launch to first painted frame, $runs runs each, interleaved"
    echo "   (the game with a brand-new player's folder, then with the folder its first run made)"
    : >"$work/bare.txt"; : >"$work/text.txt"; : >"$work/fresh.txt"; : >"$work/prepared.txt"
    prepared=$(fresh_home)
    XDG_DATA_HOME=$prepared HOME=$prepared "$tools/first_frame" -- "$velbrano" >/dev/null 2>&1 # the first-run copy
    for i in $(seq 1 "$runs"); do
        "$tools/first_frame" -- "$tools/bare_window" >>"$work/bare.txt" 2>>"$work/ff.err"
        "$tools/first_frame" -- "$tools/bare_window" --text >>"$work/text.txt" 2>>"$work/ff.err"
        h=$(fresh_home)
        XDG_DATA_HOME=$h HOME=$h "$tools/first_frame" -- "$velbrano" >>"$work/fresh.txt" 2>>"$work/ff.err"
        rm -rf "$h"
        XDG_DATA_HOME=$prepared HOME=$prepared "$tools/first_frame" -- "$velbrano" >>"$work/prepared.txt" 2>>"$work/ff.err"
    done
    grep -v "^velbrano:" "$work/ff.err" >&2 || true
    read -r bm bmin bmax < <(stats <"$work/bare.txt")
    read -r tm tmin tmax < <(stats <"$work/text.txt")
    read -r fm fmin fmax < <(stats <"$work/fresh.txt")
    read -r pm pmin pmax < <(stats <"$work/prepared.txt")
    note "$(printf 'startup  bare window      median %6.1f ms  (min %.1f, max %.1f)' "$bm" "$bmin" "$bmax")"
    # The game is measured against the window that draws text, as it cannot show its first
    # frame without text.
    note "$(printf 'startup  bare + one text  median %6.1f ms  (min %.1f, max %.1f)  ratio %.2f to the bare window: the first text alone' \
        "$tm" "$tmin" "$tmax" "$(echo "$tm $bm" | awk '{ print $1 / $2 }')")"
    note "$(printf 'startup  game, first run  median %6.1f ms  (min %.1f, max %.1f)  ratio %.2f to bare + text' \
        "$fm" "$fmin" "$fmax" "$(echo "$fm $tm" | awk '{ print $1 / $2 }')")"
    note "$(printf 'startup  game, prepared   median %6.1f ms  (min %.1f, max %.1f)  ratio %.2f to bare + text (target <= 1.5)' \
        "$pm" "$pmin" "$pmax" "$(echo "$pm $tm" | awk '{ print $1 / $2 }')")"
fi

# --- 2. click latency --------------------------------------------------------------------
if wants click; then
    echo "== click latency: $throws throws"
    line=$("$tools/click_latency" "$build/share" "$throws" 2>"$work/click.err" | tee "$work/click.txt" | head -n 1) || {
        cat "$work/click.err" >&2; exit 1; }
    grep -v "^velbrano:" "$work/click.err" >&2 || true
    read -r _ n _ m _ med _ p90 _ p99 _ max _ min <<<"$line"
    note "$(printf 'click    %d throws (%d matches)  median %.2f ms  p90 %.2f  p99 %.2f  max %.2f  (targets: median < 2, p99 < 8)' \
        "$n" "$m" "$med" "$p90" "$p99" "$max")"
    sed -n 2p "$work/click.txt" | awk '{ if ($2 > 0) printf "click    of which %d decoded a picture first: median %.2f ms, max %.2f\n", $2, $4, $6 }'
fi

# --- 3 and 4. idle cost and memory of the real program -------------------------------------
# Per-thread figures from /proc: CPU nanoseconds (schedstat) and voluntary context switches,
# one line per thread: tid name ns switches.
threads() {
    local pid=$1 t
    for t in /proc/"$pid"/task/*; do
        printf '%s %s %s %s\n' "${t##*/}" "$(tr ' ' '_' <"$t/comm")" "$(cut -d' ' -f1 "$t/schedstat")" \
            "$(awk '/^voluntary_ctxt_switches/ { print $2 }' "$t/status")"
    done 2>/dev/null
}
# Compares two samples over S seconds: the process's share of one core, and each thread that
# woke up with its wakeups per second and its own share.
compare() {
    local before=$1 after=$2 seconds=$3 label=$4
    awk -v s="$seconds" -v label="$label" '
        FNR == NR { ns[$1] = $3; sw[$1] = $4; next }
        { dn = $3 - ns[$1]; total += dn; w = ($4 - sw[$1]) / s
          if (w >= 0.05) detail = detail sprintf(" %s %.1f/s %.3f%%;", $2, w, dn / (s * 1e9) * 100) }
        END { printf "%s  CPU %.3f %% of one core over %.1f s; wakeups:%s\n", label, total / (s * 1e9) * 100, s, detail }
    ' "$before" "$after"
}
vmhwm() { awk '/^VmHWM/ { print $2 }' "/proc/$1/status"; }
symbols=("${scissors[0]}" "${rock[0]}" "${paper[0]}") # in one row

if wants idle || wants memory; then
    echo "== the bare window for reference"
    "$tools/bare_window" 2>"$work/bare.err" &
    bare=$!
    pids+=($bare)
    wait_for 20 xdotool search --name "^Bare$" || { echo "the bare window did not open:" >&2; cat "$work/bare.err" >&2; exit 1; }
    sleep 1
    threads $bare >"$work/b0"; sleep 10; threads $bare >"$work/b1"
    bare_idle=$(compare "$work/b0" "$work/b1" 10 "idle     bare window,")
    bare_hwm=$(vmhwm $bare)
    kill $bare; wait $bare 2>/dev/null || true
    note "$bare_idle"

    echo "== the game: idle, a countdown, a match of clicks, a match of timeouts"
    h=$(fresh_home)
    saved="$h/$data_folder"
    XDG_DATA_HOME=$h HOME=$h "$velbrano" 2>"$work/game.err" &
    game=$!
    pids+=($game)
    wait_for 20 xdotool search --name "^$window_title\$" || { echo "the game's window did not open" >&2; exit 1; }
    sleep 3 # the start-up sound ends

    if wants idle; then
        threads $game >"$work/g0"; sleep "$idle"; threads $game >"$work/g1"
        note "$(compare "$work/g0" "$work/g1" "$idle" "idle     game between matches,")"
    fi

    history=$(cat "$saved/$history_file")
    click "${start_button[@]}"
    threads $game >"$work/c0"; sleep 3.5; threads $game >"$work/c1"
    wants idle && note "$(compare "$work/c0" "$work/c1" 3.5 "idle     game, a throw's countdown,")"
    # The first throw runs out (a timeout); every later one is clicked within a second of
    # opening, symbols in turn, until the match ends and the history is rewritten.
    k=0
    deadline=$((SECONDS + 240))
    while [ "$(cat "$saved/$history_file")" = "$history" ]; do
        [ $SECONDS -lt $deadline ] || { echo "the match of clicks did not end" >&2; exit 1; }
        click "${symbols[$((k % 3))]}" "${scissors[1]}"
        k=$((k + 1))
        sleep 0.7
    done
    sleep 1
    game_hwm=$(vmhwm $game)
    wants memory && note "$(printf 'memory   VmHWM after a match of clicks: game %.1f MB, bare window %.1f MB, difference %.1f MB (target <= 25)' \
        "$(echo "$game_hwm" | awk '{ print $1 / 1024 }')" "$(echo "$bare_hwm" | awk '{ print $1 / 1024 }')" \
        "$(echo "$game_hwm $bare_hwm" | awk '{ print ($1 - $2) / 1024 }')")"

    if wants idle; then
        history=$(cat "$saved/$history_file")
        click "${start_button[@]}"
        threads $game >"$work/t0"
        t0=$(date +%s.%N)
        wait_for 120 bash -c "[ \"\$(cat '$saved/$history_file')\" != \"\$1\" ]" _ "$history" ||
            { echo "the match of timeouts did not end" >&2; exit 1; }
        threads $game >"$work/t1"
        t1=$(date +%s.%N)
        note "$(compare "$work/t0" "$work/t1" "$(echo "$t0 $t1" | awk '{ printf "%.1f", $2 - $1 }')" "idle     game, a match of timeouts,")"
    fi
    kill $game; wait $game 2>/dev/null || true
    if grep -q . "$work/game.err"; then
        echo "the game said on standard error:"; cat "$work/game.err"
    fi
fi

# --- 5. accessibility --------------------------------------------------------------------
if wants accessibility; then
    echo "== accessibility: start-up to first painted frame, $runs runs each, interleaved"
    echo "   (prepared folder; no session bus, as above, then a private session bus with the AT-SPI"
    echo "   bus and QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1, where Qt's accessibility is on but no screen"
    echo "   reader asks${against:+; and $against/bin/velbrano with no bus})"
    dbus-daemon --session --fork --nosyslog --address="unix:path=$work/bus" --print-pid >"$work/bus.pid"
    pids+=("$(cat "$work/bus.pid")")
    bus="unix:path=$work/bus"
    DBUS_SESSION_BUS_ADDRESS=$bus /usr/libexec/at-spi-bus-launcher --launch-immediately 2>/dev/null &
    pids+=($!)
    sleep 1
    prepared=$(fresh_home)
    XDG_DATA_HOME=$prepared HOME=$prepared "$tools/first_frame" -- "$velbrano" >/dev/null 2>&1 # the first-run copy
    : >"$work/nobus.txt"; : >"$work/bus.txt"; : >"$work/against.txt"
    for i in $(seq 1 "$runs"); do
        XDG_DATA_HOME=$prepared HOME=$prepared "$tools/first_frame" -- "$velbrano" >>"$work/nobus.txt" 2>>"$work/ff.err"
        XDG_DATA_HOME=$prepared HOME=$prepared DBUS_SESSION_BUS_ADDRESS=$bus QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
            "$tools/first_frame" -- "$velbrano" >>"$work/bus.txt" 2>>"$work/ff.err"
        if [ -n "$against" ]; then
            XDG_DATA_HOME=$prepared HOME=$prepared "$tools/first_frame" -- "$against/bin/velbrano" >>"$work/against.txt" 2>>"$work/ff.err"
        fi
    done
    read -r nm nmin nmax < <(stats <"$work/nobus.txt")
    read -r am amin amax < <(stats <"$work/bus.txt")
    note "$(printf 'a11y     game, no bus          median %6.1f ms  (min %.1f, max %.1f)' "$nm" "$nmin" "$nmax")"
    note "$(printf 'a11y     game, AT-SPI bus on   median %6.1f ms  (min %.1f, max %.1f)  ratio %.2f to no bus' \
        "$am" "$amin" "$amax" "$(echo "$am $nm" | awk '{ print $1 / $2 }')")"
    if [ -n "$against" ]; then
        read -r gm gmin gmax < <(stats <"$work/against.txt")
        note "$(printf 'a11y     --against, no bus     median %6.1f ms  (min %.1f, max %.1f)  ratio of the game to it %.2f' \
            "$gm" "$gmin" "$gmax" "$(echo "$nm $gm" | awk '{ print $1 / $2 }')")"
    fi

    # What the screen reader's readings cost: the first makes the window's children.
    XDG_DATA_HOME=$prepared HOME=$prepared DBUS_SESSION_BUS_ADDRESS=$bus QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
        "$velbrano" 2>>"$work/a11y.err" &
    reader_game=$!
    pids+=($reader_game)
    wait_for 20 xdotool search --name "^$window_title\$" || { echo "the game's window did not open" >&2; exit 1; }
    sleep 1
    DBUS_SESSION_BUS_ADDRESS=$bus /usr/bin/python3 - <<'PY' | while read -r line; do note "a11y     $line"; done
import time
import pyatspi
app = next(a for a in pyatspi.Registry.getDesktop(0) if a is not None and a.name == "Velbrano")
window = app[0]
for reading in ("first", "second", "third"):
    t = time.perf_counter()
    names = [(c.getRole(), c.name) for c in window]
    print(f"{reading} reading of the tree: {len(names)} children, role and name of each, "
          f"{(time.perf_counter() - t) * 1000:.1f} ms")
PY
    kill $reader_game; wait $reader_game 2>/dev/null || true
fi

echo
echo "== summary"
printf '%s\n' "${summary[@]}"
